#pragma once

// The hand-over of parameter changes from the host's and the editor's threads to the audio thread
// (docs/architecture.md, "Threads"). It knows which thread runs the blocks, keeps the first-block
// gate, and carries which indices changed: the audio thread applies each marked index's latest
// stored value once at the start of its next block. Nothing here allocates, locks or waits, and a
// block's work is bounded by the number of indices, whatever the number of calls.

#include "plugin/param_table.h"

#include <atomic>
#include <cstdint>
#include <thread>

class CParamHandOver {
public:
    // The parameters and the messages the audio thread answers, then the host's setup (a new
    // sample rate, block size or channel count), marked while no block runs and applied in turn
    // with the others by a thread outside the blocks, never by the audio thread.
    static constexpr int32_t kHostSetup = kNumQueueIndices;
    static constexpr int32_t kIndexCount = kNumQueueIndices + 1;

    // Where a change made now on the calling thread is made.
    enum class Route {
        kNow,         // on this thread, at once (the audio thread itself, or a change made by one)
        kHere,        // not processing: marked, then applied by one thread at a time (applyHere)
        kHereInGate,  // as kHere, before the first block; leaveGate() once it is applied
        kAudioThread  // marked for the audio thread's next block
    };

    CParamHandOver();
    CParamHandOver(const CParamHandOver&) = delete;
    CParamHandOver& operator=(const CParamHandOver&) = delete;

    // Host threads, with no block running: resume starts processing (the audio thread is known
    // again at its first block), suspend stops it.
    void startProcessing();
    void stopProcessing();
    bool isProcessing() const { return processing.load(std::memory_order_acquire); }
    // True on the thread that runs the blocks, once its first block made it known, while processing.
    bool onAudioThread() const;

    Route route();
    void leaveGate();

    // The audio thread at the start of each block: false while a change is still being made inside
    // the first-block gate, or a thread is still applying marks it began to apply before the block
    // (the block then renders silence instead of waiting).
    bool beginBlock();

    // Any thread: index changed; loading tells that a program or chunk load made the change.
    void mark(int32_t index, bool loading);

    // The consumer (the audio thread, or a host thread with no block running): hands every index
    // marked before the call to apply(index, loading), in increasing order.
    template <typename Apply> void take(Apply&& apply) {
        for (int32_t w = 0; w < kWords; ++w) {
            uint64_t bits = marked[w].exchange(0, std::memory_order_acq_rel);
            const uint64_t load = bits ? loadingMarks[w].fetch_and(~bits, std::memory_order_acq_rel) & bits : 0;
            for (; bits; bits &= bits - 1) {
                const int bit = __builtin_ctzll(bits);
                apply(w * 64 + bit, ((load >> bit) & 1) != 0);
            }
        }
    }
    bool empty() const;

    // While no block takes the marks (before the first block, not processing), the threads that
    // mark apply them themselves, one at a time: a thread that finds another applying leaves its
    // marks to that one, which looks for new marks once it is done. Once the first block has begun
    // the marks are its own. Nothing waits.
    template <typename ApplyMarked> void applyHere(ApplyMarked&& applyMarked) {
        while (anyMarked()) {
            if (applying.exchange(true, std::memory_order_seq_cst)) return;
            if (blockHasBegun()) {
                applying.store(false, std::memory_order_seq_cst);
                return;
            }
            applyMarked();
            applying.store(false, std::memory_order_seq_cst);
        }
    }

private:
    static constexpr int32_t kWords = (kIndexCount + 63) / 64;
    // Seen after a release of `applying` (both sequentially consistent, like the marks).
    bool anyMarked() const;
    // The first block after resume has closed the gate. Against beginBlock: each side sets its own
    // flag (the closed gate, `applying`) and then reads the other's, all sequentially consistent,
    // so a block and an applying thread never both go on.
    bool blockHasBegun() const;
    static constexpr int32_t kGateClosed = 1 << 30;

    std::atomic<uint64_t> marked[kWords];
    std::atomic<uint64_t> loadingMarks[kWords];
    std::atomic<std::thread::id> audioThread;
    std::atomic<bool> processing;
    std::atomic<bool> applying;
    // Until the first block after resume the audio thread is not known: other threads still make
    // their changes at once, each counted in the gate while it does. The first block closes it.
    std::atomic<int32_t> firstBlockGate;
};
