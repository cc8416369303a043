/*
 * Checks the recursive filter's design, its response and its behaviour at the edges of its
 * settings. Type, rate, cutoff and four-pole mode are set first, then blocks are processed in
 * place; coefficients and history fields are read directly where exact values matter. Responses
 * are measured with sines and compared with a closed formula. Four-pole mode chains a second stage
 * that follows the first one's rate and cutoff, so several tests inspect both stages. History
 * lives in the filter between calls, which is why most cases build a new one.
 */
#include "engine/butter_filter.h"

#include "filter_response.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Analytic magnitude of a bilinear-transform Butterworth filter of the given order.
double butterworth(double hz, double cutoff, double rate, int order, bool highpass) {
    // The tangents account for the frequency warping of the bilinear transform. At the cutoff the
    // ratio is 1, so the result is 1 / sqrt(2), about 0.707, for any order and for both lowpass
    // and highpass.
    const double ratio = std::tan(M_PI * hz / rate) / std::tan(M_PI * cutoff / rate);
    const double x = highpass ? 1.0 / ratio : ratio;
    return 1.0 / std::sqrt(1.0 + std::pow(x, 2.0 * order));
}

// Judges one section only; a four-pole filter needs a second call for its chained stage.
bool isStable(const CButterFilter& f) {
    // Both poles inside the unit circle (the stability triangle of a second-order section).
    return std::fabs(f.b2) < 1.0f && std::fabs(f.b1) < 1.0f + f.b2;
}

// About 1.4e-43: not zero, yet far below the smallest normal float of about 1.2e-38.
const float kDenormal = std::numeric_limits<float>::denorm_min() * 100.0f;

} // namespace

TEST(ButterFilter, NewFilterIsSilentUntilRateAndCutoffAreSet) {
    CButterFilter f;
    EXPECT_FLOAT_EQ(f.getDamping(), 1.41421f);
    float block[4] = {1.0f, 0.5f, -0.5f, 1.0f};
    f.process(block, 4);
    for (float v : block) EXPECT_EQ(v, 0.0f);

    // A rate without a cutoff, or a cutoff without a rate, designs nothing.
    CButterFilter g;
    // a0 staying at zero shows that no design has run; one made with a missing rate would divide
    // by zero.
    g.setSampleRate(44100);
    EXPECT_EQ(g.a0, 0.0f);
    CButterFilter h;
    h.setCutoff(1000);
    EXPECT_EQ(h.a0, 0.0f);
    EXPECT_EQ(h.getCutoff(), 1000.0f);
    h.setSampleRate(44100); // the rate then designs with the stored cutoff
    EXPECT_GT(h.a0, 0.0f);
    EXPECT_TRUE(std::isfinite(h.b1));
}

TEST(ButterFilter, CutoffBelowOneHertzIsRaised) {
    CButterFilter f;
    f.setSampleRate(44100);
    f.setCutoff(0.2f);
    EXPECT_EQ(f.getCutoff(), 1.0f);
}

TEST(ButterFilter, LowpassCoefficientsAtAKnownDesign) {
    CButterFilter f;
    f.setSampleRate(44100);
    f.setCutoff(1000);
    // The comparisons below are exact, so the rounding steps matter: the angle is formed in float,
    // the tangent in double, and the result goes back to float. Here k is about 14.01 and n about
    // 0.0046.
    const float k = static_cast<float>(1.0 / std::tan(double(3.1415927f * 1000.0f / 44100.0f)));
    const float n = 1.0f / (k * 1.41421f + 1.0f + k * k);
    EXPECT_EQ(f.a0, n);
    EXPECT_EQ(f.a1, 2.0f * n);
    EXPECT_EQ(f.a2, n);
    EXPECT_EQ(f.b1, 2.0f * (1.0f - k * 1.0f * k) * n);
    EXPECT_EQ(f.b2, (1.0f - k * 1.41421f + k * 1.0f * k) * n);
    // DC gain of the section is 1.
    EXPECT_NEAR((f.a0 + f.a1 + f.a2) / (1.0f + f.b1 + f.b2), 1.0f, 1e-4f);
}

TEST(ButterFilter, MagnitudeMatchesTheAnalyticResponse) {
    struct Case {
        int64_t type;
        bool fourPole;
        float rate, cutoff;
    };
    const Case cases[] = {
        {CButterFilter::kLowpass, false, 44100, 1000},  {CButterFilter::kLowpass, true, 44100, 1000},
        {CButterFilter::kHighpass, false, 44100, 1000}, {CButterFilter::kHighpass, true, 48000, 500},
        {CButterFilter::kLowpass, false, 96000, 8000},
    };
    for (const Case& c : cases) {
        CButterFilter f;
        f.setType(c.type);
        if (c.fourPole) f.setFourPole(true);
        f.setSampleRate(c.rate);
        f.setCutoff(c.cutoff);
        for (double hz : {c.cutoff / 4.0, c.cutoff / 2.0, double(c.cutoff), c.cutoff * 2.0, c.cutoff * 4.0}) {
            const double expected =
                butterworth(hz, c.cutoff, c.rate, c.fourPole ? 4 : 2, c.type == CButterFilter::kHighpass);
            // The same filter serves all five frequencies and carries its history from one to the
            // next. That does no harm, because measuredGain compares only the second half of its
            // one-second run.
            const double got = measuredGain([&](float* b, int64_t n) { f.process(b, n); }, hz, c.rate);
            EXPECT_NEAR(toDb(got), toDb(expected), 0.05)
                << "type " << c.type << " four " << c.fourPole << " cutoff " << c.cutoff << " at " << hz;
        }
    }
}

