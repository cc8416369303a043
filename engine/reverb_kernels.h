#pragma once

#include "engine/denormal.h"

#include <emmintrin.h>

#include <cstdint>
#include <cstring>

// The longest sub-block the block-wise network runs at once.
constexpr int64_t kReverbMaxBlock = 256;

// Loops over independent samples for the block-wise reverb network, four at a time with SSE2. Each
// lane does the same float operations in the same order as the per-sample element it stands for,
// so both give the same bits.

// Schroeder allpass over n samples whose delayed values d are known in advance:
// w = flush(g * d + x), y = flush((1 - g^2) * d - g * x), with x and d flushed first.
// out may be in; w must not overlap either. d and w may lie in one ring as long as no value written
// to w is read as a d of a later sample. inFlushed and delayedFlushed tell that the inputs or the
// delayed values are flushed already, which spares flushing them again.
void allpassKernel(const float* in, const float* d, float* w, float* out, int64_t n, float g, float oneMinusG2,
                   bool inFlushed = false, bool delayedFlushed = false);

// True when every sample is +0.0 or -0.0.
bool isAllZero(const float* in, int64_t n);

// out[i] = in[i] * factor.
void scaleKernel(const float* in, float* out, int64_t n, float factor);

// s[i] = wet * c[i] + dry * s[i] + e[i].
void wetDryEarlyKernel(const float* c, const float* e, float* s, int64_t n, float wet, float dry);

// out[i] = the sum of sources[k][i] * gains[k] over k in order, begun from +0.0 (sum += s * g from
// sum = 0.0f), without storing the partial sums. out must not be a source.
void sumOfProductsKernel(const float* const* sources, const float* gains, int64_t count, float* out, int64_t n);

// Copies n samples out of a power-of-two ring from index start on, wrapping at the end.
inline void readRing(const float* ring, int64_t mask, int64_t start, float* out, int64_t n) {
    const int64_t first = start & mask;
    const int64_t head = n < mask + 1 - first ? n : mask + 1 - first;
    std::memcpy(out, ring + first, sizeof(float) * static_cast<size_t>(head));
    if (n > head) std::memcpy(out + head, ring, sizeof(float) * static_cast<size_t>(n - head));
}

// Copies n samples into a power-of-two ring from index start on, wrapping at the end.
inline void writeRing(float* ring, int64_t mask, int64_t start, const float* in, int64_t n) {
    const int64_t first = start & mask;
    const int64_t head = n < mask + 1 - first ? n : mask + 1 - first;
    std::memcpy(ring + first, in, sizeof(float) * static_cast<size_t>(head));
    if (n > head) std::memcpy(ring, in + head, sizeof(float) * static_cast<size_t>(n - head));
}
