#include "plugin/beat_render.h"

#include <algorithm>
#include <cmath>
#include <cstring>

void buildReverseBeat(const float* hit, int64_t length, int64_t beat, int64_t fade, float* reverse) {
    if (!hit || !reverse || length < 1 || beat < 1 || fade < 1) return;
    const float step = 1.0f / static_cast<float>(fade);
    const int64_t lastSlice = length / beat;
    for (int64_t k = 0; k <= lastSlice; ++k) {
        const int64_t s = std::min(k * beat, length);
        const int64_t e = std::min((k + 1) * beat, length);
        const int64_t n = e - s;
        const int64_t fadeIn = k > 0 ? std::min(fade, length - s) : 0;
        const int64_t fadeOutStart = k < lastSlice ? n - fade : n;
        float in = 0.0f;
        float out = 1.0f;
        for (int64_t j = 0; j < n; ++j) {
            float weight = 1.0f;
            if (j < fadeIn) {
                weight = in;
                in += step;
            } else if (j >= fadeOutStart) {
                out -= step;
                weight = out;
            }
            reverse[beat - 1 - j] += hit[s + j] * weight;
        }
    }
}

int64_t renderFourBeats(const float* hit, int64_t length, int64_t beat, int64_t fade, float* out,
                        int64_t capacity) {
    if (!out || capacity < 1) return 0;
    std::memset(out, 0, sizeof(float) * static_cast<std::size_t>(capacity));
    const int64_t frames = 4 * beat;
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
    const float scale = 1.0f / peak;
    for (int64_t ch = 0; ch < channelCount; ++ch)
        if (channels[ch])
            for (int64_t i = 0; i < frames; ++i) channels[ch][i] *= scale;
}