TEST(ButterFilter, BandpassPassesItsCentre) {
    CButterFilter f;
    f.setType(CButterFilter::kBandpass);
    f.setSampleRate(44100);
    f.setCutoff(1000);
    EXPECT_NEAR(measuredGain([&](float* b, int64_t n) { f.process(b, n); }, 1000, 44100), 1.0, 2e-3);
    EXPECT_LT(measuredGain([&](float* b, int64_t n) { f.process(b, n); }, 100, 44100), 0.15);
}

TEST(ButterFilter, FourPoleChainsOneStageWithTheCascadeDampings) {
    CButterFilter f;
    f.setSampleRate(44100);
    f.setCutoff(1000);
    f.setFourPole(true);
    ASSERT_NE(f.chainedStage(), nullptr);
    CButterFilter* second = f.chainedStage();
    // These are 2 cos(pi/8) and 2 cos(3 pi/8), the dampings of a fourth-order Butterworth split
    // into two sections. Each section's gain at the cutoff is 1 / damping, so together they give 1
    // / (1.8478 * 0.7654), about 0.707.
    EXPECT_FLOAT_EQ(f.getDamping(), 1.8478f);
    EXPECT_FLOAT_EQ(second->getDamping(), 0.7654f);
    EXPECT_EQ(second->getCutoff(), 1000.0f);
    EXPECT_EQ(second->getSampleRate(), 44100.0f);
    // Repeating the call must neither replace the stage nor hang a third one behind it.
    f.setFourPole(true);
    EXPECT_EQ(f.chainedStage(), second);
    EXPECT_EQ(second->chainedStage(), nullptr);

    f.setCutoff(2000); // reaches both stages
    EXPECT_EQ(second->getCutoff(), 2000.0f);
    f.setSampleRate(48000);
    EXPECT_EQ(second->getSampleRate(), 48000.0f);

    // The pointer in second is not used from here on, since the filter no longer has a chained
    // stage. What remains must equal a filter that was never four-pole, so the damping has to be
    // restored and the coefficients designed again.
    f.setFourPole(false);
    EXPECT_EQ(f.chainedStage(), nullptr);
    EXPECT_FLOAT_EQ(f.getDamping(), 1.41421f);
    CButterFilter single;
    single.setSampleRate(48000);
    single.setCutoff(2000);
    EXPECT_EQ(f.a0, single.a0);
    EXPECT_EQ(f.b1, single.b1);
    EXPECT_EQ(f.b2, single.b2);
}

// The plug-in switches four-pole mode on before it knows the rate or the cutoff.
TEST(ButterFilter, FourPoleBeforeRateAndCutoff) {
    CButterFilter f;
    f.setFourPole(true);
    f.setType(CButterFilter::kLowpass);
    f.setSampleRate(44100);
    f.setCutoff(414.7f);
    for (const CButterFilter* s :
         {static_cast<const CButterFilter*>(&f), static_cast<const CButterFilter*>(f.chainedStage())}) {
        // Both stages are checked because the chained one exists before any rate is known and gets
        // its design only through the later setters.
        EXPECT_TRUE(std::isfinite(s->a0) && std::isfinite(s->b1) && std::isfinite(s->b2));
        EXPECT_TRUE(isStable(*s));
    }
    EXPECT_NEAR(measuredGain([&](float* b, int64_t n) { f.process(b, n); }, 414.7, 44100),
                butterworth(414.7, 414.7, 44100, 4, false), 2e-3);
}

TEST(ButterFilter, BypassLeavesTheBlockUntouched) {
    CButterFilter f;
    f.setType(CButterFilter::kBypass);
    f.setFourPole(true);
    f.setSampleRate(44100);
    f.setCutoff(100);
    float block[3] = {0.75f, kDenormal, -0.25f};
    f.process(block, 3);
    EXPECT_EQ(block[0], 0.75f);
    // The denormal must survive too: bypass skips the flushing that the other types apply to their
    // input.
    EXPECT_EQ(block[1], kDenormal);
    EXPECT_EQ(block[2], -0.25f);
}

TEST(ButterFilter, DenormalInputIsFlushedBeforeFiltering) {
    for (int64_t type : {0, 1, 2}) {
        CButterFilter f;
        f.setType(type);
        f.setSampleRate(44100);
        f.setCutoff(1000);
        float block[1] = {-kDenormal};
        f.process(block, 1);
        EXPECT_EQ(f.x0, 0.0f) << type;
        // EXPECT_EQ treats -0.0 and 0.0 as equal, so the sign bit is checked separately: a
        // negative denormal has to become +0.0.
        EXPECT_FALSE(std::signbit(f.x0)) << type;
        EXPECT_EQ(block[0], 0.0f) << type;
    }
}

