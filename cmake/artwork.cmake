# The editor's artwork: bongrove_artgen draws the pictures and writes the bell data file straight
# into the bundle's resource folder; the font and its licence are copied beside them. Nothing of
# tools/ goes into the bundle. Included by sources.cmake once BONGROVE_BUNDLE_DIR is known.

file(GLOB BONGROVE_ARTGEN_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tools/artgen/*.cpp)
add_executable(bongrove_artgen ${BONGROVE_ARTGEN_SOURCES})
target_include_directories(bongrove_artgen PRIVATE ${PROJECT_SOURCE_DIR})
pkg_check_modules(LIBPNG REQUIRED IMPORTED_TARGET libpng)
target_link_libraries(bongrove_artgen PRIVATE PkgConfig::CAIRO PkgConfig::FREETYPE PkgConfig::LIBPNG m)
# The generator runs in every build; optimised, it stays fast in the sanitizer build too.
target_compile_options(bongrove_artgen PRIVATE -O2)

set(BONGROVE_RESOURCE_DIR ${BONGROVE_BUNDLE_DIR}/Contents/Resources)
# Pictures in the order of the editor's bitmap table; every one but knobS.png has a "_2x" image.
set(BONGROVE_PICTURES back mask cancel about knobS VU VUBck eq_handle freeze dnd dnd4 onoff 1224 bongrove
    replay revreplay stone faderhandle faderhandle_hi knob eq_glass line)
set(BONGROVE_ART_OUTPUTS ${BONGROVE_RESOURCE_DIR}/BELL_states.bin)
foreach(_picture ${BONGROVE_PICTURES})
    list(APPEND BONGROVE_ART_OUTPUTS ${BONGROVE_RESOURCE_DIR}/${_picture}.png)
    if(NOT _picture STREQUAL "knobS")
        list(APPEND BONGROVE_ART_OUTPUTS ${BONGROVE_RESOURCE_DIR}/${_picture}_2x.png)
    endif()
endforeach()

add_custom_command(OUTPUT ${BONGROVE_ART_OUTPUTS}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${BONGROVE_RESOURCE_DIR}
    COMMAND $<TARGET_FILE:bongrove_artgen> --font ${BONGROVE_FONT_FILE} --out ${BONGROVE_RESOURCE_DIR}
    DEPENDS bongrove_artgen ${BONGROVE_ARTGEN_SOURCES} ${BONGROVE_FONT_FILE}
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
