# Libraries, the plug-in bundle, tests and benchmarks.
# Each folder's sources are collected by glob so that a new class only needs its files.

# --- signal processing: no host, no GUI --------------------------------------------------------
file(GLOB BONGROVE_ENGINE_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/engine/*.cpp)
add_library(bongrove_engine STATIC ${BONGROVE_ENGINE_SOURCES})
target_include_directories(bongrove_engine PUBLIC ${PROJECT_SOURCE_DIR})

# --- GUI kit on cairo ---------------------------------------------------------------------------
file(GLOB BONGROVE_GUI_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/platform/gui/*.cpp)
if(BONGROVE_GUI_SOURCES)
    add_library(bongrove_gui STATIC ${BONGROVE_GUI_SOURCES})
    target_include_directories(bongrove_gui PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(bongrove_gui PUBLIC PkgConfig::CAIRO PkgConfig::FONTCONFIG)
endif()

# --- Linux platform services (bundle lookup, fonts, display, clock, links) ----------------------
file(GLOB BONGROVE_OS_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/platform/os/*.cpp)
if(BONGROVE_OS_SOURCES)
    add_library(bongrove_os STATIC ${BONGROVE_OS_SOURCES})
    target_include_directories(bongrove_os PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(bongrove_os PUBLIC PkgConfig::X11 PkgConfig::FONTCONFIG ${CMAKE_DL_LIBS})
endif()

# --- our VST 2.4 layer ---------------------------------------------------------------------------
file(GLOB BONGROVE_VST_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/platform/vst/*.cpp)
add_library(bongrove_vst STATIC ${BONGROVE_VST_SOURCES})
target_include_directories(bongrove_vst PUBLIC ${PROJECT_SOURCE_DIR})

# --- the GUI kit in a host window: X11 frame window, event pump, drag source, editor binding -------
file(GLOB BONGROVE_GUI_HOST_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/platform/x11/*.cpp)
if(BONGROVE_GUI_HOST_SOURCES AND TARGET bongrove_gui AND TARGET bongrove_os)
    add_library(bongrove_gui_host STATIC ${BONGROVE_GUI_HOST_SOURCES})
    target_include_directories(bongrove_gui_host PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(bongrove_gui_host PUBLIC bongrove_vst bongrove_gui bongrove_os PkgConfig::X11)
endif()

# --- widget library on the GUI kit ---------------------------------------------------------------
file(GLOB BONGROVE_WIDGETS_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/widgets/*.cpp)
if(BONGROVE_WIDGETS_SOURCES AND TARGET bongrove_gui AND TARGET bongrove_os)
    add_library(bongrove_widgets STATIC ${BONGROVE_WIDGETS_SOURCES})
    target_include_directories(bongrove_widgets PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(bongrove_widgets PUBLIC bongrove_gui bongrove_os)
endif()

# --- the editor: pages, controls and views from the editor's tables ------------------------------
file(GLOB BONGROVE_EDITOR_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/editor/*/*.cpp)
if(BONGROVE_EDITOR_SOURCES AND TARGET bongrove_gui_host)
    add_library(bongrove_editor STATIC ${BONGROVE_EDITOR_SOURCES})
    target_include_directories(bongrove_editor PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(bongrove_editor PUBLIC bongrove_gui bongrove_gui_host bongrove_vst bongrove_os
                                                 bongrove_engine)
    if(TARGET bongrove_widgets)
        target_link_libraries(bongrove_editor PUBLIC bongrove_widgets)
    endif()
    # STK writes the exported beats (Debian's libstk-dev; it ships no pkg-config file).
    find_library(BONGROVE_STK_LIBRARY stk)
    find_path(BONGROVE_STK_INCLUDE_DIR stk/Stk.h)
    if(NOT BONGROVE_STK_LIBRARY OR NOT BONGROVE_STK_INCLUDE_DIR)
        message(FATAL_ERROR "STK was not found: install libstk-dev (./scripts/deps.sh)")
    endif()
    target_include_directories(bongrove_editor PUBLIC ${BONGROVE_STK_INCLUDE_DIR})
    target_link_libraries(bongrove_editor PUBLIC ${BONGROVE_STK_LIBRARY})
    target_compile_definitions(bongrove_editor PRIVATE
        BONGROVE_VENDOR="${BONGROVE_VENDOR}"
        BONGROVE_HOMEPAGE="${BONGROVE_HOMEPAGE}"
        BONGROVE_VERSION_MAJOR=${PROJECT_VERSION_MAJOR}
        BONGROVE_VERSION_MINOR=${PROJECT_VERSION_MINOR}
        BONGROVE_VERSION_PATCH=${PROJECT_VERSION_PATCH})
endif()

# --- the plug-in object ----------------------------------------------------------------------------
file(GLOB BONGROVE_CORE_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/plugin/*.cpp)
list(REMOVE_ITEM BONGROVE_CORE_SOURCES ${PROJECT_SOURCE_DIR}/plugin/vst_main.cpp)
add_library(bongrove_core STATIC ${BONGROVE_CORE_SOURCES})
target_include_directories(bongrove_core PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(bongrove_core PUBLIC bongrove_engine bongrove_vst ${CMAKE_DL_LIBS})
target_compile_definitions(bongrove_core PRIVATE BONGROVE_VENDOR="${BONGROVE_VENDOR}")

# --- the plug-in module inside its bundle ---------------------------------------------------------
set(BONGROVE_BUNDLE_DIR ${CMAKE_BINARY_DIR}/bongrove.vst)
add_library(bongrove MODULE ${PROJECT_SOURCE_DIR}/plugin/vst_main.cpp)
target_link_libraries(bongrove PRIVATE bongrove_core)
# The editor and with it the X11 side of the kit; the entry installs the editor's factory.
if(TARGET bongrove_editor)
    target_link_libraries(bongrove PRIVATE bongrove_editor)
    target_compile_definitions(bongrove PRIVATE BONGROVE_WITH_EDITOR=1)
endif()
set_target_properties(bongrove PROPERTIES
    PREFIX ""
    OUTPUT_NAME bongrove
    LIBRARY_OUTPUT_DIRECTORY ${BONGROVE_BUNDLE_DIR}/Contents/x86_64-linux
    LINK_DEPENDS ${PROJECT_SOURCE_DIR}/plugin/exports.map)
target_link_options(bongrove PRIVATE
    -Wl,--version-script=${PROJECT_SOURCE_DIR}/plugin/exports.map
    -Wl,--no-undefined)
# The resource folder: the generated artwork and the font (cmake/artwork.cmake), plus the files of
# resources/ (hidden files such as .keep stay out).
include(${PROJECT_SOURCE_DIR}/cmake/artwork.cmake)
add_dependencies(bongrove bongrove_resources)
file(GLOB BONGROVE_STATIC_RESOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/*)
list(FILTER BONGROVE_STATIC_RESOURCES EXCLUDE REGEX "/\\.[^/]*$")
# Earlier builds copied resources/.keep into the bundle; a build folder kept from then drops it here.
file(REMOVE ${BONGROVE_BUNDLE_DIR}/Contents/Resources/.keep)
if(BONGROVE_STATIC_RESOURCES)
    add_custom_command(TARGET bongrove POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E make_directory ${BONGROVE_BUNDLE_DIR}/Contents/Resources
        COMMAND ${CMAKE_COMMAND} -E copy ${BONGROVE_STATIC_RESOURCES} ${BONGROVE_BUNDLE_DIR}/Contents/Resources
        COMMENT "Assembling bongrove.vst")
endif()
install(DIRECTORY ${BONGROVE_BUNDLE_DIR} DESTINATION ${BONGROVE_INSTALL_DIR} USE_SOURCE_PERMISSIONS
    PATTERN ".keep" EXCLUDE)

# --- the editor snapshot tool (run by hand for reviews) -----------------------------------------
if(TARGET bongrove_editor)
    add_executable(bongrove_snapshot ${PROJECT_SOURCE_DIR}/tools/snapshot/snapshot.cpp)
    target_link_libraries(bongrove_snapshot PRIVATE bongrove_editor bongrove_core)
endif()

# --- tests ----------------------------------------------------------------------------------------
if(BONGROVE_BUILD_TESTS)
    enable_testing()
    find_package(GTest REQUIRED)
    include(GoogleTest)

    function(bongrove_test_suite name folder)
        file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${folder}/*.cpp)
        if(NOT sources)
            return()
        endif()
        # The kit's test helpers are a library of their own (below), shared by several suites.
        list(REMOVE_ITEM sources ${PROJECT_SOURCE_DIR}/tests/gui/gui_test_support.cpp)
        add_executable(${name} ${sources})
        target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
        target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR})
        # GoogleTest's headers take longer to compile than most test files themselves: each suite
        # compiles them once.
        target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
        # In the sanitizer build a test whose only fault is a crash of the leak checker's own tracer
        # at exit runs again (at most three runs; scripts/leak-check-retry.sh says when).
        if(BONGROVE_SANITIZE)
            set_target_properties(${name} PROPERTIES
                CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/scripts/leak-check-retry.sh)
        endif()
        # Each suite's tests carry its folder as a label. Tests that drive code from several threads
        # carry "threads" too: the whole of tests/threads/, and elsewhere the tests marked with
        # THREADS_LABEL (tests/threads_label.h), labelled after discovery by cmake/threads_labels.cmake.
        gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST TEST_LIST ${name}_TESTS
            PROPERTIES ENVIRONMENT "BONGROVE_BUNDLE=${BONGROVE_BUNDLE_DIR}" LABELS ${folder})
        set(marked FALSE)
        foreach(source IN LISTS sources)
            file(STRINGS ${source} marks REGEX "^ *THREADS_LABEL\\(")
            if(marks)
                set(marked TRUE)
            endif()
        endforeach()
        # Every suite's marks are read at test time, so a mark counts without a new configure; the
        # scan above only chooses the suites that the ThreadSanitizer step builds.
        if(NOT folder STREQUAL "threads")
            set(script ${CMAKE_CURRENT_BINARY_DIR}/${name}_threads_labels.cmake)
            file(GENERATE OUTPUT ${script} CONTENT
"set(BONGROVE_LABEL_BINARY \"$<TARGET_FILE:${name}>\")
set(BONGROVE_LABEL_FOLDER \"${folder}\")
set(BONGROVE_LABEL_TESTS ${name}_TESTS)
set(BONGROVE_LABEL_CMAKE \"${CMAKE_COMMAND}\")
include(\"${PROJECT_SOURCE_DIR}/cmake/threads_labels.cmake\")
")
            set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
        endif()
        # The ThreadSanitizer step builds the suites that hold tests with the label.
        if(marked OR folder STREQUAL "threads")
            add_dependencies(threads_test_suites ${name})
        endif()
    endfunction()
    add_custom_target(threads_test_suites)
    add_dependencies(threads_test_suites bongrove)

    bongrove_test_suite(engine_tests engine bongrove_engine)
    if(TARGET bongrove_gui)
        add_library(bongrove_gui_test_support STATIC ${PROJECT_SOURCE_DIR}/tests/gui/gui_test_support.cpp)
        target_include_directories(bongrove_gui_test_support PUBLIC ${PROJECT_SOURCE_DIR}/tests/gui)
        target_link_libraries(bongrove_gui_test_support PUBLIC bongrove_gui)
        bongrove_test_suite(gui_tests gui bongrove_gui bongrove_gui_test_support)
    endif()
    if(TARGET bongrove_widgets)
        bongrove_test_suite(widgets_tests widgets bongrove_widgets bongrove_gui_test_support)
    endif()
    if(TARGET bongrove_editor)
        bongrove_test_suite(editor_tests editor bongrove_editor bongrove_core bongrove_gui_test_support)
        if(TARGET editor_tests)
            target_sources(editor_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/host/allocation_counter.cpp)
        endif()
        # The editor under threads that call it at once: a small binary of its own, built alone in the
        # ThreadSanitizer pass of scripts/test.sh (ctest -L threads).
        bongrove_test_suite(thread_tests threads bongrove_editor bongrove_core bongrove_gui_test_support)
        if(TARGET thread_tests)
            target_include_directories(thread_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/editor)
        endif()
    endif()
    bongrove_test_suite(plugin_tests plugin bongrove_core)
    if(TARGET bongrove_os)
        bongrove_test_suite(os_tests os bongrove_os)
    endif()
    if(TARGET bongrove_gui_host)
        pkg_check_modules(XTST REQUIRED IMPORTED_TARGET xtst)
        bongrove_test_suite(x11_tests x11 bongrove_gui_host PkgConfig::XTST)
        # One window test drives the editor's equaliser view.
        if(TARGET x11_tests AND TARGET bongrove_editor)
            target_link_libraries(x11_tests PRIVATE bongrove_editor)
        endif()
        # Another shows the widgets' hover looks.
        if(TARGET x11_tests AND TARGET bongrove_widgets)
            target_link_libraries(x11_tests PRIVATE bongrove_widgets)
        endif()
    endif()
    if(TARGET bongrove_os AND TARGET bongrove_gui)
        bongrove_test_suite(art_tests art bongrove_os bongrove_gui PkgConfig::CAIRO PkgConfig::FONTCONFIG)
        if(TARGET art_tests)
            add_dependencies(art_tests bongrove_resources)
            target_compile_definitions(art_tests PRIVATE
                BONGROVE_ARTGEN_PATH="$<TARGET_FILE:bongrove_artgen>"
                BONGROVE_FONT_FILE="${BONGROVE_FONT_FILE}")
            # The bundle's mask file read by the widgets' bit mask.
            if(TARGET bongrove_widgets)
                target_link_libraries(art_tests PRIVATE bongrove_widgets)
            endif()
        endif()
    endif()
    # The built module's editor in real windows: the host helper, the window tests' fixture and their
    # XDND drop target.
    if(TARGET bongrove_gui_host)
        bongrove_test_suite(host_window_tests host_window ${CMAKE_DL_LIBS} PkgConfig::X11 PkgConfig::XTST
            PkgConfig::CAIRO)
        if(TARGET host_window_tests)
            target_sources(host_window_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/host/test_host.cpp
                ${PROJECT_SOURCE_DIR}/tests/x11/x11_test_support.cpp
                ${PROJECT_SOURCE_DIR}/tests/x11/xdnd_test_target.cpp
                ${PROJECT_SOURCE_DIR}/tests/x11/leak_suppressions.cpp)
            add_dependencies(host_window_tests bongrove)
            # One test drives the editor in this process, at a scale the host cannot choose.
            if(TARGET bongrove_editor)
                target_link_libraries(host_window_tests PRIVATE bongrove_editor bongrove_core)
            endif()
            target_compile_definitions(host_window_tests PRIVATE BONGROVE_MODULE_PATH="$<TARGET_FILE:bongrove>")
        endif()
    endif()
    bongrove_test_suite(host_tests host ${CMAKE_DL_LIBS})
    if(TARGET host_tests)
        add_dependencies(host_tests bongrove)
        # The allocation counter replaces operator new for the module too.
        set_target_properties(host_tests PROPERTIES ENABLE_EXPORTS ON)
        target_compile_definitions(host_tests PRIVATE
            BONGROVE_MODULE_PATH="$<TARGET_FILE:bongrove>"
            BONGROVE_VENDOR="${BONGROVE_VENDOR}")
    endif()

    # The sanitizer build's retry wrapper, against a fake test binary.
    add_test(NAME LeakCheckRetry.OnlyATracerCrashAfterAPassIsRunAgain
        COMMAND sh ${PROJECT_SOURCE_DIR}/tests/scripts/leak_check_retry_test.sh
                   ${PROJECT_SOURCE_DIR}/scripts/leak-check-retry.sh)
    set_tests_properties(LeakCheckRetry.OnlyATracerCrashAfterAPassIsRunAgain PROPERTIES LABELS scripts)
endif()

# --- benchmarks (built always, run by hand) ------------------------------------------------------
if(BONGROVE_BUILD_BENCH)
    find_package(benchmark REQUIRED)
    file(GLOB BONGROVE_BENCH_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/bench/*.cpp)
    # The editor's benchmarks need the editor library.
    if(NOT TARGET bongrove_editor)
        list(FILTER BONGROVE_BENCH_SOURCES EXCLUDE REGEX "/editor_[^/]*_bench\\.cpp$")
    endif()
    if(BONGROVE_BENCH_SOURCES)
        add_executable(bongrove_bench ${BONGROVE_BENCH_SOURCES})
        target_link_libraries(bongrove_bench PRIVATE bongrove_core benchmark::benchmark benchmark::benchmark_main ${CMAKE_DL_LIBS})
        if(TARGET bongrove_editor)
            target_link_libraries(bongrove_bench PRIVATE bongrove_editor bongrove_core)
        endif()
        add_dependencies(bongrove_bench bongrove)
        target_compile_definitions(bongrove_bench PRIVATE BONGROVE_MODULE_PATH="$<TARGET_FILE:bongrove>")
    endif()
endif()
