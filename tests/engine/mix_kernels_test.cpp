#include "engine/mix_kernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// Samples of every kind a mix meets: ordinary values of both signs, both zeros, denormals, a NaN
// and infinities.
std::vector<float> samples(size_t n, uint32_t seed) {
    std::vector<float> v(n);
    for (size_t i = 0; i < n; ++i) {
        seed = seed * 1664525u + 1013904223u;
        v[i] = (float(seed >> 8) / float(1u << 24) - 0.5f) * 3.0f;
    }
    const float specials[] = {0.0f, -0.0f, 1e-40f, -1e-40f, std::numeric_limits<float>::quiet_NaN(),
                              std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
    for (size_t k = 0; k < sizeof specials / sizeof *specials && 3 * k < n; ++k) v[3 * k] = specials[k];
    return v;
}

bool sameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof(float)) == 0;
}

} // namespace

TEST(MixKernels, EveryLengthGivesTheBitsOfTheScalarExpression) {
    const float dry = 0.7f, wet = 1.3f;
    for (int64_t n = 0; n <= 37; ++n) {
        const std::vector<float> a = samples(size_t(n), 1), b = samples(size_t(n), 2), env = samples(size_t(n), 3);
        std::vector<float> down(static_cast<size_t>(n)), mix(static_cast<size_t>(n)), shaped(static_cast<size_t>(n));
        mixDownKernel(a.data(), b.data(), down.data(), n);
        dryWetKernel(a.data(), b.data(), mix.data(), n, dry, wet);
        dryShapedWetKernel(a.data(), b.data(), env.data(), shaped.data(), n, dry, wet);
        float peak = 0.0f;
        for (int64_t i = 0; i < n; ++i) {
            EXPECT_TRUE(sameBits(down[i], (a[i] + b[i]) * 0.5f)) << "mix-down, n " << n << ", sample " << i;
            EXPECT_TRUE(sameBits(mix[i], dry * a[i] + wet * b[i])) << "dry and wet, n " << n << ", sample " << i;
            EXPECT_TRUE(sameBits(shaped[i], dry * a[i] + b[i] * env[i] * wet))
                << "shaped wet, n " << n << ", sample " << i;
            peak = std::max(peak, a[i]);
        }
        EXPECT_TRUE(sameBits(peakKernel(a.data(), n, 0.0f), peak)) << "peak, n " << n;
    }
}

TEST(MixKernels, PeakPassesNaNsAndKeepsAZeroStart) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<float> zeros = {-0.0f, 0.0f, -0.0f, nan, -0.0f, -1.0f, nan, -0.0f, -0.0f};
    EXPECT_TRUE(sameBits(peakKernel(zeros.data(), int64_t(zeros.size()), 0.0f), 0.0f));
    const std::vector<float> rising = {nan, 0.25f, nan, 0.5f, 0.125f, nan};
    EXPECT_EQ(peakKernel(rising.data(), int64_t(rising.size()), 0.0f), 0.5f);
}
