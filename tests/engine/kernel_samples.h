#pragma once

#include "engine/kernel_isa.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

// Samples of every kind a block kernel meets: ordinary values of both signs, both zeros, denormals,
// a NaN and infinities.
inline std::vector<float> kernelSamples(size_t n, uint32_t seed) {
    std::vector<float> v(n);
    for (size_t i = 0; i < n; ++i) {
        seed = seed * 1664525u + 1013904223u;
        v[i] = (float(seed >> 8) / float(1u << 24) - 0.5f) * 3.0f;
    }
    const float specials[] = {0.0f,
                              -0.0f,
                              1e-40f,
                              -1e-40f,
                              std::numeric_limits<float>::quiet_NaN(),
                              std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity()};
    for (size_t k = 0; k < sizeof specials / sizeof *specials && 3 * k < n; ++k) v[3 * k] = specials[k];
    return v;
}

// Noise, then the same noise scaled by `tiny` (into the denormal range), then silence, in turns of
// `turn` samples each: what a filter meets when a sound dies away and comes back.
inline std::vector<float> noiseDenormalsSilence(size_t n, uint32_t seed, size_t turn, float tiny) {
    std::vector<float> x(n, 0.0f);
    for (size_t i = 0; i < n; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const float v = float(seed >> 8) / float(1u << 24) - 0.5f;
        x[i] = (i / turn) % 3 == 0 ? v : (i / turn) % 3 == 1 ? v * tiny : 0.0f;
    }
    return x;
}

inline bool sameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof(float)) == 0;
}

// Runs the check at every kernel level the processor has, naming the level.
template <class Check> void withEveryLoopWidth(Check check) {
    const char* const names[] = {"four lanes", "eight lanes", "AVX-512"};
    for (int level = static_cast<int>(processorKernelLevel()); level >= 0; --level) {
        setKernelLevel(static_cast<KernelLevel>(level));
        check(names[level]);
    }
    setKernelLevel(processorKernelLevel());
}
