#pragma once

#include <emmintrin.h>

#include <cstdint>
#include <cstring>

// Recursive filters replace any float whose exponent field is zero (zero or denormal) by +0.0, so
// decaying states never fall into slow denormal arithmetic.
inline float flushDenormal(float x) {
    uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return (bits & 0x7f800000u) == 0 ? 0.0f : x;
}

// The vector form of flushDenormal: a lane whose exponent field is zero becomes +0.0.
inline __m128 flushDenormal4(__m128 x) {
    const __m128i exponent = _mm_and_si128(_mm_castps_si128(x), _mm_set1_epi32(0x7f800000));
    const __m128 zero = _mm_castsi128_ps(_mm_cmpeq_epi32(exponent, _mm_setzero_si128()));
    return _mm_andnot_ps(zero, x);
}
