// Saving and restoring the state chunk through the host interface. Sizes and indices are numbers
// here: saved projects hold them, so a change of the chunk's layout must fail these tests.

#include "chunk_util.h"
#include "test_host.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

// Reads all 55 host parameters as they stand at the moment of the call, so on a new instance these
// are the defaults. Called again after a refused chunk, it shows whether anything was changed.
std::vector<float> defaults(TestHost& host) {
    std::vector<float> v;
    for (int i = 0; i < 55; ++i) v.push_back(host.getParameter(i));
    return v;
}

// A decaying sine that is the same on every call. Neighbouring samples differ, so a hit restored
// one sample off or cut short does not compare equal.
std::vector<float> testHit(std::size_t n) {
    std::vector<float> hit(n);
    for (std::size_t i = 0; i < n; ++i)
        hit[i] = std::sin(0.05f * static_cast<float>(i)) * std::exp(-0.003f * static_cast<float>(i));
    return hit;
}

} // namespace

// Pins the layout that the other tests build on: 16 header bytes, 55 values of 4 bytes and a
// 4-byte hit length, 16 + 220 + 4 = 240. The header and the length are big-endian, the values
// little-endian. In the header 0x37 is the count, 55, and 0xAC44 the rate, 44100.
TEST(Chunk, DefaultChunkByteForByte) {
    TestHost host;
    ASSERT_NE(host.load(), nullptr);
    host.start(44100.0f, 512);
    const std::vector<uint8_t> chunk = host.getChunk();
    ASSERT_EQ(chunk.size(), 240u);
    const uint8_t header[16] = {0x4B, 0xB4, 0xAA, 0x55, 0, 0, 0, 1, 0, 0, 0, 0x37, 0, 0, 0xAC, 0x44};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(chunk[i], header[i]) << i;
    const std::vector<float> values = defaults(host);
    for (int i = 0; i < 55; ++i) EXPECT_EQ(getLittleEndianFloat(chunk, 16 + 4 * i), values[i]) << i;
    // The hit length follows the values at 16 + 4 * 55 = 236. With no hit it is zero and ends the
    // chunk: no tempo comes after it.
    EXPECT_EQ(getBigEndian(chunk, 236), 0u);
    // The helper must give the very bytes the module gives, or the chunks it makes in the tests
    // below would prove nothing about real ones.
    EXPECT_EQ(makeChunk(values, 44100), chunk);
}

TEST(Chunk, HitRoundTripAtTheSameRate) {
    TestHost host;
    ASSERT_NE(host.load(), nullptr);
    host.start(44100.0f, 512);
    std::vector<float> values = defaults(host);
    // Moved away from the defaults, so that a restore that applied nothing would fail the
    // comparison below.
    values[0] = 0.3f;
    values[9] = 0.8f;
    values[33] = 0.7f;
    const std::vector<float> hit = testHit(1000);
    const std::vector<uint8_t> chunk = makeChunk(values, 44100, hit, 100.0f);
    // A hit of 1000 samples adds 4000 bytes and its tempo 4 more to the 240.
    ASSERT_EQ(chunk.size(), 4244u);
    EXPECT_EQ(host.setChunk(chunk), 4244);
    for (int i = 0; i < 55; ++i) EXPECT_EQ(host.getParameter(i), values[i]) << i;
    EXPECT_EQ(host.getChunk(), chunk); // the hit sample for sample, and the tempo at freeze at the end
}

TEST(Chunk, HitArrivingBeforeTheFirstResumeIsKept) {
    TestHost host;
    ASSERT_NE(host.load(), nullptr);
    const std::vector<float> hit = testHit(1000);
    // Built and set before the first start, so start must not clear or replace a hit that is
    // already there.
    const std::vector<uint8_t> chunk = makeChunk(defaults(host), 44100, hit, 90.0f);
    EXPECT_EQ(host.setChunk(chunk), 4244);
    host.start(44100.0f, 512);
    EXPECT_EQ(host.getChunk(), chunk);
}

