/*
 * Drives the undo history through short text scripts and a few direct calls, then compares what it
 * hands back with fixed expectations. A script row goes through run, which turns it into one call
 * on the history and gives back the applied values and both flags as text. Each script starts on a
 * new history that its rows share, so their order matters. Times are passed in as plain numbers of
 * milliseconds, so no test waits on a clock. The direct tests cover the ring's capacity, reset and
 * the limits of a single step.
 */
#include "editor/gui/undo_history.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One line of a script: "b P T V" begin, "u P V" update, "e P T" end, "U" undo, "R" redo,
// "L 0|1" lock, "F" flags only. After U and R the expectation lists what was applied
// ("P=V" in order) then "|" and both flags as two digits; after F and e only the flags.
struct Line {
    const char* op;
    // Compared as a whole string, so the blank after each P=V counts: one restored value reads
    // "0=0.1 |01", and none at all reads "|01".
    const char* expect;
};

struct Case {
    const char* name;
    std::vector<Line> lines;
};

std::string flags(const CUndoHistory& h) {
    bool u = false, r = false;
    h.getFlags(u, r);
    return std::string(u ? "1" : "0") + (r ? "1" : "0");
}

std::string run(CUndoHistory& h, const std::string& op) {
    std::istringstream in(op);
    char kind = 0;
    in >> kind;
    long long p = 0, t = 0;
    float v = 0.0f;
    std::ostringstream applied;
    auto record = [&](int64_t parameter, float value) {
        char text[32];
        // %g prints at most six significant digits, which makes the float 0.1f read as 0.1 instead
        // of 0.100000001, so the table can use short decimals.
        std::snprintf(text, sizeof text, "%lld=%g ", static_cast<long long>(parameter), value);
        applied << text;
    };
    switch (kind) {
    case 'b':
        in >> p >> t >> v;
        h.beginEdit(p, t, v);
        return "";
    case 'u':
        in >> p >> v;
        h.updatePending(p, v);
        return "";
    case 'e':
        in >> p >> t;
        h.endEdit(p, t);
        // The flags are read right after the end because ending the last open edit is what commits
        // a step: with two edits open, the first end still gives "00".
        return flags(h);
    case 'U':
        h.undo(record);
        return applied.str() + "|" + flags(h);
    case 'R':
        h.redo(record);
        return applied.str() + "|" + flags(h);
    case 'L':
        in >> p;
        h.setLocked(p != 0);
        return "";
    case 'F':
        return flags(h);
    }
    // No row expects this text, so a mistyped operation fails its row instead of passing
    // unnoticed.
    return "bad op";
}

