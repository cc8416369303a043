#pragma once

// The editor's undo ring. An edit opens when a control or view begins changing a parameter,
// follows the parameter's value while it runs and closes when the gesture ends; edits that
// overlap form one step. Times are the frame's millisecond ticks. Used on the user-interface
// thread only.

#include <cstdint>

class CUndoHistory {
public:
    static constexpr int64_t kStepCount = 256;
    static constexpr int64_t kEntriesPerStep = 8;

    struct Entry {
        int64_t parameter = -1;
        float oldValue = 0.0f;
        float newValue = 0.0f;
        bool open = false;
    };

    struct Step {
        Entry entries[kEntriesPerStep];
        int64_t count = 0;
    };

    CUndoHistory() { reset(); }
    ~CUndoHistory() {}

    void reset();
    void setLocked(bool lock) { locked = lock; }
    bool isLocked() const { return locked; }
    void getFlags(bool& undoPossible, bool& redoPossible) const {
        undoPossible = canUndo;
        redoPossible = canRedo;
    }
    // The entries of the step that undo (next false) or redo (next true) applies.
    int64_t entryCount(bool next) const;

    void beginEdit(int64_t parameter, int64_t time, float oldValue);
    void updatePending(int64_t parameter, float value);
    void endEdit(int64_t parameter, int64_t time);

    // Undo's and redo's read of entry `position`: the entry's parameter comes back through
    // `position` (-1 when there is none) and its old or new value through `value`.
    bool readPrevious(int64_t& position, float& value);
    bool readNext(int64_t& position, float& value);

    // Undo and redo as the editor runs them: nothing while the flag is false; otherwise the
    // history is locked while `apply(parameter, value)` takes each entry in recorded order, so
    // that the changes do not record themselves. True when a step was applied.
    template <class Apply> bool undo(Apply&& apply) { return applyStep(false, apply); }
    template <class Apply> bool redo(Apply&& apply) { return applyStep(true, apply); }

    // Adds an open entry unless the step already holds the parameter or is full.
    static bool addToStep(Step& step, int64_t parameter, float value);

    // Read-only views for tests.
    int64_t getNewest() const { return newest; }
    int64_t getCurrent() const { return current; }
    int64_t getOldest() const { return oldest; }
    int64_t getPendingCount() const { return pendingCount; }

private:
    template <class Apply> bool applyStep(bool forward, Apply& apply) {
        if (forward ? !canRedo : !canUndo) return false;
        const int64_t n = entryCount(forward);
        locked = true;
        for (int64_t i = 0; i < n; ++i) {
            int64_t position = i;
            float value = 0.0f;
            if (forward ? readNext(position, value) : readPrevious(position, value)) apply(position, value);
        }
        locked = false;
        return true;
    }
    static int64_t next(int64_t index) { return (index + 1) % kStepCount; }
    static int64_t previous(int64_t index) { return (index + kStepCount - 1) % kStepCount; }
    bool stepHolds(int64_t index, int64_t parameter) const;
    void commit();

    int64_t newest;
    int64_t current;
    int64_t oldest;
    bool canUndo;
    bool canRedo;
    int64_t beginTime;
    int64_t lastEndTime;
    bool hasEnded;
    Entry pending[kEntriesPerStep];
    int64_t pendingCount;
    Step steps[kStepCount];
    bool locked;
};