TEST(ButterFilter, DecayingFilterReachesExactlyZero) {
    for (int64_t type : {0, 1}) {
        CButterFilter f;
        f.setType(type);
        f.setFourPole(true);
        f.setSampleRate(44100);
        f.setCutoff(3000);
        // A unit impulse: the remaining 511 samples are zero. The 200 blocks cover 102400 samples,
        // about 2.3 seconds.
        float block[512] = {1.0f};
        bool sawDenormal = false;
        for (int b = 0; b < 200; ++b) {
            f.process(block, 512);
            for (float v : block)
                sawDenormal |= v != 0.0f && std::fabs(v) < std::numeric_limits<float>::min();
            // Processing is in place, so without this the filter's output would be fed back as its
            // next input.
            std::fill(block, block + 512, 0.0f);
        }
        EXPECT_FALSE(sawDenormal);
        EXPECT_EQ(f.y1, 0.0f);
        EXPECT_EQ(f.y2, 0.0f);
    }
}

// Damping can ask for 20 kHz whatever the rate; at low rates the design stays below Nyquist.
TEST(ButterFilter, HighCutoffAtLowRatesStaysStable) {
    for (float rate : {22050.0f, 32000.0f}) {
        for (int64_t type : {0, 1}) {
            CButterFilter f;
            f.setType(type);
            f.setFourPole(true);
            f.setSampleRate(rate);
            // Nyquist is 11025 Hz and 16000 Hz at these rates. Past it the tangent in the design
            // turns negative, which would put poles outside the unit circle.
            f.setCutoff(20000);
            EXPECT_EQ(f.getCutoff(), 20000.0f); // the setting is kept, only the design is limited
            EXPECT_TRUE(isStable(f)) << rate << " " << type;
            EXPECT_TRUE(isStable(*f.chainedStage())) << rate << " " << type;
            float block[512];
            for (int b = 0; b < 20; ++b) {
                // Alternating signs make a tone exactly at Nyquist, the hardest one for a design
                // limited to just below it. The loose bound of 2 only has to catch growth over the
                // 20 blocks.
                for (int i = 0; i < 512; ++i) block[i] = (i % 2) ? 0.5f : -0.5f;
                f.process(block, 512);
            }
            for (float v : block) ASSERT_LT(std::fabs(v), 2.0f);
        }
    }
    // At 44.1 kHz the limit changes nothing.
    CButterFilter f;
    // The design limit is 0.49 times the rate, here 21609 Hz, so a 20 kHz cutoff passes through
    // unchanged.
    f.setSampleRate(44100);
    f.setCutoff(20000);
    const float k = static_cast<float>(1.0 / std::tan(double(3.1415927f * 20000.0f / 44100.0f)));
    EXPECT_EQ(f.a0, 1.0f / (k * 1.41421f + 1.0f + k * 1.0f * k));
}

TEST(ButterFilter, Extras) {
    CButterFilter f;
    // For pair i of n the damping is 2 cos((2i - 1) pi / 4n): pair 1 of 2 gives 2 cos(pi/8), pair
    // 2 gives 2 cos(3 pi/8).
    f.setPolePair(1, 2);
    EXPECT_NEAR(f.getDamping(), 1.847759f, 1e-5f);
    f.setPolePair(2, 2);
    EXPECT_NEAR(f.getDamping(), 0.765367f, 1e-5f);

    f.setSampleRate(44100);
    f.setResonance(0.0f); // s = 1: the single-section damping
    EXPECT_FLOAT_EQ(f.getDamping(), 1.41421f);
    f.setResonance(1.0f); // s = 2
    EXPECT_FLOAT_EQ(f.getDamping(), 0.5f);
    // The two branches meet at s = 1.707107.
    f.setResonance(0.707106f);
    const float below = f.getDamping();
    f.setResonance(0.707108f);
    EXPECT_NEAR(below, f.getDamping(), 1e-4f);

    f.setup(CButterFilter::kHighpass, 1.41421f, 1.0f, 0.5f);
    EXPECT_EQ(f.getType(), CButterFilter::kHighpass);
    EXPECT_EQ(f.getCutoff(), 1.0f);

    // Written straight into the output history, so activity can be tested without running any
    // samples.
    f.y1 = 0.25f;
    EXPECT_TRUE(f.isActive());
    f.y1 = f.y2 = 0.0f;
    EXPECT_FALSE(f.isActive());

    float c = 0.0f;
    // The result comes back through the first argument, here about 0.98987.
    CButterFilter::bandCentreCos(c, 1000, 1000, 44100); // a band of zero width: cos of its centre
    EXPECT_NEAR(c, std::cos(2.0 * M_PI * 1000 / 44100), 1e-6);

    // With zero allpass coefficients each allpass is a negated unit delay; the first output is a0
    // times the input.
    CButterFilter v;
    v.setSampleRate(44100);
    v.setCutoff(1000);
    float block[64] = {1.0f};
    v.processVariant(block, 64);
    for (float s : block) EXPECT_TRUE(std::isfinite(s));
    EXPECT_EQ(block[0], v.a0);
}
