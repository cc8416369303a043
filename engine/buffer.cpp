/*
 * Owns one sample array per channel and reuses the storage while a requested size fits. length is
 * the part in use, which may be shorter than allocatedFrames, and it is also where writeRing
 * wraps.
 */
#include "engine/buffer.h"

#include <algorithm>
#include <cstring>

CBuffer::CBuffer()
    : channelTable(nullptr), firstEntry(nullptr), tableSize(0), length(0), allocatedFrames(0) {}

CBuffer::~CBuffer() {
    CBuffer::release();
}

// A request that fits keeps the samples and any surplus channels; a larger one discards the old
// contents and leaves the new samples uninitialised.
void CBuffer::resize(int64_t newFrames, int64_t newChannels) {
    if (allocatedFrames >= newFrames && tableSize >= newChannels) {
        length = newFrames;
        return;
    }
    release();
    // All or nothing: when the storage cannot be had (std::bad_alloc), the buffer stays empty.
    float** table = new float*[newChannels]();
    try {
        for (int64_t c = 0; c < newChannels; ++c) table[c] = new float[newFrames];
    } catch (...) {
        // The table starts out all null, so deleting channels that were not reached does nothing.
        for (int64_t c = 0; c < newChannels; ++c) delete[] table[c];
        delete[] table;
        throw;
    }
    channelTable = table;
    tableSize = newChannels;
    allocatedFrames = newFrames;
    firstEntry = newChannels > 0 ? channelTable[0] : nullptr;
    length = newFrames;
}

void CBuffer::release() {
    if (channelTable) {
        for (int64_t c = 0; c < tableSize; ++c) delete[] channelTable[c];
        delete[] channelTable;
    }
    channelTable = nullptr;
    firstEntry = nullptr;
    tableSize = 0;
    length = 0;
    allocatedFrames = 0;
}

// The source must not be this buffer's own channels, since resize may free them.
void CBuffer::copyFrom(float* const* source, int64_t count, int64_t sourceChannels) {
    resize(count, sourceChannels);
    for (int64_t c = 0; c < sourceChannels; ++c)
        std::memcpy(channelTable[c], source[c], sizeof(float) * static_cast<size_t>(count));
}

void CBuffer::writeRing(const float* source, int64_t count, int64_t position, int64_t channel) {
    // A negative position or count, or a channel that does not exist, writes nothing.
    if (count < 0 || position < 0 || length < count || position >= length) return;
    if (channel < 0 || channel >= tableSize || !channelTable) return;
    float* ring = channelTable[channel];
    // With length 8, position 6 and count 5, two samples go to the end and three to the start. As
    // count is at most length, one wrap is enough.
    const int64_t first = std::min(length - position, count);
    std::memcpy(ring + position, source, sizeof(float) * static_cast<size_t>(first));
    if (count > first) std::memcpy(ring, source + first, sizeof(float) * static_cast<size_t>(count - first));
}

void CBuffer::clear() {
    for (int64_t c = 0; c < tableSize; ++c) std::fill(channelTable[c], channelTable[c] + length, 0.0f);
}
