/*
 * Blends, measures and repairs blocks of float samples. The three blending kernels and the
 * finiteness check hand blocks of eight or more samples to an AVX loop when the kernel level
 * allows it, and otherwise run four lanes at a time; a scalar loop finishes what does not fill a
 * vector. The peak search has only the four-lane loop, and the repair is purely scalar. Loads and
 * stores are unaligned, so the buffers need no particular alignment, and nothing is kept between
 * calls.
 */
#include "engine/mix_kernels.h"

#include "engine/kernel_isa.h"

#include <immintrin.h>

#include <algorithm>
#include <cmath>

namespace {

// The loops below eight samples at a time, on processors with AVX.

__attribute__((target("avx"))) void mixDownAvx(const float* a, const float* b, float* out, int64_t n) {
    const __m256 half = _mm256_set1_ps(0.5f);
    int64_t i = 0;
    for (; i + 8 <= n; i += 8)
        _mm256_storeu_ps(out + i,
                         _mm256_mul_ps(_mm256_add_ps(_mm256_loadu_ps(a + i), _mm256_loadu_ps(b + i)), half));
    // For n = 19 the vector loop covers samples 0 to 15 and this one 16 to 18, with the same add,
    // then halve.
    for (; i < n; ++i) out[i] = (a[i] + b[i]) * 0.5f;
}

__attribute__((target("avx"))) void dryWetAvx(const float* x, const float* w, float* out, int64_t n,
                                              float dry, float wet) {
    const __m256 d8 = _mm256_set1_ps(dry), w8 = _mm256_set1_ps(wet);
    int64_t i = 0;
    // Both inputs are loaded before the store, so out may be exactly x or w; a buffer shifted by a
    // few samples would be overwritten before it is read.
    for (; i + 8 <= n; i += 8)
        _mm256_storeu_ps(out + i, _mm256_add_ps(_mm256_mul_ps(d8, _mm256_loadu_ps(x + i)),
                                                _mm256_mul_ps(w8, _mm256_loadu_ps(w + i))));
    for (; i < n; ++i) out[i] = dry * x[i] + wet * w[i];
}

__attribute__((target("avx"))) void dryShapedWetAvx(const float* x, const float* w, const float* env,
                                                    float* out, int64_t n, float dry, float wet) {
    const __m256 d8 = _mm256_set1_ps(dry), w8 = _mm256_set1_ps(wet);
    int64_t i = 0;
    for (; i + 8 <= n; i += 8) {
        // The wet sample is multiplied by the envelope first and by the gain second, as in the
        // scalar tail: float products round at each step, so another grouping could change the
        // last bit.
        const __m256 shaped =
            _mm256_mul_ps(_mm256_mul_ps(_mm256_loadu_ps(w + i), _mm256_loadu_ps(env + i)), w8);
        _mm256_storeu_ps(out + i, _mm256_add_ps(_mm256_mul_ps(d8, _mm256_loadu_ps(x + i)), shaped));
    }
    for (; i < n; ++i) out[i] = dry * x[i] + w[i] * env[i] * wet;
}

__attribute__((target("avx"))) bool allFiniteAvx(const float* x, int64_t n) {
    // A sample is an infinity or a NaN when its exponent bits are all set: the lanes' exponents are
    // compared with the full exponent, and the answers or-ed together.
    const __m256i exponent = _mm256_set1_epi32(0x7f800000);
    __m256 any = _mm256_setzero_ps();
    int64_t i = 0;
    for (; i + 8 <= n; i += 8) {
        // AVX has no 256-bit integer compare, so the masked bits are compared as floats. Masking
        // clears the mantissa, which turns a NaN such as 0x7fc00000 into 0x7f800000, plus
        // infinity; an ordered compare therefore catches it too, while 1.0 stays 1.0 and does not
        // match.
        const __m256 bits = _mm256_and_ps(_mm256_loadu_ps(x + i), _mm256_castsi256_ps(exponent));
        any = _mm256_or_ps(any, _mm256_cmp_ps(bits, _mm256_castsi256_ps(exponent), _CMP_EQ_OQ));
    }
    // A matching lane is all ones, so its sign bit shows in the mask; zero means that no lane
    // matched in the whole vector part.
    bool finite = _mm256_movemask_ps(any) == 0;
    for (; i < n; ++i) finite = finite && std::isfinite(x[i]);
    return finite;
}

} // namespace

