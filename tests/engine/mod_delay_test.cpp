/*
 * Drives a modulated delay line with a signal that can be computed for any sample index, so the
 * expected output is the same function evaluated some samples earlier. The fixture sets the rate
 * and block size; each test then sets depth and phase step, calls prepare and, where it matters,
 * places the LFO phase. Blocks are processed in place, and the ring and phase carry over from one
 * block to the next until reset.
 */
#include "engine/mod_delay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr int64_t kBlock = 64;

// A sine plus a small ramp that repeats every 7 samples, so neighbouring samples differ and an
// offset of one shows. The magnitude stays within 1 + 0.006.
float signal(int64_t n) {
    return std::sin(0.05f * static_cast<float>(n)) + 0.001f * static_cast<float>(n % 7);
}

struct ModDelayTest : ::testing::Test {
    ModDelayTest() {
        delay.setSampleRate(44100.0);
        delay.setBlockSize(kBlock);
    }

    // Runs blocks of the test signal from sample `from` on; returns the output.
    std::vector<float> run(int64_t blocks, int64_t from = 0) {
        std::vector<float> out;
        std::vector<float> block(kBlock);
        // `from` shifts only the test signal. The delay keeps its ring and phase between calls, so
        // a second run continues where the first one stopped.
        for (int64_t b = 0; b < blocks; ++b) {
            for (int64_t i = 0; i < kBlock; ++i)
                block[static_cast<size_t>(i)] = signal(from + b * kBlock + i);
            delay.process(block.data(), kBlock);
            out.insert(out.end(), block.begin(), block.end());
        }
        return out;
    }

    CModDelay delay;
};

} // namespace

TEST_F(ModDelayTest, RingHoldsTheLongestDelayAndOneBlock) {
    delay.prepare();
    // A tenth of a second at 44100 Hz is 4410 samples. With a block of 64 that makes 4474, more
    // than 4096, so the ring takes the next power of two, 8192, and its mask is 8191.
    EXPECT_EQ(delay.longestDelay(), 4410);
    EXPECT_EQ(delay.ringSize(), 8192);
    EXPECT_EQ(delay.ringWrapMask(), 8191);
    EXPECT_EQ(delay.getDepth(), 0.0);
    EXPECT_EQ(delay.getPhaseStep(), 0.0);
}

TEST_F(ModDelayTest, WithoutDepthTheInputPassesUnchanged) {
    delay.prepare();
    const std::vector<float> out = run(200);
    for (size_t n = 0; n < out.size(); ++n) ASSERT_EQ(out[n], signal(static_cast<int64_t>(n))) << n;
}

TEST_F(ModDelayTest, TheLfoSetsTheDelayBetweenZeroAndTheDepth) {
    struct Case {
        double phase;
        double depth;
        int64_t delaySamples;
    };
    // At phase 0 the LFO is 0, at half the table it is 1.
    for (Case c : {Case{0.0, 100.0, 0}, Case{8192.0, 37.0, 37}, Case{8192.0, 0.0, 0}}) {
        // A new delay per case starts with an empty ring. The phase step stays at its default 0,
        // which holds the LFO at the chosen phase and the delay constant.
        CModDelay d;
        d.setSampleRate(44100.0);
        d.setBlockSize(kBlock);
        d.setDepth(c.depth);
        d.prepare();
        d.setPhase(c.phase);
        std::vector<float> block(kBlock);
        for (int64_t b = 0; b < 10; ++b) {
            for (int64_t i = 0; i < kBlock; ++i) block[static_cast<size_t>(i)] = signal(b * kBlock + i);
            d.process(block.data(), kBlock);
            for (int64_t i = 0; i < kBlock; ++i) {
                const int64_t n = b * kBlock + i - c.delaySamples;
                ASSERT_EQ(block[static_cast<size_t>(i)], n < 0 ? 0.0f : signal(n))
                    << c.phase << " at " << b * kBlock + i;
            }
        }
    }
}

TEST_F(ModDelayTest, FractionalDelayInterpolatesAcrossTheRingsWrap) {
    // 2.5 samples: halfway between the samples 2 and 3 back, also where the read position falls
    // below the ring's start and wraps to its end.
    delay.setDepth(2.5);
    delay.prepare();
    delay.setPhase(8192.0);
    // 387 blocks are 24768 samples, a little over three turns of the 8192-sample ring, so the wrap
    // is crossed several times.
    const std::vector<float> out = run(3 * 8192 / kBlock + 3);
    for (int64_t n = 3; n < static_cast<int64_t>(out.size()); ++n) {
        const float expected = static_cast<float>(0.5 * static_cast<double>(signal(n - 3)) +
                                                  0.5 * static_cast<double>(signal(n - 2)));
        ASSERT_EQ(out[static_cast<size_t>(n)], expected) << n;
    }
}

TEST_F(ModDelayTest, LfoTable) {
    EXPECT_EQ(delay.lfoLength(), CModDelay::kLfoSize);
    EXPECT_EQ(delay.lfoEntry(0), 0.0f);
    EXPECT_EQ(delay.lfoEntry(8192), 1.0f);
    EXPECT_NEAR(delay.lfoEntry(4096), 0.5f, 1e-6f);
    EXPECT_NEAR(delay.lfoEntry(16383), delay.lfoEntry(1), 1e-7f);
    // Entry 0 is 0, so halfway between entries 0 and 1 just half of entry 1 remains.
    EXPECT_EQ(delay.lfoValue(0.5), 0.5f * delay.lfoEntry(1));
    EXPECT_FLOAT_EQ(delay.lfoValue(8191.25), 0.75f * delay.lfoEntry(8191) + 0.25f * delay.lfoEntry(8192));
    // Reading past the end wraps to the start.
    EXPECT_FLOAT_EQ(delay.lfoValue(16383.5), 0.5f * delay.lfoEntry(16383));
}

TEST_F(ModDelayTest, TheLfoRunsFreelyAcrossBlocks) {
    delay.setDepth(20.0);
    delay.setPhaseStep(37.5);
    delay.prepare();
    run(100);
    // 37.5 * 6400 samples is 240000 table steps; less 14 full turns of 16384 that leaves 10624.
    EXPECT_DOUBLE_EQ(delay.getPhase(), std::fmod(37.5 * 100 * kBlock, 16384.0));
    // A swept delay stays within the signal's range: it only reads between written samples.
    const std::vector<float> out = run(100, 100 * kBlock);
    for (float v : out) ASSERT_LE(std::fabs(v), 1.01f);
}

TEST_F(ModDelayTest, ResetSilencesAndUnpreparedDoesNothing) {
    std::vector<float> block(kBlock, 0.5f);
    delay.process(block.data(), kBlock);
    for (float v : block) EXPECT_EQ(v, 0.5f);

    delay.setDepth(10.0);
    delay.prepare();
    delay.setPhase(8192.0);
    run(5);
    delay.reset();
    EXPECT_EQ(delay.getPhase(), 0.0);
    // reset put the phase back to 0, which would mean no delay, so it is moved to the LFO's peak
    // again. The depth of 10 survives the reset: ten silent samples come first, then signal(1000).
    delay.setPhase(8192.0);
    const std::vector<float> out = run(1, 1000);
    for (int64_t i = 0; i < kBlock; ++i)
        ASSERT_EQ(out[static_cast<size_t>(i)], i < 10 ? 0.0f : signal(1000 + i - 10)) << i;
}
