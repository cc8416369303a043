#include "plugin/param_handover.h"

namespace {
// The hand-over whose change this thread is making at once inside the first-block gate: the changes
// that change makes in turn are made at once too, in their place.
thread_local const void* changingInsideGate = nullptr;
} // namespace

CParamHandOver::CParamHandOver()
    : audioThread(std::thread::id()), processing(false), applying(false), firstBlockGate(0) {
    for (int32_t w = 0; w < kWords; ++w) {
        marked[w].store(0, std::memory_order_relaxed);
        loadingMarks[w].store(0, std::memory_order_relaxed);
    }
}

void CParamHandOver::startProcessing() {
    audioThread.store(std::thread::id(), std::memory_order_release);
    firstBlockGate.store(0, std::memory_order_release);
    processing.store(true, std::memory_order_release);
}

void CParamHandOver::stopProcessing() {
    processing.store(false, std::memory_order_release);
}

bool CParamHandOver::onAudioThread() const {
    return audioThread.load(std::memory_order_acquire) == std::this_thread::get_id() &&
           processing.load(std::memory_order_acquire);
}

CParamHandOver::Route CParamHandOver::route() {
    if (onAudioThread()) return Route::kNow;
    if (changingInsideGate == this) return Route::kNow;
    if (!processing.load(std::memory_order_acquire)) return Route::kHere;
    // Before the first block a change is made at once, unless that block has begun.
    int32_t gate = firstBlockGate.load(std::memory_order_acquire);
    while (!(gate & kGateClosed))
        if (firstBlockGate.compare_exchange_weak(gate, gate + 1, std::memory_order_acquire)) {
            changingInsideGate = this;
            return Route::kHereInGate;
        }
    return Route::kAudioThread;
}

void CParamHandOver::leaveGate() {
    changingInsideGate = nullptr;
    firstBlockGate.fetch_sub(1, std::memory_order_release);
}

bool CParamHandOver::beginBlock() {
    const std::thread::id self = std::this_thread::get_id();
    if (audioThread.load(std::memory_order_relaxed) == self) return true;
    const int32_t before = firstBlockGate.fetch_or(kGateClosed, std::memory_order_seq_cst);
    if ((before & ~kGateClosed) != 0 && (firstBlockGate.load(std::memory_order_acquire) & ~kGateClosed) != 0)
        return false;
    // A thread that began applying marks before the gate closed is still at it.
    if (applying.load(std::memory_order_seq_cst)) return false;
    audioThread.store(self, std::memory_order_release);
    return true;
}

void CParamHandOver::mark(int32_t index, bool loading) {
    if (index < 0 || index >= kIndexCount) return;
    const uint64_t bit = uint64_t{1} << (index % 64);
    // The loading mark first: the consumer takes it with the index's mark or at a later take.
    if (loading)
        loadingMarks[index / 64].fetch_or(bit, std::memory_order_release);
    else
        loadingMarks[index / 64].fetch_and(~bit, std::memory_order_release);
    marked[index / 64].fetch_or(bit, std::memory_order_seq_cst);
}

bool CParamHandOver::blockHasBegun() const {
    return (firstBlockGate.load(std::memory_order_seq_cst) & kGateClosed) &&
           processing.load(std::memory_order_acquire);
}

bool CParamHandOver::anyMarked() const {
    for (int32_t w = 0; w < kWords; ++w)
        if (marked[w].load(std::memory_order_seq_cst)) return true;
    return false;
}

bool CParamHandOver::empty() const {
    for (int32_t w = 0; w < kWords; ++w)
        if (marked[w].load(std::memory_order_acquire)) return false;
    return true;
}
