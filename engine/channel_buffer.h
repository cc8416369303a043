#pragma once

#include <cstdint>

// Plain zero-filled multichannel storage without virtual operations. Kept on purpose: the plug-in
// uses CBuffer.
class CChannelBuffer {
public:
    CChannelBuffer();
    ~CChannelBuffer();

    CChannelBuffer(const CChannelBuffer&) = delete;
    CChannelBuffer& operator=(const CChannelBuffer&) = delete;

    // Returns the channel count after resizing.
    int64_t resize(int64_t newFrames, int64_t newChannels);
    void release();

    // The channel table (null when empty); users write the samples through it.
    float** channels() const { return table; }
    int64_t frameCount() const { return length; }
    int64_t frameCapacity() const { return allocatedFrames; }
    int64_t channelCount() const { return tableSize; }
    int64_t channelCapacity() const { return allocatedChannels; }

private:
    int64_t length;
    int64_t allocatedFrames;
    int64_t tableSize;
    int64_t allocatedChannels;
    float** table;
};