TEST(Chunk, HitSavedAtAnotherRateIsKeptWithItsRate) {
    // Taken before and after the first resume: the hit replays at the running rate, and a save gives
    // it back as it came, at its own rate.
    for (bool early : {false, true}) {
        TestHost host;
        ASSERT_NE(host.load(), nullptr);
        if (!early) host.start(44100.0f, 512);
        std::vector<float> values = defaults(host);
        values[3] = 0.9f;
        const std::vector<uint8_t> chunk = makeChunk(values, 48000, testHit(1000));
        EXPECT_EQ(host.setChunk(chunk), 4244);
        if (early) host.start(44100.0f, 512);
        EXPECT_EQ(host.getParameter(3), 0.9f);
        EXPECT_EQ(host.getChunk(), chunk) << early;
    }
}

TEST(Chunk, FewerValuesSetTheRestToZero) {
    TestHost host;
    ASSERT_NE(host.load(), nullptr);
    host.start(44100.0f, 512);
    std::vector<float> values = defaults(host);
    values.resize(11);
    // Eleven values take 44 bytes between the header and the hit length. An accepted chunk is
    // answered with its full size, even when it holds fewer than 55 values.
    EXPECT_EQ(host.setChunk(makeChunk(values, 44100)), 16 + 44 + 4);
    for (int i = 11; i < 55; ++i) EXPECT_EQ(host.getParameter(i), 0.0f) << i;
    EXPECT_EQ(host.getParameter(1), values[1]);
}

TEST(Chunk, ExtraValuesNeverBecomeMessages) {
    TestHost host;
    ASSERT_NE(host.load(), nullptr);
    host.start(44100.0f, 512);
    std::vector<float> values = defaults(host);
    values.resize(70, 1.0f); // 60 would arm a recording, 62 cancel it, 65 and 67 ask for replies
    const std::vector<uint8_t> chunk = makeChunk(values, 44100);
    EXPECT_EQ(host.setChunk(chunk), static_cast<VstIntPtr>(chunk.size()));
    // 240 bytes means 55 values and no hit: the fifteen extra values are not carried into the next
    // save.
    EXPECT_EQ(host.getChunk().size(), 240u);
}

TEST(Chunk, RefusedAndCutShortChunks) {
    TestHost host;
    ASSERT_NE(host.load(), nullptr);
    host.start(44100.0f, 512);
    const std::vector<float> original = defaults(host);
    std::vector<float> values = original;
    for (float& v : values) v = 0.25f;
    const std::vector<uint8_t> good = makeChunk(values, 44100);

    std::vector<uint8_t> wrongMagic = good;
    wrongMagic[0] ^= 0x01;
    std::vector<uint8_t> wrongVersion = good;
    // Byte 7 is the lowest byte of the big-endian version, so this turns version 1 into 2.
    wrongVersion[7] = 2;
    for (const auto& bad :
         {std::vector<uint8_t>(good.begin(), good.begin() + 15), wrongMagic, wrongVersion}) {
        EXPECT_EQ(host.setChunk(bad), 0);
        // A bad header must be found before the first value is applied; every value in these
        // chunks is 0.25, so a partial restore would show.
        EXPECT_EQ(defaults(host), original);
    }

    // The value list ends inside the fifth value: values 0 to 3 are applied, the answer is 0.
    EXPECT_EQ(host.setChunk(std::vector<uint8_t>(good.begin(), good.begin() + 16 + 4 * 4 + 2)), 0);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(host.getParameter(i), 0.25f) << i;
    EXPECT_EQ(host.getParameter(4), original[4]);
}

