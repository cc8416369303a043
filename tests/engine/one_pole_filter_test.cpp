/*
 * Checks a one-pole filter whose state is the input times one coefficient plus the previous state
 * times the other, rounded to float at each step. Most tests set the rate, then the cutoff, and
 * compare the coefficients or samples with the same formula written out, often to the bit. The
 * rest cover the highpass output, the decay to zero, the block call, the two base interfaces, and
 * a peak follower that starts from the filter's state.
 */
#include "engine/one_pole_filter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

TEST(OnePoleFilter, NewFilterPassesItsInput) {
    COnePoleFilter f;
    EXPECT_EQ(f.getType(), 7);
    EXPECT_EQ(f.inputCoefficient(), 1.0);
    EXPECT_EQ(f.feedbackCoefficient(), 0.0);
    for (float x : {0.25f, -1.0f, 3.5f, 0.0f}) EXPECT_EQ(f.process(x), x);
}

TEST(OnePoleFilter, CutoffCoefficients) {
    struct Case {
        float rate, cutoff;
    };
    for (Case c : {Case{44100, 1}, Case{44100, 1000}, Case{48000, 414.7f}, Case{96000, 20000}}) {
        COnePoleFilter f;
        f.setSampleRate(c.rate);
        f.setCutoff(c.cutoff);
        // For 1000 Hz at 44100 Hz the exponent is about -0.1425, giving a feedback of about 0.867
        // and an input coefficient of 0.133. The two add up to 1, so a constant input passes the
        // lowpass at unity gain.
        const double b1 = std::exp(-2.0 * 3.141592653589793 * double(c.cutoff) / double(c.rate));
        EXPECT_DOUBLE_EQ(f.feedbackCoefficient(), b1) << c.rate << " " << c.cutoff;
        EXPECT_DOUBLE_EQ(f.inputCoefficient(), 1.0 - b1);
    }
    COnePoleFilter f;
    f.setSampleRate(44100);
    f.setCutoff(1);
    EXPECT_NEAR(f.feedbackCoefficient(), 0.999858, 1e-6);
}

TEST(OnePoleFilter, ProcessRoundsTheDoubleSumToFloat) {
    COnePoleFilter f;
    f.setSampleRate(44100);
    f.setCutoff(500);
    float state = 0.0f;
    for (int i = 0; i < 50; ++i) {
        const float x = std::sin(0.1f * i);
        // The products and the sum are double, but the state fed back is the rounded float.
        // Keeping the state in double would drift away from these exact comparisons.
        state = static_cast<float>(double(x) * f.inputCoefficient() + double(state) * f.feedbackCoefficient());
        ASSERT_EQ(f.process(x), state) << i;
    }
}

TEST(OnePoleFilter, HighpassOfAConstantDecaysWhileTheStateSettles) {
    COnePoleFilter f;
    f.setSampleRate(44100);
    f.setCutoff(100);
    f.setHighpass(true);
    float prev = f.process(0.5f);
    EXPECT_GT(prev, 0.0f);
    for (int i = 0; i < 20000; ++i) {
        const float y = f.process(0.5f);
        // Equal neighbours are allowed because the state can stop moving once its step is smaller
        // than half an ulp.
        ASSERT_LE(y, prev);
        prev = y;
    }
    // The float state stalls within a few ulps of the constant.
    EXPECT_NEAR(prev, 0.0f, 1e-5f);
    EXPECT_NEAR(f.state, 0.5f, 1e-5f);
}

TEST(OnePoleFilter, DecayingStateReachesExactlyZero) {
    COnePoleFilter f;
    f.setSampleRate(44100);
    f.setCutoff(2000);
    f.process(1.0f);
    bool sawDenormal = false;
    // The feedback here is about 0.752, so the state nears the denormal range after some 300
    // steps; the large limit just ends the loop if zero is never reached. Rounding alone would not
    // get there: two smallest denormals times 0.752 are 1.5 units, which rounds back to 2.
    for (int i = 0; i < 100000 && f.state != 0.0f; ++i) {
        const float y = f.process(0.0f);
        sawDenormal |= y != 0.0f && std::fabs(y) < std::numeric_limits<float>::min();
    }
    EXPECT_FALSE(sawDenormal);
    EXPECT_EQ(f.state, 0.0f);
    EXPECT_FALSE(std::signbit(f.state));
}

