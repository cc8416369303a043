#include "engine/reverb_kernels.h"

#include "engine/denormal.h"
#include "engine/kernel_isa.h"

#include <immintrin.h>

#include <type_traits>

namespace {

// The allpass step for the samples from i to n, one at a time: the vector loops' last samples.
// A value that is known to be flushed already (an allpass's output, or what an allpass wrote into
// its own ring) is left as it is: flushing it again would change nothing.
template <bool kFlushIn, bool kFlushDelayed>
inline void allpassSamples(const float* in, const float* d, float* w, float* out, int64_t i, int64_t n, float g,
                           float oneMinusG2) {
    for (; i < n; ++i) {
        const float x = kFlushIn ? flushDenormal(in[i]) : in[i];
        const float dv = kFlushDelayed ? flushDenormal(d[i]) : d[i];
        w[i] = flushDenormal(g * dv + x);
        out[i] = flushDenormal(oneMinusG2 * dv - g * x);
    }
}

// The sums of products for the samples from i to n, one at a time.
inline void sumOfProductsSamples(const float* const* sources, const float* gains, int64_t count, float* out,
                                 int64_t i, int64_t n) {
    for (; i < n; ++i) {
        float sum = 0.0f;
        for (int64_t k = 0; k < count; ++k) sum += sources[k][i] * gains[k];
        out[i] = sum;
    }
}

// The bits but the sign of the samples from i to n, or-ed together.
inline uint32_t magnitudeBits(const float* in, int64_t i, int64_t n) {
    uint32_t any = 0;
    for (; i < n; ++i) {
        uint32_t bits;
        std::memcpy(&bits, in + i, sizeof bits);
        any |= bits & 0x7fffffffu;
    }
    return any;
}

// Calls run(std::bool_constant<flush the inputs>, std::bool_constant<flush the delayed values>), so
// that each loop is built for the flushes it needs.
template <class Run> inline void withFlushes(bool inFlushed, bool delayedFlushed, Run run) {
    if (inFlushed) {
        if (delayedFlushed) run(std::false_type(), std::false_type());
        else run(std::false_type(), std::true_type());
    } else {
        if (delayedFlushed) run(std::true_type(), std::false_type());
        else run(std::true_type(), std::true_type());
    }
}

template <bool kFlushIn, bool kFlushDelayed>
void allpassRun(const float* in, const float* d, float* w, float* out, int64_t n, float g, float oneMinusG2) {
    const __m128 g4 = _mm_set1_ps(g);
    const __m128 k4 = _mm_set1_ps(oneMinusG2);
    int64_t i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128 x = _mm_loadu_ps(in + i);
        if (kFlushIn) x = flushDenormal4(x);
        __m128 dv = _mm_loadu_ps(d + i);
        if (kFlushDelayed) dv = flushDenormal4(dv);
        _mm_storeu_ps(w + i, flushDenormal4(_mm_add_ps(_mm_mul_ps(g4, dv), x)));
        _mm_storeu_ps(out + i, flushDenormal4(_mm_sub_ps(_mm_mul_ps(k4, dv), _mm_mul_ps(g4, x))));
    }
    allpassSamples<kFlushIn, kFlushDelayed>(in, d, w, out, i, n, g, oneMinusG2);
}

// The AVX loops below do eight samples at a time what the loops above do four at a time.

// flushDenormal4 for eight lanes: the exponent field, taken as a float, is +0.0 exactly when the
// field is zero and an infinity otherwise, so a float comparison finds the lanes to clear whatever
// the processor's denormal modes.
__attribute__((target("avx"))) inline __m256 flushDenormal8(__m256 x) {
    const __m256 exponent = _mm256_and_ps(x, _mm256_castsi256_ps(_mm256_set1_epi32(0x7f800000)));
    return _mm256_andnot_ps(_mm256_cmp_ps(exponent, _mm256_setzero_ps(), _CMP_EQ_OQ), x);
}

template <bool kFlushIn, bool kFlushDelayed>
__attribute__((target("avx"))) void allpassRunAvx(const float* in, const float* d, float* w, float* out, int64_t n,
                                                  float g, float oneMinusG2) {
    const __m256 g8 = _mm256_set1_ps(g);
    const __m256 k8 = _mm256_set1_ps(oneMinusG2);
    int64_t i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256 x = _mm256_loadu_ps(in + i);
        if (kFlushIn) x = flushDenormal8(x);
        __m256 dv = _mm256_loadu_ps(d + i);
        if (kFlushDelayed) dv = flushDenormal8(dv);
        _mm256_storeu_ps(w + i, flushDenormal8(_mm256_add_ps(_mm256_mul_ps(g8, dv), x)));
        _mm256_storeu_ps(out + i, flushDenormal8(_mm256_sub_ps(_mm256_mul_ps(k8, dv), _mm256_mul_ps(g8, x))));
    }
    allpassSamples<kFlushIn, kFlushDelayed>(in, d, w, out, i, n, g, oneMinusG2);
}

