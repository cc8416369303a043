/*
 * Carries values between threads with one dirty bit per index. A store writes its slot first and
 * then sets the bit with release order; take swaps the bit words for zero with acquire order
 * before it reads the slots, so a set bit comes with the value stored before it or a newer one.
 * Several stores between two takes come out as one item.
 */
#include "editor/gui/pending_parameters.h"

// The default thread id belongs to no running thread, so onOwnerThread answers false until
// setOwnerThread has been called.
CPendingParameters::CPendingParameters() : lastReplayIndex(kReverseReplay), owner(std::thread::id()) {
    for (auto& s : slots) s.store(0.0f, std::memory_order_relaxed);
    for (auto& w : dirty) w.store(0, std::memory_order_relaxed);
}

void CPendingParameters::store(int32_t index, float value) {
    if (index < 0 || index >= kCount) return;
    slots[index].store(value, std::memory_order_relaxed);
    if (index == kReplay || index == kReverseReplay) lastReplayIndex.store(index, std::memory_order_relaxed);
    dirty[index / 64].fetch_or(uint64_t{1} << (index % 64), std::memory_order_release);
}

void CPendingParameters::forget(int32_t index) {
    if (index < 0 || index >= kCount) return;
    dirty[index / 64].fetch_and(~(uint64_t{1} << (index % 64)), std::memory_order_acq_rel);
}

void CPendingParameters::clear() {
    for (auto& w : dirty) w.store(0, std::memory_order_release);
}

bool CPendingParameters::isPending(int32_t index) const {
    if (index < 0 || index >= kCount) return false;
    return (dirty[index / 64].load(std::memory_order_acquire) >> (index % 64)) & 1u;
}

int32_t CPendingParameters::take(Item (&out)[kCount]) {
    uint64_t taken[kWords];
    // A store that lands after this swap sets its bit again, so the next take delivers it even if
    // its value already goes out now.
    for (int32_t w = 0; w < kWords; ++w) taken[w] = dirty[w].exchange(0, std::memory_order_acquire);
    auto isSet = [&](int32_t i) { return (taken[i / 64] >> (i % 64)) & 1u; };
    const bool bothReplays = isSet(kReplay) && isSet(kReverseReplay);
    const int32_t lastReplay = lastReplayIndex.load(std::memory_order_relaxed);

    int32_t n = 0;
    for (int32_t i = 0; i < kCount; ++i) {
        if (!isSet(i)) continue;
        if (bothReplays && (i == kReplay || i == kReverseReplay)) {
            if (i == kReverseReplay) continue; // placed with kReplay, in arrival order
            // If kReplay arrived last, kReverseReplay goes out first and kReplay second, so the
            // last arrival is applied last.
            const int32_t first = lastReplay == kReplay ? kReverseReplay : kReplay;
            const int32_t second = first == kReplay ? kReverseReplay : kReplay;
            out[n++] = Item{first, slots[first].load(std::memory_order_relaxed)};
            out[n++] = Item{second, slots[second].load(std::memory_order_relaxed)};
            continue;
        }
        out[n++] = Item{i, slots[i].load(std::memory_order_relaxed)};
    }
    return n;
}
