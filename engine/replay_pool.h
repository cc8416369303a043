#pragma once

#include "engine/replay_slot.h"

#include <cstdint>

// kSlotCount replay slots over one shared source. Every hit takes the first idle slot. With all
// busy, the hit is not replayed.
class CReplayPool {
public:
    static constexpr int64_t kSlotCount = 50;

    void allocate(int64_t frames, int64_t channels);
    // Idle slots switch at once, playing ones queue the source.
    void setSource(const float* const* channels, int64_t channelCount, int64_t length);
    // Starts the first idle slot; false when every slot is busy (or no source is set).
    bool start(int64_t offset);
    // Replaces out with the sum of the playing slots, silence when none plays.
    void render(float* const* out, int64_t n, int64_t channels);
    // Index of the first idle slot, or -1.
    int64_t findFree() const;

    // For the owner when it reallocates the storage its sources live in: re-point every slot's
    // current and pending source from one channel table to another, or stop every slot.
    void repointSource(const float* const* from, const float* const* to, int64_t channelCount,
                       int64_t length);
    void stopAll();

    int64_t activeCount() const;
    const CReplaySlot& slot(int64_t i) const { return slots[i]; }

private:
    CReplaySlot slots[kSlotCount];
};