TEST(OnePoleFilter, BlockMatchesSamples) {
    COnePoleFilter a, b;
    // Both filters get the same settings but hold separate states, so the sample loop on b cannot
    // disturb the block call on a.
    for (COnePoleFilter* f : {&a, &b}) {
        f->setSampleRate(32000);
        f->setCutoff(300);
    }
    float block[64];
    for (int i = 0; i < 64; ++i) block[i] = (i % 7) * 0.1f - 0.3f;
    float ref[64];
    for (int i = 0; i < 64; ++i) ref[i] = b.process(block[i]);
    a.processBlock(block, 64);
    EXPECT_EQ(std::memcmp(block, ref, sizeof block), 0);
}

// The interfaces reach the same filter.
TEST(OnePoleFilter, InterfacesForwardToTheFilter) {
    COnePoleFilter f;
    IApCore& core = f;
    IFilter& filt = f;
    core.setSampleRate(48000);
    filt.setCutoff(1000);
    EXPECT_DOUBLE_EQ(f.feedbackCoefficient(), std::exp(-2.0 * 3.141592653589793 * 1000.0 / 48000.0));
    // The time and gain set here must leave the output alone: the first sample below is still the
    // plain input coefficient.
    core.setTime(1.0f);
    core.setGain(0.5f);
    EXPECT_EQ(core.getType(), 7);
    const float y = core.process(1.0f);
    EXPECT_FLOAT_EQ(y, float(f.inputCoefficient()));
    EXPECT_EQ(filt.process(0.0f), static_cast<float>(double(y) * f.feedbackCoefficient()));
}

TEST(OnePoleFilter, RateZeroKeepsPassThrough) {
    COnePoleFilter f;
    // A zero rate with a zero cutoff would make the exponent 0 / 0, a NaN that would stay in the
    // state. The coefficients must remain those of a new filter.
    f.setSampleRate(0.0f);
    f.setCutoff(0.0f);
    EXPECT_EQ(f.inputCoefficient(), 1.0);
    EXPECT_EQ(f.feedbackCoefficient(), 0.0);
    EXPECT_EQ(f.process(0.75f), 0.75f);
}

TEST(OnePoleFilter, CutoffIsLimitedBelowNyquist) {
    COnePoleFilter f;
    f.setSampleRate(22050);
    f.setCutoff(20000);
    // 20000 Hz is above half of 22050 Hz, so the cutoff is held at 0.49 of the rate, 10804.5 Hz.
    EXPECT_DOUBLE_EQ(f.feedbackCoefficient(), std::exp(-2.0 * 3.141592653589793 * 0.49));
}

// Silence into a peak follower at rest, taken at once, against the same follower's steps: the same
// outputs to the bit, the same state, last output and peak, whichever sign of zero it rests at or the
// silence has. A follower that still holds something is not at rest.
TEST(OnePoleFilter, PeakFollowerAtRestGivesItsStepsOverSilenceAtOnce) {
    COnePoleFilter detector;
    detector.setSampleRate(44100.0f);
    detector.setCutoff(1.0f);
    const float kNegativeZero = -0.0f;
    for (const float rest : {0.0f, kNegativeZero})
        for (const float silence : {0.0f, kNegativeZero}) {
            // The outputs start at 1.0f so that a sample left unwritten by one run differs from
            // the other's zeros.
            std::vector<float> in(64, silence), stepped(64, 1.0f), atOnce(64, 1.0f);
            detector.state = rest;
            CPeakFollowerRun steps = detector.peakFollower(in.data(), stepped.data(), rest);
            // Both runs are created before either advances, so they start from the same detector
            // state.
            CPeakFollowerRun rested = detector.peakFollower(in.data(), atOnce.data(), rest);
            ASSERT_TRUE(rested.isAtRest());
            steps.runAll(64);
            rested.restThrough(64);
            EXPECT_EQ(std::memcmp(stepped.data(), atOnce.data(), sizeof(float) * 64), 0);
            // 0.0f == -0.0f is true, so the signs have to be compared separately from the values.
            for (auto [a, b] : {std::pair{steps.getState(), rested.getState()},
                                std::pair{steps.lastOutput(), rested.lastOutput()},
                                std::pair{steps.blockPeak(), rested.blockPeak()}})
                EXPECT_EQ(std::signbit(a), std::signbit(b)) << a << " " << b;
            EXPECT_EQ(steps.getState(), rested.getState());
            EXPECT_TRUE(rested.isDone());
        }
    // 1e-30f is tiny but still a normal float: being at rest means exactly zero, not merely
    // inaudible.
    detector.state = 1e-30f;
    std::vector<float> in(8, 0.0f), out(8);
    EXPECT_FALSE(detector.peakFollower(in.data(), out.data(), 0.0f).isAtRest());
    detector.state = 0.0f;
    EXPECT_FALSE(detector.peakFollower(in.data(), out.data(), 0.5f).isAtRest());
}
