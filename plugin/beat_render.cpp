/*
 * Folds a hit into one reversed beat, lays it out as a four-beat loop, and scales channels down to
 * a peak of 1.0. The functions share no state and work in buffers their caller owns. The reversed
 * beat accumulates into its buffer, whereas the loop clears its own before mixing.
 */
#include "plugin/beat_render.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// reverse[end - 1 - j] += hit[j] * 1.0f for j in [0, n): the unfaded middle of a slice, four
// samples at a time, each with the operations of the sample loop.
void addReversed(const float* hit, float* end, int64_t n) {
    const __m128 one = _mm_set1_ps(1.0f);
    int64_t j = 0;
    for (; j + 4 <= n; j += 4) {
        // The shuffle turns four samples back to front: with j = 0, hit[0] lands in end[-1] and
        // hit[3] in end[-4].
        const __m128 h = _mm_shuffle_ps(_mm_loadu_ps(hit + j), _mm_loadu_ps(hit + j), _MM_SHUFFLE(0, 1, 2, 3));
        float* at = end - 4 - j;
        _mm_storeu_ps(at, _mm_add_ps(_mm_loadu_ps(at), _mm_mul_ps(h, one)));
    }
    for (; j < n; ++j) end[-1 - j] += hit[j] * 1.0f;
}

} // namespace

void buildReverseBeat(const float* hit, int64_t length, int64_t beat, int64_t fade, float* reverse) {
    if (!hit || !reverse || length < 1 || beat < 1 || fade < 1) return;
    const float step = 1.0f / static_cast<float>(fade);
    // When length is an exact multiple of beat the last slice is empty: length 8 and beat 4 give
    // slices of 4, 4 and 0 samples.
    const int64_t lastSlice = length / beat;
    for (int64_t k = 0; k <= lastSlice; ++k) {
        const int64_t s = std::min(k * beat, length);
        const int64_t e = std::min((k + 1) * beat, length);
        const int64_t n = e - s;
        // The slice's fade-in comes first, then its unfaded middle, then its fade-out; where the
        // fades overlap, the fade-in wins.
        const int64_t fadeIn = std::min(k > 0 ? std::min(fade, length - s) : 0, n);
        const int64_t fadeOutStart = std::min(std::max(k < lastSlice ? n - fade : n, fadeIn), n);
        float in = 0.0f;
        float out = 1.0f;
        for (int64_t j = 0; j < fadeIn; ++j) {
            const float weight = in;
            in += step;
            reverse[beat - 1 - j] += hit[s + j] * weight;
        }
        addReversed(hit + s + fadeIn, reverse + beat - fadeIn, fadeOutStart - fadeIn);
        for (int64_t j = fadeOutStart; j < n; ++j) {
            // Stepping before use ends the fade on zero: a full fade of 4 weighs 0.75, 0.5, 0.25,
            // 0, against 0, 0.25, 0.5, 0.75 for the fade-in.
            out -= step;
            reverse[beat - 1 - j] += hit[s + j] * out;
        }
    }
}

int64_t renderFourBeats(const float* hit, int64_t length, int64_t beat, int64_t fade, float* out,
                        int64_t capacity) {
    if (!out || capacity < 1) return 0;
    std::memset(out, 0, sizeof(float) * static_cast<std::size_t>(capacity));
    const int64_t frames = 4 * beat;
    // A loop shorter than its fade is refused, because the fade-out would start at a negative
    // index.
    if (!hit || length < 1 || beat < 1 || fade < 1 || frames > capacity || frames < fade) return 0;

    for (int64_t copy = 0; copy < 4; ++copy) {
        const int64_t start = copy * beat;
        const int64_t n = std::min(length, capacity - start);
        for (int64_t i = 0; i < n; ++i) out[start + i] += hit[i];
    }

    const float step = 1.0f / static_cast<float>(fade);
    float weight = 1.0f;
    for (int64_t i = frames - fade; i < frames; ++i) {
        weight -= step;
        out[i] *= weight;
    }

    // Mixed in after the fade-out, so that fade leaves these samples untouched; a hit no longer
    // than one beat adds nothing here.
    const int64_t tail = std::min(length - beat, capacity);
    float g = 0.0f;
    for (int64_t i = 0; i < tail; ++i) {
        if (g < 1.0f) g += step;
        out[i] += g * hit[beat + i];
    }
    return frames;
}

void normalizeChannels(float** channels, int64_t frames, int64_t channelCount) {
    if (!channels || frames < 1) return;
    float peak = 0.0f;
    for (int64_t ch = 0; ch < channelCount; ++ch)
        if (channels[ch])
            for (int64_t i = 0; i < frames; ++i) peak = std::max(peak, std::fabs(channels[ch][i]));
    if (!(peak > 1.0f)) return;
    // One scale for all channels keeps their balance: a peak of 2.0 halves every sample.
    const float scale = 1.0f / peak;
    for (int64_t ch = 0; ch < channelCount; ++ch)
        if (channels[ch])
            for (int64_t i = 0; i < frames; ++i) channels[ch][i] *= scale;
}
