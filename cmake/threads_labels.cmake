# Read by ctest after a suite's tests were discovered (a TEST_INCLUDE_FILES entry of
# tests/CMakeLists.txt): the tests that carry the threads mark of tests/support/threads_label.h get
# the label "threads" beside their folder's. Set by the caller: BONGROVE_LABEL_BINARY (the suite's
# binary), BONGROVE_LABEL_FOLDER (its folder label), BONGROVE_LABEL_TESTS (the name of the list of
# the suite's discovered tests) and BONGROVE_LABEL_CMAKE (the cmake program).
if(NOT EXISTS "${BONGROVE_LABEL_BINARY}")
    return()
endif()

# The marked names of a binary are listed once and kept until the binary changes.
set(_threads_list "${BONGROVE_LABEL_BINARY}_threads_labels.txt")
if(NOT EXISTS "${_threads_list}" OR "${BONGROVE_LABEL_BINARY}" IS_NEWER_THAN "${_threads_list}")
    set(ENV{BONGROVE_LIST_THREADS_TESTS} 1)
    execute_process(COMMAND "${BONGROVE_LABEL_BINARY}" --gtest_list_tests "--gtest_filter=-*"
        OUTPUT_VARIABLE _threads_out ERROR_VARIABLE _threads_err RESULT_VARIABLE _threads_rc
        TIMEOUT 120)
    unset(ENV{BONGROVE_LIST_THREADS_TESTS})
    if(NOT _threads_rc EQUAL 0)
        # A binary that cannot list its marks shows as a failed test of the label.
        message(WARNING "${BONGROVE_LABEL_BINARY} could not list its threads marks: ${_threads_err}")
        add_test("${BONGROVE_LABEL_FOLDER}_THREADS_LABELS_NOT_LISTED" "${BONGROVE_LABEL_CMAKE}" -E false)
        set_tests_properties("${BONGROVE_LABEL_FOLDER}_THREADS_LABELS_NOT_LISTED" PROPERTIES
            LABELS "${BONGROVE_LABEL_FOLDER};threads")
        return()
    endif()
    string(REGEX MATCHALL "threads-label [^\n]+" _threads_lines "${_threads_out}")
    set(_threads_names "")
    foreach(_line IN LISTS _threads_lines)
        string(REPLACE "threads-label " "" _name "${_line}")
        string(STRIP "${_name}" _name)
        list(APPEND _threads_names "${_name}")
    endforeach()
    string(REPLACE ";" "\n" _threads_text "${_threads_names}")
    file(WRITE "${_threads_list}" "${_threads_text}\n")
endif()

file(STRINGS "${_threads_list}" _threads_names)
foreach(_name IN LISTS _threads_names)
    # A marked test that the discovery did not report (a disabled one) is left alone.
    list(FIND ${BONGROVE_LABEL_TESTS} "${_name}" _found)
    if(NOT _found EQUAL -1)
        set_tests_properties("${_name}" PROPERTIES LABELS "${BONGROVE_LABEL_FOLDER};threads")
    endif()
endforeach()
