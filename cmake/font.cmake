# The editor's font: Montserrat Medium (SIL Open Font License 1.1), fetched by ./scripts/deps.sh into
# third_party/montserrat/. Configuring stops here when the files are missing or not the pinned ones.
set(BONGROVE_FONT_DIR "${PROJECT_SOURCE_DIR}/third_party/montserrat" CACHE PATH
    "Folder holding Montserrat-Medium.ttf and Montserrat-OFL.txt (./scripts/deps.sh fetches them)")
set(BONGROVE_FONT_FILE "${BONGROVE_FONT_DIR}/Montserrat-Medium.ttf")
set(BONGROVE_FONT_LICENSE "${BONGROVE_FONT_DIR}/Montserrat-OFL.txt")
set(_font_sha256 "cd161cba3a3cdcf68ad721920fcd164c87e7b7cc9e6bad510278c3fa378d91d2")
set(_license_sha256 "8b7141c03fa4f8d44e6345d5d4931709290f0f67875e452e95ac1fd3a027802e")

set(_font_fetch_hint
    "Run ./scripts/deps.sh in this source tree (${PROJECT_SOURCE_DIR}). It fetches the font with npm "
    "into third_party/montserrat/ and does nothing when the files are already there. Or point "
    "-DBONGROVE_FONT_DIR=<folder> at a folder that holds both files (for example the third_party/montserrat "
    "of another checkout where deps.sh has run).")
foreach(_pair "${BONGROVE_FONT_FILE}|${_font_sha256}" "${BONGROVE_FONT_LICENSE}|${_license_sha256}")
    string(REPLACE "|" ";" _pair "${_pair}")
    list(GET _pair 0 _file)
    list(GET _pair 1 _expected)
    if(NOT EXISTS "${_file}" OR IS_DIRECTORY "${_file}")
        message(FATAL_ERROR "The editor's font file is missing: ${_file} (BONGROVE_FONT_DIR=${BONGROVE_FONT_DIR}).\n"
            ${_font_fetch_hint})
    endif()
    file(SHA256 "${_file}" _actual)
    if(NOT _actual STREQUAL _expected)
        message(FATAL_ERROR "The editor's font file ${_file} is not the pinned one (SHA-256 ${_actual}, "
            "expected ${_expected}).\n" ${_font_fetch_hint})
    endif()
endforeach()
# Reconfigure when the font files change.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${BONGROVE_FONT_FILE}" "${BONGROVE_FONT_LICENSE}")
