/*
 * Checks how the sample buffers manage storage and how blocks of samples are written into them.
 * Most tests size a buffer with resize, put recognisable values in through the channel pointers or
 * a copy call, then compare counts, pointers and samples. Comparing pointers before and after a
 * resize tells reuse of storage from reallocation. CBuffer and CChannelBuffer are tested apart
 * because they answer a smaller channel request differently: the first keeps its channel count,
 * the second lowers it.
 */
#include "engine/buffer.h"
#include "engine/channel_buffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Gives each sample a value that names its place: with offset 1, channel 1, frame 5 holds 1 + 1000
// + 5 = 1006. Channels stay distinguishable while a buffer has at most 1000 frames.
void fillRamp(CBuffer& b, float offset) {
    for (int64_t c = 0; c < b.channelCount(); ++c)
        for (int64_t i = 0; i < b.frameCount(); ++i) b.channels()[c][i] = offset + 1000.0f * c + i;
}

} // namespace

TEST(Buffer, NewBufferIsEmptyAndClearIsHarmless) {
    CBuffer b;
    EXPECT_EQ(b.channels(), nullptr);
    EXPECT_EQ(b.firstChannel(), nullptr);
    EXPECT_EQ(b.channelCount(), 0);
    EXPECT_EQ(b.frameCount(), 0);
    EXPECT_EQ(b.frameCapacity(), 0);
    b.clear();
    b.release();
    EXPECT_EQ(b.channels(), nullptr);
}

TEST(Buffer, ShrinkingKeepsStorageContentsAndChannelCount) {
    CBuffer b;
    b.resize(512, 2);
    fillRamp(b, 0.0f);
    float* left = b.channels()[0];
    float* right = b.channels()[1];
    // Neither 256 frames nor 1 channel exceeds what is held, so only the frame count changes. The
    // channel count stays 2, and pointers taken earlier remain usable.
    b.resize(256, 1);
    EXPECT_EQ(b.frameCount(), 256);
    EXPECT_EQ(b.frameCapacity(), 512);
    EXPECT_EQ(b.channelCount(), 2);
    EXPECT_EQ(b.channels()[0], left);
    EXPECT_EQ(b.channels()[1], right);
    EXPECT_EQ(b.firstChannel(), left);
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(b.channels()[0][i], float(i));
        EXPECT_EQ(b.channels()[1][i], 1000.0f + i);
    }
}

TEST(Buffer, GrowingReallocatesEveryChannel) {
    CBuffer b;
    b.resize(256, 1);
    b.resize(512, 1);
    EXPECT_EQ(b.frameCount(), 512);
    EXPECT_EQ(b.frameCapacity(), 512);
    EXPECT_EQ(b.channelCount(), 1);
    ASSERT_NE(b.firstChannel(), nullptr);
    EXPECT_EQ(b.firstChannel(), b.channels()[0]);
    b.resize(512, 3); // more channels also reallocates
    EXPECT_EQ(b.channelCount(), 3);
    // The samples are checked only after this clear, so the test sets no rule for what a
    // reallocated channel holds before it.
    b.clear();
    for (int64_t c = 0; c < 3; ++c)
        for (int i = 0; i < 512; ++i) ASSERT_EQ(b.channels()[c][i], 0.0f);
}

TEST(Buffer, ClearTouchesOnlyCurrentFrames) {
    CBuffer b;
    b.resize(8, 2);
    fillRamp(b, 1.0f);
    // Frames 4 to 7 now lie past the frame count but within the capacity of 8, so they can still
    // be read to show that clear stopped at frame 4.
    b.resize(4, 2);
    b.clear();
    for (int c = 0; c < 2; ++c) {
        for (int i = 0; i < 4; ++i) EXPECT_EQ(b.channels()[c][i], 0.0f);
        for (int i = 4; i < 8; ++i) EXPECT_EQ(b.channels()[c][i], 1.0f + 1000.0f * c + i);
    }
}

TEST(Buffer, CopyFromResizesAndCopiesEachChannel) {
    std::vector<float> a{1, 2, 3}, c{4, 5, 6};
    float* src[] = {a.data(), c.data()};
    CBuffer b;
    b.copyFrom(src, 3, 2);
    EXPECT_EQ(b.frameCount(), 3);
    EXPECT_EQ(b.channelCount(), 2);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(b.channels()[0][i], a[i]);
        EXPECT_EQ(b.channels()[1][i], c[i]);
    }
}