// The merge rows turn on two limits. An end at 1499 after a begin at 1400 and an earlier end at
// 1000 is 99 ms and 499 ms away, so it joins the newest step and one undo goes back to 0.1. An end
// at 1500 misses the first limit with a begin at 1400 (100 ms), or the second with a begin at 1480
// (500 ms), and stays a separate step.
const std::vector<Case> kCases = {
    {"one edit, undo, redo, and past both ends",
     {{"e 0 5", "00"},
      {"b 0 0 0.1", ""},
      {"u 0 0.6", ""},
      {"e 0 1000", "10"},
      {"U", "0=0.1 |01"},
      {"U", "|01"},
      {"R", "0=0.6 |10"},
      {"R", "|10"},
      {"U", "0=0.1 |01"}}},
    {"overlapping edits form one step restored in order",
     {{"b 0 0 0.1", ""},
      {"b 1 10 0.2", ""},
      {"u 0 0.5", ""},
      {"u 1 0.7", ""},
      {"e 0 1000", "00"},
      {"e 1 1100", "10"},
      {"U", "0=0.1 1=0.2 |01"},
      {"R", "0=0.5 1=0.7 |10"}}},
    {"a ninth parameter is not recorded",
     {{"b 0 0 0", ""},  {"b 1 0 0.01", ""}, {"b 2 0 0.02", ""}, {"b 3 0 0.03", ""}, {"b 4 0 0.04", ""},
      {"b 5 0 0.05", ""}, {"b 6 0 0.06", ""}, {"b 7 0 0.07", ""}, {"b 8 0 0.08", ""}, {"e 8 900", "00"},
      {"e 0 1000", "00"}, {"e 1 1000", "00"}, {"e 2 1000", "00"}, {"e 3 1000", "00"}, {"e 4 1000", "00"},
      {"e 5 1000", "00"}, {"e 6 1000", "00"}, {"e 7 1000", "10"},
      {"U", "0=0 1=0.01 2=0.02 3=0.03 4=0.04 5=0.05 6=0.06 7=0.07 |01"}}},
    {"a second begin keeps the first old value",
     {{"b 0 0 0.1", ""}, {"u 0 0.3", ""}, {"b 0 20 0.3", ""}, {"e 0 1000", "10"}, {"U", "0=0.1 |01"}}},
    {"a click without a change commits equal values",
     {{"b 0 0 0.4", ""}, {"e 0 1000", "10"}, {"U", "0=0.4 |01"}, {"R", "0=0.4 |10"}}},
    {"a quick end at 99 and 499 ms merges",
     {{"b 0 0 0.1", ""},
      {"u 0 0.2", ""},
      {"e 0 1000", "10"},
      {"b 0 1400 0.2", ""},
      {"u 0 0.3", ""},
      {"e 0 1499", "10"},
      {"U", "0=0.1 |01"},
      {"U", "|01"},
      {"R", "0=0.3 |10"}}},
    {"an end 100 ms after its begin is a step of its own",
     {{"b 0 0 0.1", ""},
      {"u 0 0.2", ""},
      {"e 0 1000", "10"},
      {"b 0 1400 0.2", ""},
      {"u 0 0.3", ""},
      {"e 0 1500", "10"},
      {"U", "0=0.2 |11"},
      {"U", "0=0.1 |01"}}},
    {"an end 500 ms after the last end is a step of its own",
     {{"b 0 0 0.1", ""},
      {"u 0 0.2", ""},
      {"e 0 1000", "10"},
      {"b 0 1480 0.2", ""},
      {"u 0 0.3", ""},
      {"e 0 1500", "10"},
      {"U", "0=0.2 |11"},
      {"U", "0=0.1 |01"}}},
    {"a quick end after an undo becomes a step of its own",
     {{"b 0 0 0.1", ""},
      {"u 0 0.2", ""},
      {"e 0 1000", "10"},
      {"U", "0=0.1 |01"},
      {"b 0 1050 0.1", ""},
      {"u 0 0.9", ""},
      {"e 0 1100", "10"},
      {"U", "0=0.1 |01"},
      {"R", "0=0.9 |10"}}},
    {"a quick end of a parameter the newest step lacks becomes a step of its own",
     {{"b 0 0 0.1", ""},
      {"e 0 1000", "10"},
      {"b 1 1050 0.5", ""},
      {"u 1 0.6", ""},
      {"e 1 1100", "10"},
      {"U", "1=0.5 |11"},
      {"U", "0=0.1 |01"}}},
    {"begin, end, end is one step and undo still works",
     {{"b 0 0 0.1", ""},
      {"u 0 0.2", ""},
      {"e 0 1000", "10"},
      {"e 0 1001", "10"},
      {"e 3 3000", "10"},
      {"U", "0=0.1 |01"},
      {"R", "0=0.2 |10"}}},
    {"a commit after everything was undone replaces the undone step",
     {{"b 0 0 0", ""},
      {"u 0 1", ""},
      {"e 0 1000", "10"},
      {"U", "0=0 |01"},
      {"b 1 2000 0", ""},
      {"u 1 5", ""},
      {"e 1 3000", "10"},
      {"U", "1=0 |01"},
      {"U", "|01"},
      {"R", "1=5 |10"},
      {"R", "|10"}}},
    {"a commit after a partial undo hides redo",
     {{"b 0 0 0", ""},
      {"u 0 1", ""},
      {"e 0 1000", "10"},
      {"b 0 2000 1", ""},
      {"u 0 2", ""},
      {"e 0 3000", "10"},
      {"b 0 4000 2", ""},
      {"u 0 3", ""},
      {"e 0 5000", "10"},
      {"U", "0=2 |11"},
      {"U", "0=1 |11"},
      {"b 1 6000 0", ""},
      {"u 1 4", ""},
      {"e 1 7000", "10"},
      {"R", "|10"},
      {"U", "1=0 |11"},
      {"U", "0=0 |01"},
      {"U", "|01"}}},
    {"nothing is recorded while locked",
     {{"L 1", ""}, {"b 0 0 0.1", ""}, {"e 0 1000", "00"}, {"L 0", ""}, {"U", "|00"}, {"R", "|00"}}},
};