void mixDownKernel(const float* a, const float* b, float* out, int64_t n) {
    // The level test must come before the call, since the AVX function may not run on a processor
    // without AVX. Shorter blocks would never fill its vector, so they stay here.
    if (n >= 8 && kernelsUseAvx()) return mixDownAvx(a, b, out, n);
    const __m128 half = _mm_set1_ps(0.5f);
    int64_t i = 0;
    for (; i + 4 <= n; i += 4)
        _mm_storeu_ps(out + i, _mm_mul_ps(_mm_add_ps(_mm_loadu_ps(a + i), _mm_loadu_ps(b + i)), half));
    for (; i < n; ++i) out[i] = (a[i] + b[i]) * 0.5f;
}

void dryWetKernel(const float* x, const float* w, float* out, int64_t n, float dry, float wet) {
    if (n >= 8 && kernelsUseAvx()) return dryWetAvx(x, w, out, n, dry, wet);
    const __m128 d4 = _mm_set1_ps(dry), w4 = _mm_set1_ps(wet);
    int64_t i = 0;
    for (; i + 4 <= n; i += 4)
        _mm_storeu_ps(out + i,
                      _mm_add_ps(_mm_mul_ps(d4, _mm_loadu_ps(x + i)), _mm_mul_ps(w4, _mm_loadu_ps(w + i))));
    for (; i < n; ++i) out[i] = dry * x[i] + wet * w[i];
}

void dryShapedWetKernel(const float* x, const float* w, const float* env, float* out, int64_t n, float dry,
                        float wet) {
    if (n >= 8 && kernelsUseAvx()) return dryShapedWetAvx(x, w, env, out, n, dry, wet);
    const __m128 d4 = _mm_set1_ps(dry), w4 = _mm_set1_ps(wet);
    int64_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128 shaped = _mm_mul_ps(_mm_mul_ps(_mm_loadu_ps(w + i), _mm_loadu_ps(env + i)), w4);
        _mm_storeu_ps(out + i, _mm_add_ps(_mm_mul_ps(d4, _mm_loadu_ps(x + i)), shaped));
    }
    for (; i < n; ++i) out[i] = dry * x[i] + w[i] * env[i] * wet;
}

// Samples count with their sign: from a start of 0.5, the samples 0.2, NaN, 0.9 and -2.0 leave
// lanes of 0.5, 0.5, 0.9 and 0.5, and the result is 0.9. An empty block returns start.
float peakKernel(const float* x, int64_t n, float start) {
    // maxps(v, peak) gives peak unless v is greater, and peak when v is a NaN: std::max(peak, v) lane
    // by lane. The lanes' peaks are then taken in turn, which no order of the samples can change.
    __m128 peak = _mm_set1_ps(start);
    int64_t i = 0;
    for (; i + 4 <= n; i += 4) peak = _mm_max_ps(_mm_loadu_ps(x + i), peak);
    float lanes[4];
    _mm_storeu_ps(lanes, peak);
    float result = start;
    for (float lane : lanes) result = std::max(result, lane);
    for (; i < n; ++i) result = std::max(result, x[i]);
    return result;
}

bool allFiniteKernel(const float* x, int64_t n) {
    if (n >= 8 && kernelsUseAvx()) return allFiniteAvx(x, n);
    const __m128i exponent = _mm_set1_epi32(0x7f800000);
    __m128i any = _mm_setzero_si128();
    int64_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i bits = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(x + i)), exponent);
        // SSE2 does have an integer compare, so the exponent bits are matched directly. The
        // answers gather without an early exit, and an empty block counts as finite.
        any = _mm_or_si128(any, _mm_cmpeq_epi32(bits, exponent));
    }
    bool finite = _mm_movemask_epi8(any) == 0;
    for (; i < n; ++i) finite = finite && std::isfinite(x[i]);
    return finite;
}

void zeroNonFiniteKernel(float* x, int64_t n) {
    for (int64_t i = 0; i < n; ++i)
        if (!std::isfinite(x[i])) x[i] = 0.0f;
}
