/*
 * Plays a borrowed sample table once per start, going through a private scratch buffer into the
 * output. Each render first waits out the start offset, then copies what the source still holds,
 * and finally overwrites or adds to the output. The slot goes idle inside render when the source
 * runs short, and a queued source moves up at that point. allocate() has to come before the first
 * audible render, since the scratch table is null until then.
 */
#include "engine/replay_slot.h"

#include <algorithm>
#include <cstring>

namespace {

void zero(float* p, int64_t n) {
    if (n > 0) std::memset(p, 0, sizeof(float) * static_cast<size_t>(n));
}

// dst += src; unrolled by eight so that the compiler packs it into vector adds.
void addInto(float* __restrict dst, const float* __restrict src, int64_t n) {
    // Whole groups of eight first, then the rest: n = 19 takes two groups and three single
    // samples.
    int64_t i = 0;
    for (; i + 8 <= n; i += 8)
        for (int j = 0; j < 8; ++j) dst[i + j] += src[i + j];
    for (; i < n; ++i) dst[i] += src[i];
}

} // namespace

CReplaySlot::CReplaySlot()
    : sourceChannels(nullptr), sourceChannelCount(0), sourceLength(0), pendingChannels(nullptr),
      pendingChannelCount(0), pendingLength(0), position(0), active(false), startOffset(0), writePointers(),
      scratchChannels(nullptr) {}

CReplaySlot::~CReplaySlot() {
    scratch.release();
}

void CReplaySlot::setSource(const float* const* channels, int64_t channelCount, int64_t length) {
    if (active) {
        pendingChannels = channels;
        pendingChannelCount = channelCount;
        pendingLength = length;
    } else {
        sourceChannels = channels;
        sourceChannelCount = channelCount;
        sourceLength = length;
    }
}

bool CReplaySlot::start(int64_t offset) {
    if (!sourceChannels) return false;
    active = true;
    position = 0;
    startOffset = offset;
    return true;
}

void CReplaySlot::copyBlock(int64_t channels, int64_t n) {
    if (n <= 0) return;
    for (int64_t k = 0; k < channels; ++k) {
        // A source with fewer channels than rendered plays silence on the others.
        if (k < sourceChannelCount)
            std::memcpy(scratchChannels[k], sourceChannels[k] + position,
                        sizeof(float) * static_cast<size_t>(n));
        else
            zero(scratchChannels[k], n);
    }
    // Advances once for the block, after every channel has read from the same position.
    position += n;
}

void CReplaySlot::render(float* const* out, int64_t n, int64_t channels, bool first) {
    channels = std::min(channels, kMaxChannels);
    if (startOffset > n) {
        if (first)
            for (int64_t k = 0; k < channels; ++k) zero(out[k], n);
        // The wait carries over between blocks: offset 100 with blocks of 64 leaves 36 for the
        // next call, which then starts 36 samples in.
        startOffset -= n;
        return;
    }

    float* const* destination = out;
    int64_t m = n;
    if (startOffset > 0) {
        for (int64_t k = 0; k < channels; ++k) {
            if (first) zero(out[k], startOffset);
            // Shifts the output instead of the source: with offset 10 and n = 64, writing begins
            // at sample 10 and m becomes 54.
            writePointers[k] = out[k] + startOffset;
        }
        destination = writePointers;
        m = n - startOffset;
        startOffset = 0;
    }

    const int64_t left = std::max<int64_t>(sourceLength - position, 0);
    // Strictly greater, so a source ending exactly on a block boundary stays active for one more
    // call, which finds nothing left. With 100 samples and blocks of 64, the second call has 36
    // left, goes idle and plays those 36.
    if (m > left) {
        if (first)
            for (int64_t k = 0; k < channels; ++k) zero(destination[k], m);
        active = false;
        m = left;
    }
    copyBlock(channels, m);

    // Must follow copyBlock, which still reads the old source for its last samples. The new source
    // waits for the next start().
    if (!active && pendingChannels) {
        sourceChannels = pendingChannels;
        sourceChannelCount = pendingChannelCount;
        sourceLength = pendingLength;
        pendingChannels = nullptr;
        pendingChannelCount = 0;
        pendingLength = 0;
    }

    if (m <= 0) return;
    for (int64_t k = 0; k < channels; ++k) {
        float* dst = destination[k];
        const float* src = scratchChannels[k];
        if (first)
            std::memcpy(dst, src, sizeof(float) * static_cast<size_t>(m));
        else
            addInto(dst, src, m);
    }
}

void CReplaySlot::allocate(int64_t frames, int64_t channels) {
    scratch.resize(frames, channels);
    // Fetched after the resize so that the table belongs to the resized buffer.
    scratchChannels = scratch.channels();
}

void CReplaySlot::repointSource(const float* const* from, const float* const* to, int64_t channelCount,
                                int64_t length) {
    if (sourceChannels == from) {
        sourceChannels = to;
        sourceChannelCount = channelCount;
        sourceLength = length;
        // Keeps the play position from passing the end of a shorter source.
        position = std::min(position, length);
    }
    if (pendingChannels == from) {
        pendingChannels = to;
        pendingChannelCount = channelCount;
        pendingLength = length;
    }
}

void CReplaySlot::stop() {
    active = false;
    startOffset = 0;
    position = 0;
    // With both tables gone, start() refuses until setSource is called again.
    sourceChannels = pendingChannels = nullptr;
    sourceChannelCount = pendingChannelCount = 0;
    sourceLength = pendingLength = 0;
}