TEST(UndoHistory, Scripts) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        CUndoHistory h;
        for (const Line& line : c.lines) {
            // Both traces are printed with a failure. Later rows still run after one, so read a
            // case's first failure first.
            SCOPED_TRACE(line.op);
            EXPECT_EQ(run(h, line.op), line.expect);
        }
    }
}

TEST(UndoHistory, TheRingKeepsTheLast256Steps) {
    CUndoHistory h;
    // Step i goes from i to i + 1, and its end comes 600 ms after its begin and 1000 ms after the
    // previous end, so no two steps merge and 257 commits make 257 steps.
    for (int i = 0; i < 257; ++i) {
        h.beginEdit(0, i * 1000, static_cast<float>(i));
        h.updatePending(0, static_cast<float>(i + 1));
        h.endEdit(0, i * 1000 + 600);
    }
    std::vector<float> restored;
    // undo returns false once nothing is left, which ends the loop. With one parameter in a step
    // the callback runs once, so the vector's size counts steps.
    while (h.undo([&](int64_t, float v) { restored.push_back(v); })) {
    }
    ASSERT_EQ(restored.size(), 256u);
    EXPECT_EQ(restored.front(), 256.0f);
    EXPECT_EQ(restored.back(), 1.0f); // the first commit was dropped
    EXPECT_EQ(flags(h), "01");
    std::vector<float> reapplied;
    while (h.redo([&](int64_t, float v) { reapplied.push_back(v); })) {
    }
    ASSERT_EQ(reapplied.size(), 256u);
    EXPECT_EQ(reapplied.front(), 2.0f);
    EXPECT_EQ(reapplied.back(), 257.0f);
    EXPECT_EQ(flags(h), "10");
}

TEST(UndoHistory, ResetEmptiesEverything) {
    CUndoHistory h;
    h.beginEdit(3, 0, 0.5f);
    h.endEdit(3, 1000);
    // Still open when reset runs, so reset has both a committed step and a pending edit to
    // discard.
    h.beginEdit(4, 2000, 0.5f);
    h.reset();
    EXPECT_EQ(h.getNewest(), -1);
    EXPECT_EQ(h.getCurrent(), -1);
    EXPECT_EQ(h.getOldest(), -1);
    EXPECT_EQ(h.getPendingCount(), 0);
    EXPECT_EQ(h.entryCount(false), 0);
    EXPECT_EQ(h.entryCount(true), 0);
    EXPECT_EQ(flags(h), "00");
}

TEST(UndoHistory, AddToStepRefusesDuplicatesAndAFullStep) {
    CUndoHistory::Step step;
    EXPECT_TRUE(CUndoHistory::addToStep(step, 5, 0.25f));
    EXPECT_FALSE(CUndoHistory::addToStep(step, 5, 0.5f));
    EXPECT_EQ(step.entries[0].oldValue, 0.25f);
    EXPECT_TRUE(step.entries[0].open);
    // Seven more parameters, 10 to 16, fill the step to eight together with 5. The refused
    // duplicate took no slot, or the last of these would fail.
    for (int p = 10; p < 17; ++p) EXPECT_TRUE(CUndoHistory::addToStep(step, p, 0.0f));
    EXPECT_FALSE(CUndoHistory::addToStep(step, 20, 0.0f));
    EXPECT_EQ(step.count, 8);
}

} // namespace
