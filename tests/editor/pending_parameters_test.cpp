/*
 * Checks a mailbox for parameter changes: any thread may store a value under an index, and a
 * reader takes everything pending in one batch. A newer value replaces an untaken one of the same
 * index, and taking empties the box. Batches come in index order, except that 51 and 52 keep the
 * order in which they were last stored.
 */
#include "editor/gui/pending_parameters.h"
#include "threads_label.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string takeAll(CPendingParameters& p) {
    // take is given no array size, so the array must have room for kCount items.
    CPendingParameters::Item items[CPendingParameters::kCount];
    const int32_t n = p.take(items);
    std::string out;
    for (int32_t i = 0; i < n; ++i) {
        char text[40];
        std::snprintf(text, sizeof text, "%d=%g ", items[i].index, items[i].value);
        out += text;
    }
    return out;
}

// Index 3 is stored twice and appears once, with 0.5. Index 66 is the highest one accepted here;
// 67 and -1 are dropped silently.
TEST(PendingParameters, TakesTheLatestValueOfEachIndexInIndexOrder) {
    CPendingParameters p;
    p.store(40, 0.1f);
    p.store(3, 0.2f);
    p.store(66, 0.3f);
    p.store(3, 0.5f);
    p.store(67, 1.0f); // outside the range
    p.store(-1, 1.0f);
    EXPECT_TRUE(p.isPending(3));
    EXPECT_EQ(takeAll(p), "3=0.5 40=0.1 66=0.3 ");
    EXPECT_EQ(takeAll(p), "");
    EXPECT_FALSE(p.isPending(3));
}

TEST(PendingParameters, ForgetAndClearDropValues) {
    CPendingParameters p;
    p.store(2, 0.7f);
    p.store(5, 0.7f);
    p.forget(2);
    // Forgetting an index outside the range must leave the others alone.
    p.forget(70);
    EXPECT_EQ(takeAll(p), "5=0.7 ");
    p.store(2, 0.7f);
    p.store(63, 1.0f);
    p.clear();
    EXPECT_EQ(takeAll(p), "");
}

// In the third row 51 is stored again after 52, so it moves behind it and takes its newer value.
// In the fourth the pair keeps its place between 10 and 53 and only its inner order is swapped.
TEST(PendingParameters, ReplayAndReverseReplayKeepTheirOrderOfArrival) {
    struct Row {
        std::vector<std::pair<int32_t, float>> stores;
        const char* taken;
    };
    const std::vector<Row> rows = {
        {{{52, 0.0f}, {51, 1.0f}}, "52=0 51=1 "},
        {{{51, 0.0f}, {52, 1.0f}}, "51=0 52=1 "},
        {{{51, 1.0f}, {52, 0.0f}, {51, 0.0f}}, "52=0 51=0 "},
        {{{10, 0.5f}, {52, 1.0f}, {51, 0.0f}, {53, 0.0f}}, "10=0.5 52=1 51=0 53=0 "},
        {{{52, 1.0f}}, "52=1 "},
    };
    for (const Row& row : rows) {
        CPendingParameters p;
        for (const auto& s : row.stores) p.store(s.first, s.second);
        EXPECT_EQ(takeAll(p), row.taken);
    }
}

TEST(PendingParameters, KnowsItsOwnerThread) {
    CPendingParameters p;
    // Until an owner is set, no thread counts as the owner.
    EXPECT_FALSE(p.onOwnerThread());
    p.setOwnerThread(std::this_thread::get_id());
    EXPECT_TRUE(p.onOwnerThread());
    // Starts as true, so the check passes only if the other thread really wrote false.
    bool elsewhere = true;
    std::thread([&] { elsewhere = p.onOwnerThread(); }).join();
    EXPECT_FALSE(elsewhere);
}
THREADS_LABEL(PendingParameters, KnowsItsOwnerThread);

TEST(PendingParameters, StoresFromSeveralThreadsEndWithEachThreadsLastValue) {
    CPendingParameters p;
    float last[CPendingParameters::kCount] = {};
    auto takeInto = [&] {
        CPendingParameters::Item items[CPendingParameters::kCount];
        const int32_t n = p.take(items);
        for (int32_t i = 0; i < n; ++i) last[items[i].index] = items[i].value;
    };
    std::thread a([&] {
        for (int k = 0; k <= 20000; ++k) p.store(1, static_cast<float>(k));
    });
    std::thread b([&] {
        for (int k = 0; k <= 20000; ++k) p.store(60, static_cast<float>(-k));
    });
    // These takes overlap with the stores, so intermediate values may be skipped; only the last
    // one of each index is guaranteed.
    for (int k = 0; k < 1000; ++k) takeInto();
    a.join();
    b.join();
    // Collects what was stored after the last overlapping take. Without it the final values could
    // still be waiting.
    takeInto();
    EXPECT_EQ(last[1], 20000.0f);
    EXPECT_EQ(last[60], -20000.0f);
}
THREADS_LABEL(PendingParameters, StoresFromSeveralThreadsEndWithEachThreadsLastValue);

} // namespace
