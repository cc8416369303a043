#pragma once

// The hand-over of parameter values and engine messages from other threads to the editor.
// The host's threads and the audio thread only store: one slot per index and a dirty bit,
// lock-free and without allocation. The user-interface thread takes the set bits in its idle
// handling and applies the latest value of each. kReplay and kReverseReplay also keep which of the
// two arrived last, since the display follows the last one.

#include "plugin/param_table.h"

#include <atomic>
#include <cstdint>
#include <thread>

class CPendingParameters {
public:
    static constexpr int32_t kCount = kNumEditorIndices; // the parameters and messages up to kMsgBeatRatio
    static constexpr int32_t kReplay = ::kReplay;
    static constexpr int32_t kReverseReplay = ::kReverseReplay;

    struct Item {
        int32_t index;
        float value;
    };

    CPendingParameters();

    // Any thread. Indices outside 0 to kCount - 1 are ignored.
    void store(int32_t index, float value);
    // Drops a stored value that has not been applied yet.
    void forget(int32_t index);
    void clear();
    bool isPending(int32_t index) const;

    // Takes every stored index: in index order, but kReplay and kReverseReplay in their order of arrival.
    // Writes at most kCount items and answers their number.
    int32_t take(Item (&out)[kCount]);

    // The thread that applies the values (the editor's user-interface thread).
    void setOwnerThread(std::thread::id id) { owner.store(id, std::memory_order_release); }
    bool onOwnerThread() const { return owner.load(std::memory_order_acquire) == std::this_thread::get_id(); }

private:
    static constexpr int32_t kWords = (kCount + 63) / 64;

    std::atomic<float> slots[kCount];
    std::atomic<uint64_t> dirty[kWords];
    std::atomic<int32_t> lastReplayIndex;
    std::atomic<std::thread::id> owner;

    static_assert(std::atomic<float>::is_always_lock_free, "slots must be lock-free");
    static_assert(std::atomic<uint64_t>::is_always_lock_free, "the dirty mask must be lock-free");
    static_assert(std::atomic<int32_t>::is_always_lock_free, "the arrival order must be lock-free");
    static_assert(std::atomic<std::thread::id>::is_always_lock_free, "the owner must be lock-free");
};
