#pragma once

// The hand-over of parameter changes from the host's and the editor's threads to the audio thread.
// Any number of threads push; only the audio thread pops. Nothing here allocates, locks or waits:
// a push claims a slot with one compare-and-swap, a pop reads one slot. When the ring is full the
// change is not lost: its value is kept as the latest one of its index and the index is marked, so
// that the audio thread applies it after the ring (the latest value per index wins).

#include "plugin/param_table.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

class CParamQueue {
public:
    // The parameters, the messages and kFinishFreezeIndex.
    static constexpr int32_t kIndexCount = kNumQueueIndices;
    static constexpr std::size_t kCapacity = 1024;

    // The serial of a change that lost its place in the ring (it counts as the newest).
    static constexpr uint64_t kNewest = ~uint64_t{0};

    struct Change {
        int32_t index;
        float value;
        bool loading;    // made while a program or chunk was loading
        bool shown;      // the editor was told of it, and of what it changes in turn, when it was made
        uint64_t serial; // the caller's count of the change, in the order the changes were made
    };

    CParamQueue();
    CParamQueue(const CParamQueue&) = delete;
    CParamQueue& operator=(const CParamQueue&) = delete;

    // Any thread. An index outside 0 to kIndexCount - 1 is dropped.
    void push(int32_t index, float value, bool loading, bool shown = false, uint64_t serial = kNewest);

    // The consumer only: hands the changes that were queued when it began to apply (a callable
    // taking a Change), the ring in the order the pushes claimed their slots, then the latest value
    // of every index that did not fit. Changes queued meanwhile wait for the next drain, so that
    // threads that push without pause cannot keep the consumer here: one drain applies at most
    // kCapacity + kIndexCount changes.
    template <typename Apply> void drain(Apply&& apply) {
        const std::size_t end = enqueuePos.load(std::memory_order_acquire);
        uint64_t overflow[kMaskWords];
        for (std::size_t w = 0; w < kMaskWords; ++w)
            overflow[w] = overflowMask[w].exchange(0, std::memory_order_acquire);
        Change change;
        while (dequeuePos.load(std::memory_order_relaxed) != end && pop(change)) apply(change);
        for (std::size_t w = 0; w < kMaskWords; ++w)
            for (uint64_t bits = overflow[w]; bits; bits &= bits - 1) {
                const int32_t index =
                    static_cast<int32_t>(w * 64 + static_cast<std::size_t>(__builtin_ctzll(bits)));
                apply(Change{index, latest[index].load(std::memory_order_relaxed),
                             latestLoading[index].load(std::memory_order_relaxed), false, kNewest});
            }
    }

    // True when nothing waits (the consumer's view).
    bool empty() const;

private:
    static constexpr std::size_t kMaskWords = (kIndexCount + 63) / 64;
    struct Cell {
        std::atomic<std::size_t> sequence;
        Change change;
    };

    bool pop(Change& change);

    Cell cells[kCapacity];
    alignas(64) std::atomic<std::size_t> enqueuePos;
    alignas(64) std::atomic<std::size_t> dequeuePos;
    std::atomic<float> latest[kIndexCount];
    std::atomic<bool> latestLoading[kIndexCount];
    std::atomic<uint64_t> overflowMask[kMaskWords];
};
