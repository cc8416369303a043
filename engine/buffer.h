#pragma once

#include <cstdint>

// Multichannel block of float samples. Storage only ever grows: asking for the same or a smaller
// size costs nothing, so audio code may call resize freely. Users read and write the sample arrays
// directly through the channel table.
//
// There is deliberately no virtual destructor: derived buffers are destroyed through their own type.
class CBuffer {
public:
    CBuffer();
    ~CBuffer();

    CBuffer(const CBuffer&) = delete;
    CBuffer& operator=(const CBuffer&) = delete;

    // Grows the storage when needed; growing drops the old contents and leaves the new samples
    // undefined. The channel count never shrinks. When new storage cannot be had, std::bad_alloc
    // leaves the buffer empty.
    virtual void resize(int64_t newFrames, int64_t newChannels);
    // Frees all storage; the buffer is then empty as after construction.
    virtual void release();

    // resize(frames, channels), then copies frames samples of each of the first channels sources.
    void copyFrom(float* const* source, int64_t count, int64_t sourceChannels);
    // Writes count samples into one channel seen as a ring of frames samples, starting at position.
    void writeRing(const float* source, int64_t count, int64_t position, int64_t channel);
    // Zeroes the first frames samples of every channel.
    void clear();

    // The channel table: one array per channel, each holding frameCapacity samples; null when
    // empty. Users write the samples through it.
    float** channels() const { return channelTable; }
    // The first entry of the table, for mono users; null when empty.
    float* firstChannel() const { return firstEntry; }
    // Entries in the table.
    int64_t channelCount() const { return tableSize; }
    // The current length of every channel.
    int64_t frameCount() const { return length; }
    // The allocated length of every channel.
    int64_t frameCapacity() const { return allocatedFrames; }

private:
    float** channelTable;
    float* firstEntry;
    int64_t tableSize;
    int64_t length;
    int64_t allocatedFrames;
};
