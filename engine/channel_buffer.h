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

    int64_t frames;
    int64_t frameCapacity;
    int64_t channels;
    int64_t channelCapacity;
    float** data;
};
