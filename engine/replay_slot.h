#pragma once

#include "engine/buffer.h"

#include <cstdint>

// One playback voice of a replayed hit. It plays a borrowed source from its start, beginning a given
// number of samples into the block, and writes or adds it into the output. A source given while the
// slot plays is queued and taken over when the current one ends, so a running replay is never cut.
class CReplaySlot {
public:
    static constexpr int64_t kMaxChannels = 20;

    CReplaySlot();
    ~CReplaySlot();
    CReplaySlot(const CReplaySlot&) = delete;
    CReplaySlot& operator=(const CReplaySlot&) = delete;

    // Becomes the source at once while idle, else the pending source (replacing an earlier one).
    void setSource(const float* const* channels, int64_t channelCount, int64_t length);
    // Starts playing from the source's beginning, offset samples into the next rendered block.
    // Refused (false) without a source.
    bool start(int64_t offset);
    bool isActive() const { return active; }
    // Copies n source samples per channel, from the play position on, into the scratch.
    void copyBlock(int64_t channels, int64_t n);
    // Renders n frames into out; the first slot of a block writes every sample (zeros where it has
    // nothing), later ones add where they play.
    void render(float* const* out, int64_t n, int64_t channels, bool first);
    // Sizes the scratch for the longest block; rendering allocates nothing afterwards.
    void allocate(int64_t frames, int64_t channels);

    // The owner's storage moved: a current or pending source whose channel table is `from` (compared,
    // never read) becomes `to`. A playing slot keeps its place, limited to the new length.
    void repointSource(const float* const* from, const float* const* to, int64_t channelCount,
                       int64_t length);
    // Stops playing and forgets the current and the pending source.
    void stop();

    const float* const* currentSource() const { return sourceChannels; }
    const float* const* pendingSource() const { return pendingChannels; }
    int64_t playPosition() const { return position; }

private:
    const float* const* sourceChannels;
    int64_t sourceChannelCount;
    int64_t sourceLength;
    const float* const* pendingChannels;
    int64_t pendingChannelCount;
    int64_t pendingLength;
    int64_t position;
    bool active;
    int64_t startOffset;
    float* writePointers[kMaxChannels];
    CBuffer scratch;
    float** scratchChannels;
};