// A resize override must be reached through copyFrom.
TEST(Buffer, CopyFromResizesThroughTheVirtualSlot) {
    struct Counting : CBuffer {
        int calls = 0;
        void resize(int64_t f, int64_t ch) override {
            ++calls;
            // Forwarding to the base is needed: copyFrom relies on this call for the storage it
            // then writes into.
            CBuffer::resize(f, ch);
        }
    } b;
    float x = 7.0f;
    float* src[] = {&x};
    b.copyFrom(src, 1, 1);
    EXPECT_EQ(b.calls, 1);
    EXPECT_EQ(b.firstChannel()[0], 7.0f);
}

TEST(Buffer, WriteRing) {
    struct Case {
        int64_t count, position;
        std::vector<float> expected; // ring of 8 after writing 1, 2, ... onto a ring of zeros
    };
    const Case cases[] = {
        {3, 2, {0, 0, 1, 2, 3, 0, 0, 0}},
        {5, 4, {5, 0, 0, 0, 1, 2, 3, 4}}, // 4 at the end, 1 wraps to the start
        {8, 0, {1, 2, 3, 4, 5, 6, 7, 8}},
        {8, 7, {2, 3, 4, 5, 6, 7, 8, 1}},
        {9, 0, {0, 0, 0, 0, 0, 0, 0, 0}},  // more than the ring: nothing
        {1, 8, {0, 0, 0, 0, 0, 0, 0, 0}},  // position past the end: nothing
        {3, -1, {0, 0, 0, 0, 0, 0, 0, 0}}, // negative position: nothing
        {-2, 0, {0, 0, 0, 0, 0, 0, 0, 0}}, // negative count: nothing
    };
    for (const Case& tc : cases) {
        CBuffer b;
        b.resize(8, 1);
        b.clear();
        // The negative count is clamped for the vector size only, since -2 cast to size_t would be
        // enormous. writeRing still receives the raw count.
        std::vector<float> src(static_cast<size_t>(std::max<int64_t>(tc.count, 0)));
        for (size_t i = 0; i < src.size(); ++i) src[i] = float(i + 1);
        b.writeRing(src.data(), tc.count, tc.position, 0);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(b.firstChannel()[i], tc.expected[i])
                << "count " << tc.count << " pos " << tc.position << " at " << i;
    }
}

TEST(Buffer, WriteRingOfTenFourBeforeTheEnd) {
    CBuffer b;
    b.resize(16, 1);
    b.clear();
    float src[10];
    for (int i = 0; i < 10; ++i) src[i] = float(i + 1);
    // Only four places remain from 12 to 15, so 1 to 4 go there and 5 to 10 wrap to places 0 to 5.
    // Places 6 to 11 keep their zeros.
    b.writeRing(src, 10, 12, 0);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(b.firstChannel()[12 + i], float(i + 1));
    for (int i = 0; i < 6; ++i) EXPECT_EQ(b.firstChannel()[i], float(i + 5));
    for (int i = 6; i < 12; ++i) EXPECT_EQ(b.firstChannel()[i], 0.0f);
}

TEST(ChannelBuffer, ShrinkKeepsStorageGrowZeroFills) {
    CChannelBuffer b;
    EXPECT_EQ(b.resize(64, 2), 2);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 64; ++i) {
            ASSERT_EQ(b.channels()[c][i], 0.0f);
            // A non-zero marker, so that kept samples after the shrink and cleared ones after the
            // growth can be told apart.
            b.channels()[c][i] = 3.0f;
        }
    float* first = b.channels()[0];
    EXPECT_EQ(b.resize(32, 1), 1);
    EXPECT_EQ(b.frameCount(), 32);
    EXPECT_EQ(b.channelCount(), 1);
    EXPECT_EQ(b.channels()[0], first);
    EXPECT_EQ(b.channels()[0][0], 3.0f);
    // Both dimensions grow here, and even the channel that held 3.0 must come back as zeros over
    // its whole length.
    EXPECT_EQ(b.resize(128, 3), 3);
    EXPECT_EQ(b.frameCapacity(), 128);
    EXPECT_EQ(b.channelCapacity(), 3);
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < 128; ++i) ASSERT_EQ(b.channels()[c][i], 0.0f);
    b.release();
    EXPECT_EQ(b.channels(), nullptr);
    EXPECT_EQ(b.resize(16, 1), 1); // storage comes back after a release
    EXPECT_EQ(b.channels()[0][15], 0.0f);
}
