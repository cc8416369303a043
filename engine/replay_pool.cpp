/*
 * Spreads overlapping replays over a fixed set of slots. A new source goes to all of them, start()
 * gives a hit to the lowest idle one, and render() mixes the active ones in index order. A slot
 * turns idle inside its own render call or through stopAll().
 */
#include "engine/replay_pool.h"

#include <cstring>

void CReplayPool::allocate(int64_t frames, int64_t channels) {
    for (CReplaySlot& slot : slots) slot.allocate(frames, channels);
}

void CReplayPool::setSource(const float* const* channels, int64_t channelCount, int64_t length) {
    for (CReplaySlot& slot : slots) slot.setSource(channels, channelCount, length);
}

bool CReplayPool::start(int64_t offset) {
    const int64_t index = findFree();
    // The index is tested first, so -1 never reaches the array.
    return index >= 0 && slots[index].start(offset);
}

void CReplayPool::render(float* const* out, int64_t n, int64_t channels) {
    bool first = true;
    for (CReplaySlot& slot : slots) {
        if (!slot.isActive()) continue;
        slot.render(out, n, channels, first);
        // Cleared even when that slot is still waiting out its offset, because it has then zeroed
        // the block.
        first = false;
    }
    if (first && n > 0)
        for (int64_t k = 0; k < channels; ++k) std::memset(out[k], 0, sizeof(float) * static_cast<size_t>(n));
}

int64_t CReplayPool::findFree() const {
    for (int64_t i = 0; i < kSlotCount; ++i)
        if (!slots[i].isActive()) return i;
    return -1;
}

void CReplayPool::repointSource(const float* const* from, const float* const* to, int64_t channelCount,
                                int64_t length) {
    for (CReplaySlot& slot : slots) slot.repointSource(from, to, channelCount, length);
}

void CReplayPool::stopAll() {
    for (CReplaySlot& slot : slots) slot.stop();
}

int64_t CReplayPool::activeCount() const {
    int64_t n = 0;
    for (const CReplaySlot& slot : slots) n += slot.isActive() ? 1 : 0;
    return n;
}
