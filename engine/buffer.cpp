#include "engine/buffer.h"

#include <algorithm>
#include <cstring>

CBuffer::CBuffer() : channels(nullptr), channel0(nullptr), channelCount(0), frames(0), capacity(0) {}

CBuffer::~CBuffer() {
    CBuffer::release();
}

void CBuffer::resize(int64_t newFrames, int64_t newChannels) {
    if (capacity >= newFrames && channelCount >= newChannels) {
        frames = newFrames;
        return;
    }
    release();
    // All or nothing: when the storage cannot be had (std::bad_alloc), the buffer stays empty.
    float** table = new float*[newChannels]();
    try {
        for (int64_t c = 0; c < newChannels; ++c) table[c] = new float[newFrames];
    } catch (...) {
        for (int64_t c = 0; c < newChannels; ++c) delete[] table[c];
        delete[] table;
        throw;
    }
    channels = table;
    channelCount = newChannels;
    capacity = newFrames;
    channel0 = newChannels > 0 ? channels[0] : nullptr;
    frames = newFrames;
}

void CBuffer::release() {
    if (channels) {
        for (int64_t c = 0; c < channelCount; ++c) delete[] channels[c];
        delete[] channels;
    }
    channels = nullptr;
    channel0 = nullptr;
    channelCount = 0;
    frames = 0;
    capacity = 0;
}

void CBuffer::copyFrom(float* const* source, int64_t count, int64_t sourceChannels) {
    resize(count, sourceChannels);
    for (int64_t c = 0; c < sourceChannels; ++c)
        std::memcpy(channels[c], source[c], sizeof(float) * static_cast<size_t>(count));
}

void CBuffer::writeRing(const float* source, int64_t count, int64_t position, int64_t channel) {
    // A negative position or count, or a channel that does not exist, writes nothing.
    if (count < 0 || position < 0 || frames < count || position >= frames) return;
    if (channel < 0 || channel >= channelCount || !channels) return;
    float* ring = channels[channel];
    const int64_t first = std::min(frames - position, count);
    std::memcpy(ring + position, source, sizeof(float) * static_cast<size_t>(first));
    if (count > first) std::memcpy(ring, source + first, sizeof(float) * static_cast<size_t>(count - first));
}

void CBuffer::clear() {
    for (int64_t c = 0; c < channelCount; ++c) std::fill(channels[c], channels[c] + frames, 0.0f);
}
