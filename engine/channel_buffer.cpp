#include "engine/channel_buffer.h"

CChannelBuffer::CChannelBuffer()
    : frames(0), frameCapacity(0), channels(0), channelCapacity(0), data(nullptr) {}

CChannelBuffer::~CChannelBuffer() {
    release();
}

int64_t CChannelBuffer::resize(int64_t newFrames, int64_t newChannels) {
    if (frameCapacity >= newFrames && channelCapacity >= newChannels) {
        frames = newFrames;
        channels = newChannels;
        return channels;
    }
    release();
    data = new float*[newChannels];
    for (int64_t c = 0; c < newChannels; ++c) data[c] = new float[newFrames]();
    frameCapacity = frames = newFrames;
    channelCapacity = channels = newChannels;
    return channels;
}

void CChannelBuffer::release() {
    if (data) {
        for (int64_t c = 0; c < channelCapacity; ++c) delete[] data[c];
        delete[] data;
    }
    data = nullptr;
    // Without storage nothing may be reused by the next resize.
    frames = frameCapacity = 0;
    channels = channelCapacity = 0;
}
