# The editor's font: Montserrat Medium (SIL Open Font License 1.1), fetched by ./scripts/deps.sh into
# third_party/montserrat/. Configuring stops here when the files are missing or not the pinned ones.
set(BONGROVE_FONT_DIR "${PROJECT_SOURCE_DIR}/third_party/montserrat" CACHE PATH
    "Folder holding Montserrat-Medium.ttf and Montserrat-OFL.txt (./scripts/deps.sh fetches them)")
set(BONGROVE_FONT_FILE "${BONGROVE_FONT_DIR}/Montserrat-Medium.ttf")
set(BONGROVE_FONT_LICENSE "${BONGROVE_FONT_DIR}/Montserrat-OFL.txt")
# The pinned SHA-256 of each file, as sha256sum writes them; ./scripts/deps.sh reads the same file.
set(_font_hashes "${PROJECT_SOURCE_DIR}/cmake/font.sha256")
function(_pinned_font_hash name out)
    file(STRINGS "${_font_hashes}" _line REGEX "^[0-9a-f]+  ${name}$")
    if(NOT _line MATCHES "^([0-9a-f]+)  ")
        message(FATAL_ERROR "${_font_hashes} holds no hash for ${name}")
    endif()
    set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()
_pinned_font_hash("Montserrat-Medium.ttf" _font_sha256)
_pinned_font_hash("Montserrat-OFL.txt" _license_sha256)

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
# Reconfigure when the font files or their pins change.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${BONGROVE_FONT_FILE}" "${BONGROVE_FONT_LICENSE}"
    "${_font_hashes}")