TEST(Chunk, HitWithAnUnusableTempoIsKeptWithoutAReverseBeat) {
    for (float tempo : {0.0f, -5.0f, 0.5f, NAN, INFINITY}) {
        TestHost host;
        ASSERT_NE(host.load(), nullptr);
        host.start(44100.0f, 512);
        const std::vector<float> hit = testHit(1000);
        const std::vector<uint8_t> chunk = makeChunk(defaults(host), 44100, hit, tempo);
        EXPECT_EQ(host.setChunk(chunk), 4244);
        const std::vector<uint8_t> saved = host.getChunk();
        ASSERT_EQ(saved.size(), 4244u) << tempo;
        for (std::size_t i = 0; i < hit.size(); ++i)
            ASSERT_EQ(getLittleEndianFloat(saved, 240 + 4 * i), hit[i]);
        // The tempo lies behind the hit, at 240 + 4 * 1000. A new instance holds -1 there, and the
        // unusable tempo must not replace it.
        EXPECT_EQ(getLittleEndianFloat(saved, 4240), -1.0f) << tempo; // tempo at freeze unchanged
        host.setParameter(52, 1.0f);                                  // no reverse beat to play
        EXPECT_EQ(host.getParameter(52), 0.0f) << tempo;
    }
}

TEST(Chunk, CorruptedChunksNeverReadOutsideTheData) {
    TestHost host;
    ASSERT_NE(host.load(), nullptr);
    host.start(44100.0f, 512);
    const std::vector<uint8_t> good = makeChunk(defaults(host), 44100, testHit(300), 120.0f);

    // Lengths that point past the data.
    const struct {
        // Offset 8 holds the value count and 236 the hit length. The sizes are chosen for the
        // arithmetic: 0x40000000 * 4 wraps to 0 in 32 bits, and 301 samples end exactly at the
        // chunk's 1444 bytes, leaving none for the tempo.
        std::size_t offset;
        uint32_t value;
    } patches[] = {{8, 0xFFFFFFFFu},   {8, 0x40000000u}, {8, 56},  {236, 0xFFFFFFFFu},
                   {236, 0x3FFFFFFFu}, {236, 301},       {236, 1}, {8, 0}};
    for (const auto& p : patches) {
        std::vector<uint8_t> bad = good;
        bad[p.offset] = static_cast<uint8_t>(p.value >> 24);
        bad[p.offset + 1] = static_cast<uint8_t>(p.value >> 16);
        bad[p.offset + 2] = static_cast<uint8_t>(p.value >> 8);
        bad[p.offset + 3] = static_cast<uint8_t>(p.value);
        // The answer is not checked, since a damaged chunk may still be readable; what counts is
        // that reading it does no harm.
        host.setChunk(bad);
    }
    // Every cut of the chunk.
    for (std::size_t size = 0; size <= good.size(); size += 7)
        host.setChunk(std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(size)));

    // Random bytes behind a valid header, and random flips of a valid chunk.
    std::mt19937 random(20261216);
    // The generator's seed is fixed, so a failing round comes back on the next run.
    for (int round = 0; round < 300; ++round) {
        std::vector<uint8_t> bytes = good;
        const int flips = 1 + static_cast<int>(random() % 8);
        for (int f = 0; f < flips; ++f) bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
        // The new size runs from 0 to the full size, both included, so empty and uncut chunks can
        // occur too.
        bytes.resize(random() % (bytes.size() + 1));
        host.setChunk(bytes);
        std::vector<uint8_t> noise(16 + random() % 600);
        for (auto& b : noise) b = static_cast<uint8_t>(random());
        // The first 8 bytes are the valid magic and version. Without them nearly all the noise
        // would be refused at once and the random counts and lengths never read.
        std::copy(good.begin(), good.begin() + 8, noise.begin());
        host.setChunk(noise);
    }
    // Still a working instance.
    for (int i = 0; i < 55; ++i) {
        const float v = host.getParameter(i);
        // Written as two comparisons that must hold, so a NaN fails as well.
        EXPECT_TRUE(v >= 0.0f && v <= 1.0f) << i;
    }
    std::vector<float> in(512, 0.0f), outL, outR;
    host.process(in, in, outL, outR);
    for (float s : outL) ASSERT_TRUE(std::isfinite(s));
}