// flushDenormal4 for sixteen lanes.
__attribute__((target("avx512f"))) inline __m512 flushDenormal16(__m512 x) {
    const __m512i exponent = _mm512_and_si512(_mm512_castps_si512(x), _mm512_set1_epi32(0x7f800000));
    return _mm512_maskz_mov_ps(_mm512_test_epi32_mask(exponent, exponent), x);
}

// Sixteen samples at a time, the last few under a mask.
template <bool kFlushIn, bool kFlushDelayed>
__attribute__((target("avx512f"))) void allpassRunAvx512(const float* in, const float* d, float* w, float* out,
                                                        int64_t n, float g, float oneMinusG2) {
    const __m512 g16 = _mm512_set1_ps(g);
    const __m512 k16 = _mm512_set1_ps(oneMinusG2);
    for (int64_t i = 0; i < n; i += 16) {
        const __mmask16 lanes = n - i >= 16 ? __mmask16(0xffff) : __mmask16((1u << (n - i)) - 1);
        __m512 x = _mm512_maskz_loadu_ps(lanes, in + i);
        if (kFlushIn) x = flushDenormal16(x);
        __m512 dv = _mm512_maskz_loadu_ps(lanes, d + i);
        if (kFlushDelayed) dv = flushDenormal16(dv);
        _mm512_mask_storeu_ps(w + i, lanes, flushDenormal16(_mm512_add_ps(_mm512_mul_ps(g16, dv), x)));
        _mm512_mask_storeu_ps(out + i, lanes,
                              flushDenormal16(_mm512_sub_ps(_mm512_mul_ps(k16, dv), _mm512_mul_ps(g16, x))));
    }
}

} // namespace

void allpassKernel(const float* in, const float* d, float* w, float* out, int64_t n, float g, float oneMinusG2,
                   bool inFlushed, bool delayedFlushed) {
    withFlushes(inFlushed, delayedFlushed, [&](auto flushIn, auto flushDelayed) {
        constexpr bool kIn = decltype(flushIn)::value, kDelayed = decltype(flushDelayed)::value;
        if (n >= 16 && kernelsUseAvx512()) allpassRunAvx512<kIn, kDelayed>(in, d, w, out, n, g, oneMinusG2);
        else if (n >= 8 && kernelsUseAvx()) allpassRunAvx<kIn, kDelayed>(in, d, w, out, n, g, oneMinusG2);
        else allpassRun<kIn, kDelayed>(in, d, w, out, n, g, oneMinusG2);
    });
}

namespace {

__attribute__((target("avx"))) void scaleAvx(const float* in, float* out, int64_t n, float factor) {
    const __m256 f8 = _mm256_set1_ps(factor);
    int64_t i = 0;
    for (; i + 8 <= n; i += 8) _mm256_storeu_ps(out + i, _mm256_mul_ps(_mm256_loadu_ps(in + i), f8));
    for (; i < n; ++i) out[i] = in[i] * factor;
}

__attribute__((target("avx"))) void wetDryEarlyAvx(const float* c, const float* e, float* s, int64_t n, float wet,
                                                   float dry) {
    const __m256 w8 = _mm256_set1_ps(wet), d8 = _mm256_set1_ps(dry);
    int64_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256 sum =
            _mm256_add_ps(_mm256_mul_ps(w8, _mm256_loadu_ps(c + i)), _mm256_mul_ps(d8, _mm256_loadu_ps(s + i)));
        _mm256_storeu_ps(s + i, _mm256_add_ps(sum, _mm256_loadu_ps(e + i)));
    }
    for (; i < n; ++i) s[i] = wet * c[i] + dry * s[i] + e[i];
}

__attribute__((target("avx"))) bool isAllZeroAvx(const float* in, int64_t n) {
    // The samples' bits or-ed together as floats (a bitwise operation, untouched by denormal modes),
    // then tested without their sign bits.
    __m256 any = _mm256_setzero_ps();
    int64_t i = 0;
    for (; i + 8 <= n; i += 8) any = _mm256_or_ps(any, _mm256_loadu_ps(in + i));
    const uint32_t rest = magnitudeBits(in, i, n);
    return _mm256_testz_si256(_mm256_castps_si256(any), _mm256_set1_epi32(0x7fffffff)) && rest == 0;
}

