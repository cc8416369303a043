// The kernel level a test or benchmark asks for through the environment: only the three exact
// names count, and never a level above the processor's own.
#include "engine/kernel_isa.h"
#include "scoped_env.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(KernelLevelChoice, TakesOnlyExactNamesAndNeverMoreThanTheProcessorHas) {
    const KernelLevel kSse2 = KernelLevel::kSse2, kAvx = KernelLevel::kAvx, kAvx512 = KernelLevel::kAvx512;
    struct Case {
        const char* text;
        KernelLevel processor, chosen;
    };
    const Case cases[] = {
        // The names, on a processor that has every level.
        {"sse2", kAvx512, kSse2},
        {"avx", kAvx512, kAvx},
        {"avx512", kAvx512, kAvx512},
        // Unset, empty, other spellings, neighbours and numbers: the processor's own level.
        {nullptr, kAvx512, kAvx512},
        {"", kAvx512, kAvx512},
        {"AVX", kAvx512, kAvx512},
        {"Sse2", kAvx512, kAvx512},
        {" avx", kAvx512, kAvx512},
        {"avx ", kAvx512, kAvx512},
        {"avx\n", kAvx512, kAvx512},
        {"avx2", kAvx512, kAvx512},
        {"av", kAvx512, kAvx512},
        {"avx5120", kAvx512, kAvx512},
        {"sse", kAvx512, kAvx512},
        {"0", kAvx512, kAvx512},
        {"-1", kAvx512, kAvx512},
        {"sse2,avx", kAvx512, kAvx512},
        // A level the processor lacks is never taken.
        {"avx512", kAvx, kAvx},
        {"avx512", kSse2, kSse2},
        {"avx", kSse2, kSse2},
        {"sse2", kSse2, kSse2},
        {"sse2", kAvx, kSse2},
        {"junk", kSse2, kSse2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(chooseKernelLevel(c.text, c.processor), c.chosen)
            << (c.text ? "\"" + std::string(c.text) + "\"" : std::string("unset")) << " on a processor of level "
            << kernelLevelName(c.processor);
    }
    // A long value is compared as it stands and ignored.
    const std::string longValue(1 << 16, 'a');
    EXPECT_EQ(chooseKernelLevel(longValue.c_str(), kAvx512), kAvx512);
    EXPECT_EQ(chooseKernelLevel((std::string("avx") + std::string(1 << 16, ' ')).c_str(), kAvx512), kAvx512);
}

TEST(KernelLevelChoice, ReadsTheVariableOfThatName) {
    const KernelLevel processor = processorKernelLevel();
    for (int level = 0; level <= static_cast<int>(KernelLevel::kAvx512); ++level) {
        const KernelLevel named = static_cast<KernelLevel>(level);
        ScopedEnv env(kKernelLevelVariable, kernelLevelName(named));
        EXPECT_EQ(kernelLevelFromEnvironment(), level < static_cast<int>(processor) ? named : processor)
            << kernelLevelName(named);
    }
    {
        ScopedEnv env(kKernelLevelVariable, "fastest");
        EXPECT_EQ(kernelLevelFromEnvironment(), processor);
    }
    ScopedEnv unset(kKernelLevelVariable, nullptr);
    EXPECT_EQ(kernelLevelFromEnvironment(), processor);
}

} // namespace
