/*
 * Holds one array per channel behind a pointer table, and reallocates everything only when a
 * request exceeds the frames or the channels it has room for.
 */
#include "engine/channel_buffer.h"

CChannelBuffer::CChannelBuffer()
    : length(0), allocatedFrames(0), tableSize(0), allocatedChannels(0), table(nullptr) {}

CChannelBuffer::~CChannelBuffer() {
    release();
}

int64_t CChannelBuffer::resize(int64_t newFrames, int64_t newChannels) {
    // Reuse keeps the old samples without zeroing them. Otherwise the capacity becomes exactly the
    // request: from 512 frames by 2 channels, asking for 256 by 4 leaves room for 256 frames.
    if (allocatedFrames >= newFrames && allocatedChannels >= newChannels) {
        length = newFrames;
        tableSize = newChannels;
        return tableSize;
    }
    release();
    table = new float*[newChannels];
    for (int64_t c = 0; c < newChannels; ++c) table[c] = new float[newFrames]();
    allocatedFrames = length = newFrames;
    allocatedChannels = tableSize = newChannels;
    return tableSize;
}

void CChannelBuffer::release() {
    if (table) {
        for (int64_t c = 0; c < allocatedChannels; ++c) delete[] table[c];
        delete[] table;
    }
    table = nullptr;
    // Without storage nothing may be reused by the next resize.
    length = allocatedFrames = 0;
    tableSize = allocatedChannels = 0;
}
