# The editor's artwork: bongrove_artgen (tools/artgen/) draws the pictures and writes the bell data
# file straight into the bundle's resource folder; the font and its licence are copied beside them.
# Nothing of tools/ goes into the bundle. Included by plugin/CMakeLists.txt beside the module.

set(BONGROVE_RESOURCE_DIR ${BONGROVE_BUNDLE_DIR}/Contents/Resources)
# The files the generator writes are the ones the editor's bitmap table names (both names of each
# record, and the resource record's data file): read from the table itself.
set(BONGROVE_LAYOUT_TABLES ${PROJECT_SOURCE_DIR}/editor/gui/gui_layout.h)
file(STRINGS ${BONGROVE_LAYOUT_TABLES} _bitmap_records REGEX "^ */\\* *[0-9]+ \\*/ {[0-9]+, [0-9]+, \"")
set(BONGROVE_ART_OUTPUTS)
foreach(_record ${_bitmap_records})
    string(REGEX MATCHALL "\"[^\"]+\"" _names "${_record}")
    foreach(_name ${_names})
        string(REPLACE "\"" "" _name "${_name}")
        list(APPEND BONGROVE_ART_OUTPUTS ${BONGROVE_RESOURCE_DIR}/${_name})
    endforeach()
endforeach()
list(REMOVE_DUPLICATES BONGROVE_ART_OUTPUTS)
list(LENGTH BONGROVE_ART_OUTPUTS _art_count)
if(_art_count LESS 2)
    message(FATAL_ERROR "No bitmap records found in ${BONGROVE_LAYOUT_TABLES}")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${BONGROVE_LAYOUT_TABLES})

add_custom_command(OUTPUT ${BONGROVE_ART_OUTPUTS}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${BONGROVE_RESOURCE_DIR}
    COMMAND $<TARGET_FILE:bongrove_artgen> --font ${BONGROVE_FONT_FILE} --out ${BONGROVE_RESOURCE_DIR}
    DEPENDS bongrove_artgen ${BONGROVE_LAYOUT_TABLES} ${BONGROVE_FONT_FILE}
    COMMENT "Drawing the editor's artwork"
    VERBATIM)
add_custom_command(OUTPUT ${BONGROVE_RESOURCE_DIR}/Montserrat-Medium.ttf ${BONGROVE_RESOURCE_DIR}/Montserrat-OFL.txt
    COMMAND ${CMAKE_COMMAND} -E make_directory ${BONGROVE_RESOURCE_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy ${BONGROVE_FONT_FILE} ${BONGROVE_RESOURCE_DIR}/Montserrat-Medium.ttf
    COMMAND ${CMAKE_COMMAND} -E copy ${BONGROVE_FONT_LICENSE} ${BONGROVE_RESOURCE_DIR}/Montserrat-OFL.txt
    DEPENDS ${BONGROVE_FONT_FILE} ${BONGROVE_FONT_LICENSE}
    COMMENT "Copying the editor's font"
    VERBATIM)
add_custom_target(bongrove_resources ALL DEPENDS ${BONGROVE_ART_OUTPUTS}
    ${BONGROVE_RESOURCE_DIR}/Montserrat-Medium.ttf ${BONGROVE_RESOURCE_DIR}/Montserrat-OFL.txt)
