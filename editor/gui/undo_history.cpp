/*
 * Collects running edits in pending and moves them into a ring of steps once none is open. While
 * canUndo is set, current is the step that undo applies and the one after it is the step for redo;
 * once everything is undone, current stays on the oldest step, which redo then applies. Both read
 * a step entry by entry with rising positions, and the first or last read moves current, so a step
 * must be read in full.
 */
#include "editor/gui/undo_history.h"

namespace {
constexpr int64_t kQuickEditMs = 99;
constexpr int64_t kQuickRepeatMs = 499;
} // namespace

void CUndoHistory::reset() {
    newest = current = oldest = -1;
    canUndo = canRedo = false;
    beginTime = 0;
    lastEndTime = 0;
    hasEnded = false;
    for (Entry& e : pending) e = Entry{};
    pendingCount = 0;
    // Entries are read only below their step's count, so zero counts empty the ring.
    for (Step& s : steps) s.count = 0;
    locked = false;
}

int64_t CUndoHistory::entryCount(bool nextStep) const {
    if (current < 0) return 0;
    // With two steps recorded and one undone, redo applies next(current); with both undone, it
    // applies current itself.
    const int64_t index = nextStep && canUndo ? next(current) : current;
    return steps[index].count;
}

bool CUndoHistory::addToStep(Step& step, int64_t parameter, float value) {
    if (step.count >= kEntriesPerStep) return false;
    for (int64_t i = 0; i < step.count; ++i)
        if (step.entries[i].parameter == parameter) return false;
    step.entries[step.count++] = Entry{parameter, value, value, true};
    return true;
}

void CUndoHistory::beginEdit(int64_t parameter, int64_t time, float oldValue) {
    if (locked) return;
    beginTime = time;
    if (pendingCount >= kEntriesPerStep) return;
    for (int64_t i = 0; i < pendingCount; ++i)
        if (pending[i].parameter == parameter) return;
    pending[pendingCount++] = Entry{parameter, oldValue, oldValue, true};
}

void CUndoHistory::updatePending(int64_t parameter, float value) {
    if (locked) return;
    for (int64_t i = 0; i < pendingCount; ++i) {
        if (pending[i].parameter == parameter) {
            pending[i].newValue = value;
            return;
        }
    }
}

bool CUndoHistory::stepHolds(int64_t index, int64_t parameter) const {
    const Step& step = steps[index];
    for (int64_t i = 0; i < step.count; ++i)
        if (step.entries[i].parameter == parameter) return true;
    return false;
}

void CUndoHistory::endEdit(int64_t parameter, int64_t time) {
    // A second end of a gesture (buttons send two) finds nothing pending and changes nothing.
    if (locked || pendingCount == 0) return;

    const int64_t sinceBegin = time - beginTime;
    const int64_t sinceEnd = time - lastEndTime;
    // After an end at 1000, a gesture from 1300 to 1350 is quick (50 ms long, 350 ms after that
    // end); one from 1500 to 1550 is not (550 ms after it).
    const bool quick = sinceBegin >= 0 && sinceBegin <= kQuickEditMs && pendingCount == 1 &&
                       pending[0].parameter == parameter && hasEnded && sinceEnd >= 0 &&
                       sinceEnd <= kQuickRepeatMs;
    // A quick repeat merges only into the step in effect that holds the same parameter;
    // otherwise it is recorded as a step of its own.
    const bool merge = quick && newest >= 0 && current == newest && canUndo && stepHolds(newest, parameter);

    int64_t stillOpen = 0;
    for (int64_t i = 0; i < pendingCount; ++i) {
        if (pending[i].parameter == parameter)
            pending[i].open = false;
        else if (pending[i].open)
            ++stillOpen;
    }
    lastEndTime = time;
    hasEnded = true;

    if (merge) {
        Step& step = steps[newest];
        for (int64_t i = 0; i < step.count; ++i) {
            if (step.entries[i].parameter == parameter) {
                // The entry keeps its old value from before the first edit of the run, so one undo
                // takes back the whole run.
                step.entries[i].newValue = pending[0].newValue;
                break;
            }
        }
        pendingCount = 0;
        return;
    }
    // With A and B open, the end of A stops here and the end of B commits both as one step.
    if (stillOpen > 0) return;
    commit();
}

void CUndoHistory::commit() {
    if (newest < 0) {
        newest = current = oldest = 0;
    } else if (!canUndo) {
        // Everything was undone: the new step replaces the undone oldest one.
        newest = oldest = current;
    } else {
        // Moving newest back to the new step drops the steps that could still be redone. In a full
        // ring the new step overwrites the oldest: after index 255 comes 0, and oldest moves from
        // 0 to 1.
        current = next(current);
        newest = current;
        if (current == oldest) oldest = next(oldest);
    }
    Step& step = steps[current];
    for (int64_t i = 0; i < pendingCount; ++i) {
        step.entries[i] = pending[i];
        step.entries[i].open = false;
    }
    step.count = pendingCount;
    canUndo = true;
    canRedo = false;
    pendingCount = 0;
}

bool CUndoHistory::readPrevious(int64_t& position, float& value) {
    const int64_t i = position;
    position = -1;
    value = -1.0f;
    if (current < 0) return false;
    const Step& step = steps[current];
    if (i >= 0 && i < step.count) {
        value = step.entries[i].oldValue;
        position = step.entries[i].parameter;
    }
    // The move waits for the last entry, because the earlier ones are read from the same step.
    if (i == step.count - 1) {
        canRedo = true;
        if (current == oldest)
            canUndo = false;
        else
            current = previous(current);
    }
    return position >= 0;
}

bool CUndoHistory::readNext(int64_t& position, float& value) {
    const int64_t i = position;
    position = -1;
    value = -1.0f;
    if (current < 0) return false;
    // The move comes with the first entry, so that the others are read from the step being redone.
    if (i == 0 && canUndo) {
        current = next(current);
        if (current == newest) canRedo = false;
    }
    const Step& step = steps[current];
    if (i >= 0 && i < step.count) {
        value = step.entries[i].newValue;
        position = step.entries[i].parameter;
    }
    if (i == step.count - 1) {
        canUndo = true;
        canRedo = current != newest;
    }
    return position >= 0;
}
