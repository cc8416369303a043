/*
 * Passes parameter changes through a ring whose cells carry their own sequence numbers, so neither
 * side reads the other's position. A push records the value per index, then tries for a cell and
 * otherwise marks the index in a mask. The consumer goes by the sequence, since a claimed cell may
 * still be unwritten.
 */
#include "plugin/param_queue.h"

// Masking a position with kCapacity - 1 stands for the modulo only under this condition.
static_assert((CParamQueue::kCapacity & (CParamQueue::kCapacity - 1)) == 0,
              "the ring's size is a power of two");

CParamQueue::CParamQueue() : enqueuePos(0), dequeuePos(0) {
    for (std::size_t i = 0; i < kCapacity; ++i) {
        cells[i].sequence.store(i, std::memory_order_relaxed);
        cells[i].change = Change{0, 0.0f, false, false, kNewest};
    }
    for (int32_t i = 0; i < kIndexCount; ++i) {
        latest[i].store(0.0f, std::memory_order_relaxed);
        latestLoading[i].store(false, std::memory_order_relaxed);
    }
    for (std::atomic<uint64_t>& w : overflowMask) w.store(0, std::memory_order_relaxed);
}

void CParamQueue::push(int32_t index, float value, bool loading, bool shown, uint64_t serial) {
    if (index < 0 || index >= kIndexCount) return;
    // Stored before the mask's release, so a drain that takes the mark reads a value at least this
    // new.
    latest[index].store(value, std::memory_order_relaxed);
    latestLoading[index].store(loading, std::memory_order_relaxed);

    // A bounded ring of sequenced cells: a cell is free for position p when its sequence is p, and
    // holds the change of position p once its sequence is p + 1.
    std::size_t pos = enqueuePos.load(std::memory_order_relaxed);
    for (;;) {
        Cell& cell = cells[pos & (kCapacity - 1)];
        const std::size_t sequence = cell.sequence.load(std::memory_order_acquire);
        // With cell 0 unread, position 1024 meets sequence 1 and gives -1023, which means full;
        // once popped, the sequence is 1024 and gives 0.
        const std::ptrdiff_t diff = static_cast<std::ptrdiff_t>(sequence) - static_cast<std::ptrdiff_t>(pos);
        if (diff == 0) {
            // A failed exchange reloads pos, so the loop retries with the current position.
            if (enqueuePos.compare_exchange_weak(pos, pos + 1, std::memory_order_relaxed)) {
                cell.change = Change{index, value, loading, shown, serial};
                cell.sequence.store(pos + 1, std::memory_order_release);
                return;
            }
        } else if (diff < 0) {
            // Full: the latest value of the index is applied after the ring.
            overflowMask[static_cast<std::size_t>(index) / 64].fetch_or(uint64_t{1} << (index % 64),
                                                                        std::memory_order_release);
            // The shown flag and serial are dropped here; drain substitutes false and kNewest.
            return;
        } else {
            pos = enqueuePos.load(std::memory_order_relaxed);
        }
    }
}

bool CParamQueue::pop(Change& change) {
    const std::size_t pos = dequeuePos.load(std::memory_order_relaxed);
    Cell& cell = cells[pos & (kCapacity - 1)];
    const std::size_t sequence = cell.sequence.load(std::memory_order_acquire);
    if (sequence != pos + 1) return false; // empty, or the next change is still being written
    change = cell.change;
    dequeuePos.store(pos + 1, std::memory_order_relaxed);
    // Must follow the copy, as it frees the cell for the next lap: position 5 leaves sequence
    // 1029.
    cell.sequence.store(pos + kCapacity, std::memory_order_release);
    return true;
}

bool CParamQueue::empty() const {
    const std::size_t pos = dequeuePos.load(std::memory_order_relaxed);
    // A change claimed but not yet published does not count as waiting.
    if (cells[pos & (kCapacity - 1)].sequence.load(std::memory_order_acquire) == pos + 1) return false;
    for (const std::atomic<uint64_t>& w : overflowMask)
        if (w.load(std::memory_order_acquire)) return false;
    return true;
}
