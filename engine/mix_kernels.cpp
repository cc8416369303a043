#include "engine/mix_kernels.h"

#include <emmintrin.h>

#include <algorithm>

void mixDownKernel(const float* a, const float* b, float* out, int64_t n) {
    const __m128 half = _mm_set1_ps(0.5f);
    int64_t i = 0;
    for (; i + 4 <= n; i += 4)
        _mm_storeu_ps(out + i, _mm_mul_ps(_mm_add_ps(_mm_loadu_ps(a + i), _mm_loadu_ps(b + i)), half));
    for (; i < n; ++i) out[i] = (a[i] + b[i]) * 0.5f;
}

void dryWetKernel(const float* x, const float* w, float* out, int64_t n, float dry, float wet) {
    const __m128 d4 = _mm_set1_ps(dry), w4 = _mm_set1_ps(wet);
    int64_t i = 0;
    for (; i + 4 <= n; i += 4)
        _mm_storeu_ps(out + i, _mm_add_ps(_mm_mul_ps(d4, _mm_loadu_ps(x + i)), _mm_mul_ps(w4, _mm_loadu_ps(w + i))));
    for (; i < n; ++i) out[i] = dry * x[i] + wet * w[i];
}

void dryShapedWetKernel(const float* x, const float* w, const float* env, float* out, int64_t n, float dry,
                        float wet) {
    const __m128 d4 = _mm_set1_ps(dry), w4 = _mm_set1_ps(wet);
    int64_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128 shaped = _mm_mul_ps(_mm_mul_ps(_mm_loadu_ps(w + i), _mm_loadu_ps(env + i)), w4);
        _mm_storeu_ps(out + i, _mm_add_ps(_mm_mul_ps(d4, _mm_loadu_ps(x + i)), shaped));
    }
    for (; i < n; ++i) out[i] = dry * x[i] + w[i] * env[i] * wet;
}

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
