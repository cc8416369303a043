#include "engine/replay_pool.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int64_t kBlock = 512;

// A mono source whose samples tell their own index (i + 1, so that sample 0 is not silence).
struct Source {
    explicit Source(int64_t length, float scale = 1.0f) : samples(static_cast<size_t>(length)) {
        for (int64_t i = 0; i < length; ++i)
            samples[static_cast<size_t>(i)] = scale * static_cast<float>(i + 1);
        table[0] = samples.data();
    }
    int64_t length() const { return static_cast<int64_t>(samples.size()); }
    std::vector<float> samples;
    const float* table[1];
};

struct ReplayPoolTest : ::testing::Test {
    ReplayPoolTest() : out(kBlock, 0.0f) { pool.allocate(kBlock, 1); }

    // Renders one block over an output pre-filled with garbage, so unwritten samples show.
    const std::vector<float>& render(int64_t n = kBlock) {
        std::fill(out.begin(), out.end(), 99.0f);
        float* channels[1] = {out.data()};
        pool.render(channels, n, 1);
        return out;
    }

    CReplayPool pool;
    std::vector<float> out;
};

// Expects out[from .. to) to hold source samples starting at first, shifted by scale.
void expectRun(const std::vector<float>& out, int64_t from, int64_t to, int64_t first, float scale = 1.0f) {
    for (int64_t i = from; i < to; ++i)
        ASSERT_EQ(out[static_cast<size_t>(i)], scale * static_cast<float>(first + (i - from) + 1)) << i;
}

void expectSilence(const std::vector<float>& out, int64_t from, int64_t to) {
    for (int64_t i = from; i < to; ++i) ASSERT_EQ(out[static_cast<size_t>(i)], 0.0f) << i;
}

} // namespace

TEST_F(ReplayPoolTest, SilenceWhenNoSlotPlays) {
    render();
    expectSilence(out, 0, kBlock);

    // Also after a slot has run out.
    Source hit(100);
    pool.setSource(hit.table, 1, hit.length());
    ASSERT_TRUE(pool.start(0));
    render();
    EXPECT_FALSE(pool.slot(0).isActive());
    render();
    expectSilence(out, 0, kBlock);
}

TEST_F(ReplayPoolTest, StartOffsetInsideTheBlock) {
    Source hit(1000);
    pool.setSource(hit.table, 1, hit.length());
    ASSERT_TRUE(pool.start(100));
    render();
    expectSilence(out, 0, 100);
    expectRun(out, 100, kBlock, 0);
    render();
    expectRun(out, 0, kBlock, 412);
    EXPECT_TRUE(pool.slot(0).isActive());
    render();
    expectRun(out, 0, 76, 924);
    expectSilence(out, 76, kBlock);
    EXPECT_FALSE(pool.slot(0).isActive());
    EXPECT_EQ(pool.findFree(), 0);
}

TEST_F(ReplayPoolTest, StartOffsetsBeyondTheBlockWaitWholeBlocks) {
    struct Case {
        int64_t offset;
        int64_t silentBlocks;
        int64_t startInBlock;
    };
    for (Case c : {Case{512, 0, 512}, Case{513, 1, 1}, Case{1300, 2, 276}, Case{1024, 1, 512}}) {
        CReplayPool local;
        local.allocate(kBlock, 1);
        Source hit(2000);
        local.setSource(hit.table, 1, hit.length());
        ASSERT_TRUE(local.start(c.offset));
        std::vector<float> block(kBlock);
        float* channels[1] = {block.data()};
        for (int64_t b = 0; b < c.silentBlocks; ++b) {
            std::fill(block.begin(), block.end(), 99.0f);
            local.render(channels, kBlock, 1);
            expectSilence(block, 0, kBlock);
        }
        std::fill(block.begin(), block.end(), 99.0f);
        local.render(channels, kBlock, 1);
        expectSilence(block, 0, c.startInBlock);
        expectRun(block, c.startInBlock, kBlock, 0);
        if (c.startInBlock == kBlock) {
            // Started at the very end of the block: the sound begins with the next one.
            local.render(channels, kBlock, 1);
            expectRun(block, 0, kBlock, 0);
        }
    }
}

TEST_F(ReplayPoolTest, LaterSlotsAddWherePlaying) {
    Source hit(1000);
    pool.setSource(hit.table, 1, hit.length());
    pool.start(100);
    pool.start(300);
    render();
    expectSilence(out, 0, 100);
    expectRun(out, 100, 300, 0);
    for (int64_t i = 300; i < kBlock; ++i)
        ASSERT_EQ(out[static_cast<size_t>(i)],
                  static_cast<float>(i - 100 + 1) + static_cast<float>(i - 300 + 1))
            << i;
    // Both run out in the third block, the first one 200 samples before the second.
    render();
    render();
    for (int64_t i = 0; i < kBlock; ++i) {
        const float first = i < 76 ? static_cast<float>(924 + i + 1) : 0.0f;
        const float second = i < 276 ? static_cast<float>(724 + i + 1) : 0.0f;
        ASSERT_EQ(out[static_cast<size_t>(i)], first + second) << i;
    }
    EXPECT_EQ(pool.activeCount(), 0);
}

