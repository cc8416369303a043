#pragma once

// A test that drives code from several threads at once carries the ctest label "threads", and the
// ThreadSanitizer step of scripts/test.sh runs every test with that label (ctest -L threads). Mark
// such a test after its definition:
//
//     TEST(AutomationThread, ParameterChangesDuringProcessingKeepTheOutputFinite) { ... }
//     THREADS_LABEL(AutomationThread, ParameterChangesDuringProcessingKeepTheOutputFinite);
//
// The mark names the test's class, so a test renamed without its mark does not compile. At test
// time cmake/threads_labels.cmake runs the suite's binary with BONGROVE_LIST_THREADS_TESTS set; the
// marks print their tests' names as the binary starts. The tests of tests/threads/ carry the label
// as their folder's and need no mark.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace threadslabel {

inline bool note(const char* test) {
    if (std::getenv("BONGROVE_LIST_THREADS_TESTS")) std::printf("threads-label %s\n", test);
    return true;
}

} // namespace threadslabel

#define THREADS_LABEL(suite, name)                                                                   \
    static_assert(sizeof(GTEST_TEST_CLASS_NAME_(suite, name)) > 0, "the mark names a test");        \
    [[maybe_unused]] static const bool GTEST_CONCAT_TOKEN_(threadsLabel_, __LINE__) =               \
        ::threadslabel::note(#suite "." #name)
