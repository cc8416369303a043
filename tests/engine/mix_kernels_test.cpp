/*
 * Compares the mixing, peak and finite-check kernels with plain scalar expressions, bit for bit
 * rather than within a tolerance. Two tests run inside withEveryLoopWidth over lengths 0 to 37 and
 * put the width's name into their failure messages; the one between them feeds the peak kernel
 * NaNs and signed zeros directly.
 */
#include "engine/mix_kernels.h"
#include "kernel_samples.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

TEST(MixKernels, EveryLengthGivesTheBitsOfTheScalarExpression) {
    withEveryLoopWidth([](const char* width) {
        const float dry = 0.7f, wet = 1.3f;
        // Length 0 checks that an empty block is accepted. The others mix full steps with
        // leftovers: at a width of 8, for instance, 37 is four steps and 5 single samples.
        for (int64_t n = 0; n <= 37; ++n) {
            const std::vector<float> a = kernelSamples(size_t(n), 1), b = kernelSamples(size_t(n), 2),
                                     env = kernelSamples(size_t(n), 3);
            std::vector<float> down(static_cast<size_t>(n)), mix(static_cast<size_t>(n)),
                shaped(static_cast<size_t>(n));
            mixDownKernel(a.data(), b.data(), down.data(), n);
            dryWetKernel(a.data(), b.data(), mix.data(), n, dry, wet);
            dryShapedWetKernel(a.data(), b.data(), env.data(), shaped.data(), n, dry, wet);
            float peak = 0.0f;
            for (int64_t i = 0; i < n; ++i) {
                EXPECT_TRUE(sameBits(down[i], (a[i] + b[i]) * 0.5f))
                    << width << ", mix-down, n " << n << ", sample " << i;
                EXPECT_TRUE(sameBits(mix[i], dry * a[i] + wet * b[i]))
                    << width << ", dry and wet, n " << n << ", sample " << i;
                EXPECT_TRUE(sameBits(shaped[i], dry * a[i] + b[i] * env[i] * wet))
                    << width << ", shaped wet, n " << n << ", sample " << i;
                // std::max keeps its first argument unless the second compares greater, so a NaN
                // or a -0.0 leaves the running peak as it was. No absolute value is taken: a block
                // of negative samples peaks at the start value 0.
                peak = std::max(peak, a[i]);
            }
            EXPECT_TRUE(sameBits(peakKernel(a.data(), n, 0.0f), peak)) << width << ", peak, n " << n;
        }
    });
}

TEST(MixKernels, PeakPassesNaNsAndKeepsAZeroStart) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<float> zeros = {-0.0f, 0.0f, -0.0f, nan, -0.0f, -1.0f, nan, -0.0f, -0.0f};
    EXPECT_TRUE(sameBits(peakKernel(zeros.data(), int64_t(zeros.size()), 0.0f), 0.0f));
    const std::vector<float> rising = {nan, 0.25f, nan, 0.5f, 0.125f, nan};
    EXPECT_EQ(peakKernel(rising.data(), int64_t(rising.size()), 0.0f), 0.5f);
}

TEST(MixKernels, AllFiniteFindsEveryInfinityAndNaNAtEveryPlace) {
    const float inf = std::numeric_limits<float>::infinity();
    const float specials[] = {std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN(),
                              std::numeric_limits<float>::signaling_NaN(), inf, -inf};
    withEveryLoopWidth([&](const char* width) {
        for (int64_t n = 0; n <= 37; ++n) {
            std::vector<float> x(static_cast<size_t>(n));
            // Values near 1e30 are finite but their squares, near 1e60, overflow a float, so a
            // check built on squares would fail here.
            for (int64_t i = 0; i < n; ++i) x[size_t(i)] = std::sin(0.7f * static_cast<float>(i)) * 1e30f;
            // The largest floats, denormals and zeros are finite.
            if (n > 2) {
                x[0] = std::numeric_limits<float>::max();
                x[1] = -std::numeric_limits<float>::denorm_min();
                x[2] = -0.0f;
            }
            EXPECT_TRUE(allFiniteKernel(x.data(), n)) << width << ", n " << n;
            for (int64_t at = 0; at < n; ++at)
                for (float special : specials) {
                    // A fresh copy per special value leaves exactly one non-finite sample in the
                    // block, so a kernel that skips that place cannot pass by finding another.
                    std::vector<float> y = x;
                    y[size_t(at)] = special;
                    EXPECT_FALSE(allFiniteKernel(y.data(), n)) << width << ", n " << n << ", at " << at;
                    zeroNonFiniteKernel(y.data(), n);
                    EXPECT_TRUE(sameBits(y[size_t(at)], 0.0f));
                    for (int64_t i = 0; i < n; ++i) EXPECT_TRUE(i == at || sameBits(y[size_t(i)], x[size_t(i)]));
                }
        }
    });
}