// Four vectors at a time, so that their sums, each a chain of additions, overlap.
__attribute__((target("avx"))) void sumOfProductsAvx(const float* const* sources, const float* gains, int64_t count,
                                                     float* out, int64_t n) {
    int64_t i = 0;
    for (; i + 32 <= n; i += 32) {
        __m256 s0 = _mm256_setzero_ps(), s1 = s0, s2 = s0, s3 = s0;
        for (int64_t k = 0; k < count; ++k) {
            const float* source = sources[k] + i;
            const __m256 g = _mm256_broadcast_ss(gains + k);
            s0 = _mm256_add_ps(s0, _mm256_mul_ps(_mm256_loadu_ps(source), g));
            s1 = _mm256_add_ps(s1, _mm256_mul_ps(_mm256_loadu_ps(source + 8), g));
            s2 = _mm256_add_ps(s2, _mm256_mul_ps(_mm256_loadu_ps(source + 16), g));
            s3 = _mm256_add_ps(s3, _mm256_mul_ps(_mm256_loadu_ps(source + 24), g));
        }
        _mm256_storeu_ps(out + i, s0);
        _mm256_storeu_ps(out + i + 8, s1);
        _mm256_storeu_ps(out + i + 16, s2);
        _mm256_storeu_ps(out + i + 24, s3);
    }
    for (; i + 8 <= n; i += 8) {
        __m256 sum = _mm256_setzero_ps();
        for (int64_t k = 0; k < count; ++k)
            sum = _mm256_add_ps(sum, _mm256_mul_ps(_mm256_loadu_ps(sources[k] + i), _mm256_broadcast_ss(gains + k)));
        _mm256_storeu_ps(out + i, sum);
    }
    for (; i + 4 <= n; i += 4) {
        __m128 sum = _mm_setzero_ps();
        for (int64_t k = 0; k < count; ++k)
            sum = _mm_add_ps(sum, _mm_mul_ps(_mm_loadu_ps(sources[k] + i), _mm_broadcast_ss(gains + k)));
        _mm_storeu_ps(out + i, sum);
    }
    sumOfProductsSamples(sources, gains, count, out, i, n);
}

} // namespace

void sumOfProductsKernel(const float* const* sources, const float* gains, int64_t count, float* out, int64_t n) {
    if (n >= 8 && kernelsUseAvx()) return sumOfProductsAvx(sources, gains, count, out, n);
    int64_t i = 0;
    for (; i + 16 <= n; i += 16) {
        __m128 s0 = _mm_setzero_ps(), s1 = s0, s2 = s0, s3 = s0;
        for (int64_t k = 0; k < count; ++k) {
            const float* source = sources[k] + i;
            const __m128 g = _mm_set1_ps(gains[k]);
            s0 = _mm_add_ps(s0, _mm_mul_ps(_mm_loadu_ps(source), g));
            s1 = _mm_add_ps(s1, _mm_mul_ps(_mm_loadu_ps(source + 4), g));
            s2 = _mm_add_ps(s2, _mm_mul_ps(_mm_loadu_ps(source + 8), g));
            s3 = _mm_add_ps(s3, _mm_mul_ps(_mm_loadu_ps(source + 12), g));
        }
        _mm_storeu_ps(out + i, s0);
        _mm_storeu_ps(out + i + 4, s1);
        _mm_storeu_ps(out + i + 8, s2);
        _mm_storeu_ps(out + i + 12, s3);
    }
    for (; i + 4 <= n; i += 4) {
        __m128 sum = _mm_setzero_ps();
        for (int64_t k = 0; k < count; ++k)
            sum = _mm_add_ps(sum, _mm_mul_ps(_mm_loadu_ps(sources[k] + i), _mm_set1_ps(gains[k])));
        _mm_storeu_ps(out + i, sum);
    }
    sumOfProductsSamples(sources, gains, count, out, i, n);
}

void scaleKernel(const float* in, float* out, int64_t n, float factor) {
    if (n >= 8 && kernelsUseAvx()) return scaleAvx(in, out, n, factor);
    const __m128 f4 = _mm_set1_ps(factor);
    int64_t i = 0;
    for (; i + 4 <= n; i += 4) _mm_storeu_ps(out + i, _mm_mul_ps(_mm_loadu_ps(in + i), f4));
    for (; i < n; ++i) out[i] = in[i] * factor;
}

void wetDryEarlyKernel(const float* c, const float* e, float* s, int64_t n, float wet, float dry) {
    if (n >= 8 && kernelsUseAvx()) return wetDryEarlyAvx(c, e, s, n, wet, dry);
    const __m128 w4 = _mm_set1_ps(wet), d4 = _mm_set1_ps(dry);
    int64_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128 sum = _mm_add_ps(_mm_mul_ps(w4, _mm_loadu_ps(c + i)), _mm_mul_ps(d4, _mm_loadu_ps(s + i)));
        _mm_storeu_ps(s + i, _mm_add_ps(sum, _mm_loadu_ps(e + i)));
    }
    for (; i < n; ++i) s[i] = wet * c[i] + dry * s[i] + e[i];
}

bool isAllZero(const float* in, int64_t n) {
    if (n >= 8 && kernelsUseAvx()) return isAllZeroAvx(in, n);
    // Every sample's bits but the sign, or-ed together: no early exit, so the loop runs four at a time.
    const __m128i magnitude = _mm_set1_epi32(0x7fffffff);
    __m128i any = _mm_setzero_si128();
    int64_t i = 0;
    for (; i + 4 <= n; i += 4)
        any = _mm_or_si128(any, _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i)), magnitude));
    const uint32_t rest = magnitudeBits(in, i, n);
    return _mm_movemask_epi8(_mm_cmpeq_epi32(any, _mm_setzero_si128())) == 0xffff && rest == 0;
}