TEST_F(ReplayPoolTest, FiftyOverlappingReplaysAndNoMore) {
    Source hit(4000);
    pool.setSource(hit.table, 1, hit.length());
    for (int64_t s = 0; s < CReplayPool::kSlotCount; ++s) ASSERT_TRUE(pool.start(s)) << s;
    EXPECT_EQ(pool.findFree(), -1);
    EXPECT_FALSE(pool.start(0));
    EXPECT_EQ(pool.activeCount(), CReplayPool::kSlotCount);
    render();
    // Sample i holds every slot started at or before it, each at its own position.
    for (int64_t i = 0; i < kBlock; ++i) {
        float expected = 0.0f;
        for (int64_t s = 0; s < CReplayPool::kSlotCount && s <= i; ++s)
            expected += static_cast<float>(i - s + 1);
        ASSERT_EQ(out[static_cast<size_t>(i)], expected) << i;
    }
}

TEST_F(ReplayPoolTest, PendingSourceTakesOverWhenTheSlotEnds) {
    Source first(600), second(300, -1.0f);
    pool.setSource(first.table, 1, first.length());
    pool.start(0);
    pool.setSource(second.table, 1, second.length());
    // The playing slot finishes the old source; an idle one switched at once.
    EXPECT_EQ(pool.slot(0).currentSource(), first.table);
    EXPECT_EQ(pool.slot(0).pendingSource(), second.table);
    EXPECT_EQ(pool.slot(1).currentSource(), second.table);
    render();
    expectRun(out, 0, kBlock, 0);
    render();
    expectRun(out, 0, 88, 512);
    expectSilence(out, 88, kBlock);
    EXPECT_EQ(pool.slot(0).currentSource(), second.table);
    EXPECT_EQ(pool.slot(0).pendingSource(), nullptr);
    // The next hit takes slot 0 again, now with the new source.
    ASSERT_TRUE(pool.start(10));
    render();
    expectSilence(out, 0, 10);
    expectRun(out, 10, 310, 0, -1.0f);
    expectSilence(out, 310, kBlock);
}

TEST_F(ReplayPoolTest, NoSourceNoReplay) {
    EXPECT_FALSE(pool.start(0));
    EXPECT_EQ(pool.activeCount(), 0);
    render();
    expectSilence(out, 0, kBlock);
}

TEST_F(ReplayPoolTest, RepointAndStopForTheOwnersReallocation) {
    Source old(2000), moved(2000, 2.0f), shortened(700, 3.0f), other(50);
    pool.setSource(old.table, 1, old.length());
    pool.start(0);
    render();
    pool.setSource(other.table, 1, other.length()); // queued in slot 0
    pool.start(0);                                  // slot 1 plays the other source
    pool.setSource(old.table, 1, old.length());     // queued again in slot 0 and in slot 1
    // The owner moves the hit: slot 0 goes on at its place in the new storage.
    pool.repointSource(old.table, moved.table, 1, moved.length());
    EXPECT_EQ(pool.slot(0).currentSource(), moved.table);
    EXPECT_EQ(pool.slot(0).pendingSource(), moved.table);
    EXPECT_EQ(pool.slot(1).currentSource(), other.table);
    EXPECT_EQ(pool.slot(1).pendingSource(), moved.table);
    EXPECT_EQ(pool.slot(2).currentSource(), moved.table);
    render();
    for (int64_t i = 0; i < kBlock; ++i) {
        const float fromOther = i < 50 ? static_cast<float>(i + 1) : 0.0f;
        ASSERT_EQ(out[static_cast<size_t>(i)], 2.0f * static_cast<float>(512 + i + 1) + fromOther) << i;
    }

    // A shorter new storage ends a replay that is already past it.
    pool.repointSource(moved.table, shortened.table, 1, shortened.length());
    EXPECT_EQ(pool.slot(0).playPosition(), 700);
    render();
    expectSilence(out, 0, kBlock);
    EXPECT_EQ(pool.activeCount(), 0);

    // Stopping forgets every source: nothing plays until a new one is set.
    pool.start(0);
    pool.stopAll();
    EXPECT_EQ(pool.activeCount(), 0);
    EXPECT_FALSE(pool.start(0));
    render();
    expectSilence(out, 0, kBlock);
}

TEST_F(ReplayPoolTest, ChannelsBeyondTheSourcePlaySilence) {
    CReplayPool stereo;
    stereo.allocate(kBlock, 2);
    Source hit(1000);
    stereo.setSource(hit.table, 1, hit.length());
    stereo.start(0);
    std::vector<float> left(kBlock, 99.0f), right(kBlock, 99.0f);
    float* channels[2] = {left.data(), right.data()};
    stereo.render(channels, kBlock, 2);
    expectRun(left, 0, kBlock, 0);
    expectSilence(right, 0, kBlock);
}
