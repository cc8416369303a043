// The suites whose tests pin samples run those tests again at each kernel level below the
// processor's own (tests/CMakeLists.txt, KERNEL_LEVEL_TESTS): ctest sets BONGROVE_KERNEL_LEVEL, which
// the engine and the module read when they load, and BONGROVE_KERNEL_LEVEL_RUN to the same name.
// Before any test of such a run this checks that the engine took that level, and skips the run on a
// processor that lacks the level or whose own level it is (the tests without the suffix run that one).
#include "engine/kernel_isa.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

class KernelLevelRun : public ::testing::Environment {
public:
    void SetUp() override {
        const char* run = std::getenv("BONGROVE_KERNEL_LEVEL_RUN");
        if (!run) return;
        int named = -1;
        for (int level = 0; level <= static_cast<int>(KernelLevel::kAvx512); ++level)
            if (std::strcmp(run, kernelLevelName(static_cast<KernelLevel>(level))) == 0) named = level;
        ASSERT_GE(named, 0) << "BONGROVE_KERNEL_LEVEL_RUN names no kernel level: \"" << run << "\"";
        const int processor = static_cast<int>(processorKernelLevel());
        // GoogleTest runs no test after a skip here, yet counts them as passed: ctest knows the run
        // as skipped by the first words (tests/CMakeLists.txt).
        if (named > processor) GTEST_SKIP() << "No test runs at the " << run << " level here: the processor lacks it";
        if (named == processor)
            GTEST_SKIP() << "No test runs at the " << run
                         << " level here: it is the processor's own, which the tests without the suffix run";
        ASSERT_EQ(static_cast<int>(kernelLevel()), named)
            << "the engine did not take the " << run << " level: is " << kKernelLevelVariable << " set to it?";
    }
};

[[maybe_unused]] ::testing::Environment* const registered =
    ::testing::AddGlobalTestEnvironment(new KernelLevelRun);

} // namespace
