#include "engine/kernel_isa.h"
#include "engine/reverb_kernels.h"
#include "kernel_samples.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace {

float flushed(float x) {
    uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return (bits & 0x7f800000u) == 0 ? 0.0f : x;
}

} // namespace

TEST(ReverbKernels, EveryLengthGivesTheBitsOfTheScalarSteps) {
    const float g = 0.62f, k = 1.0f - g * g, factor = 0.83f, wet = 0.9f, dry = 0.4f;
    withEveryLoopWidth([&](const char* width) {
        for (int64_t n = 0; n <= 41; ++n) {
            const std::vector<float> in = kernelSamples(size_t(n), 1), d = kernelSamples(size_t(n), 2),
                                     e = kernelSamples(size_t(n), 3);
            for (int flags = 0; flags < 4; ++flags) {
                const bool inFlushed = flags & 1, delayedFlushed = flags & 2;
                std::vector<float> w(static_cast<size_t>(n)), out(static_cast<size_t>(n));
                allpassKernel(in.data(), d.data(), w.data(), out.data(), n, g, k, inFlushed, delayedFlushed);
                for (int64_t i = 0; i < n; ++i) {
                    const float x = inFlushed ? in[i] : flushed(in[i]);
                    const float dv = delayedFlushed ? d[i] : flushed(d[i]);
                    EXPECT_TRUE(sameBits(w[i], flushed(g * dv + x)))
                        << width << ", n " << n << ", sample " << i;
                    EXPECT_TRUE(sameBits(out[i], flushed(k * dv - g * x)))
                        << width << ", n " << n << ", sample " << i;
                }
            }
            std::vector<float> scaled(static_cast<size_t>(n)), mixed = d;
            scaleKernel(in.data(), scaled.data(), n, factor);
            wetDryEarlyKernel(in.data(), e.data(), mixed.data(), n, wet, dry);
            // Three sources summed at once give the running sum from +0.0; none gives +0.0.
            const float* sources[3] = {in.data(), d.data(), e.data()};
            const float gains[3] = {factor, -wet, dry};
            std::vector<float> products(static_cast<size_t>(n), 1.0f), none(static_cast<size_t>(n), 1.0f);
            sumOfProductsKernel(sources, gains, 3, products.data(), n);
            sumOfProductsKernel(sources, gains, 0, none.data(), n);
            for (int64_t i = 0; i < n; ++i) {
                EXPECT_TRUE(sameBits(scaled[i], in[i] * factor))
                    << width << ", scale, n " << n << ", sample " << i;
                EXPECT_TRUE(sameBits(mixed[i], wet * in[i] + dry * d[i] + e[i]))
                    << width << ", wet, dry and early, n " << n << ", sample " << i;
                float sum = 0.0f;
                for (int source = 0; source < 3; ++source) sum += sources[source][i] * gains[source];
                EXPECT_TRUE(sameBits(products[i], sum))
                    << width << ", sum of products, n " << n << ", sample " << i;
                EXPECT_TRUE(sameBits(none[i], 0.0f)) << width << ", no source, n " << n << ", sample " << i;
            }
        }
    });
}

TEST(ReverbKernels, SilenceIsBothZerosAndNothingElse) {
    withEveryLoopWidth([](const char* width) {
        for (int64_t n = 0; n <= 41; ++n) {
            std::vector<float> v(static_cast<size_t>(n), 0.0f);
            for (int64_t i = 0; i < n; i += 3) v[size_t(i)] = -0.0f;
            EXPECT_TRUE(isAllZero(v.data(), n)) << width << ", n " << n;
            for (int64_t at = 0; at < n; ++at) {
                for (float other : {1e-45f, -1e-45f, 1.0f, std::numeric_limits<float>::quiet_NaN()}) {
                    std::vector<float> u = v;
                    u[size_t(at)] = other;
                    EXPECT_FALSE(isAllZero(u.data(), n))
                        << width << ", n " << n << ", " << other << " at " << at;
                }
            }
        }
    });
}
