/*
 * Checks a second-order filter and its optional chained stage against responses worked out apart
 * from the class. A test designs a filter with designPeak, or with design from a type, two edge
 * frequencies, a gain and a Q, then sends samples through process, which works in place and keeps
 * its state between calls. Results are judged by the coefficients, by the gain measured at single
 * frequencies, or by the state left behind. The remaining tests cover gain modulated per sample,
 * the decay to zero, and designs at rate zero or above the Nyquist frequency.
 */
#include "engine/biquad.h"

#include "filter_response.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>

namespace {

// Analytic magnitude of the RBJ peaking filter: the analogue prototype at the pre-warped
// frequency, (s^2 + s (A/Q) + 1) / (s^2 + s /(A Q) + 1) evaluated through the bilinear transform.
double peakingMagnitude(double hz, double centre, double q, double gain, double rate) {
    // The root is taken because A acts twice: at the centre the numerator leaves alpha * A and the
    // denominator alpha / A, whose ratio is A squared. A gain of 4 gives A = 2 and a peak of 4.
    const double A = std::sqrt(gain);
    const double w0 = 2.0 * M_PI * centre / rate;
    const double alpha = std::sin(w0) / (2.0 * q);
    const double c = std::cos(w0);
    const std::complex<double> z = std::polar(1.0, -2.0 * M_PI * hz / rate); // z^-1
    const std::complex<double> num = (1.0 + alpha * A) - 2.0 * c * z + (1.0 - alpha * A) * z * z;
    const std::complex<double> den = (1.0 + alpha / A) - 2.0 * c * z + (1.0 - alpha / A) * z * z;
    return std::abs(num / den);
}

int stageCount(const CBiquad& b) {
    int n = 0;
    // The first stage counts too, so a filter without a cascade gives 1.
    for (const CBiquad* s = &b; s; s = s->chainedStage()) ++n;
    return n;
}

} // namespace

TEST(Biquad, NewFilterPassesItsInput) {
    CBiquad b;
    EXPECT_EQ(b.getType(), CBiquad::kNotDesigned);
    float block[4] = {1.0f, -0.5f, 0.25f, 3.0f};
    b.process(block, 4);
    EXPECT_EQ(block[0], 1.0f);
    EXPECT_EQ(block[1], -0.5f);
    EXPECT_EQ(block[2], 0.25f);
    EXPECT_EQ(block[3], 3.0f);
}

TEST(Biquad, PeakCoefficients) {
    CBiquad b;
    b.designPeak(44100, 1000, 2.0f, 4.0f);
    // Worked out in float, with a fixed order of operations, because the checks on omega and alpha
    // below ask for equality and not for a tolerance.
    const float omega = 1000.0f * 6.2831855f / 44100.0f;
    const float alpha = static_cast<float>(std::sin(double(omega)) / (2.0 * 2.0));
    const float co = std::cos(omega);
    const float A = 2.0f;
    EXPECT_EQ(b.getOmega(), omega);
    EXPECT_EQ(b.getAlpha(), alpha);
    EXPECT_EQ(b.A, A);
    // Equals 1 / (1 + alpha / A), the division by the leading denominator coefficient that scales
    // the others.
    const float norm = A / (A + alpha);
    EXPECT_NEAR(b.a0, (1.0f + alpha * A) * norm, 1e-6f);
    EXPECT_NEAR(b.a1, -2.0f * co * norm, 1e-6f);
    EXPECT_NEAR(b.a2, (1.0f - alpha * A) * norm, 1e-6f);
    // Numerator and denominator of a peak share the same middle term, so these two must match
    // exactly.
    EXPECT_EQ(b.b1, b.a1);
    EXPECT_EQ(b.b2, (A - alpha) / (A + alpha));
}

TEST(Biquad, UnityPeakIsTransparent) {
    // Exact up to the rounding of the float recursion (which low centre frequencies amplify, so
    // the check stays in the mid and high range).
    for (float hz : {632.0f, 1000.0f, 3557.0f, 15000.0f}) {
        CBiquad b;
        b.designPeak(44100, hz, 2.0f, 1.0f);
        // A gain of 1 makes A = 1, so 1 + alpha * A and 1 + alpha / A are the same and the two
        // halves of the filter cancel.
        EXPECT_EQ(b.a0, 1.0f);
        EXPECT_EQ(b.a1, b.b1);
        EXPECT_EQ(b.a2, b.b2);
        float block[256];
        for (int i = 0; i < 256; ++i) block[i] = std::sin(0.37f * i) * 0.8f;
        float ref[256];
        std::copy(block, block + 256, ref);
        b.process(block, 256);
        for (int i = 0; i < 256; ++i) ASSERT_NEAR(block[i], ref[i], 2e-5f) << hz << " at " << i;
    }
}

TEST(Biquad, PeakMagnitudeMatchesTheAnalyticResponse) {
    struct Case {
        float centre, q, gain, rate;
    };
    for (Case c : {Case{1000, 2, 4, 44100}, Case{159, 2, 0.25f, 44100}, Case{3557, 0.5f, 2, 48000},
                   Case{8000, 10, 3, 96000}}) {
        CBiquad b;
        b.designPeak(c.rate, c.centre, c.q, c.gain);
        // The probes lie on both sides of the centre, near and far, so a wrong width shows up as
        // well as a wrong peak. The highest, 24000 Hz at a rate of 96000, stays below Nyquist.
        for (double hz : {c.centre / 3.0, c.centre / 1.2, double(c.centre), c.centre * 1.2, c.centre * 3.0}) {
            const double got = measuredGain([&](float* s, int64_t n) { b.process(s, n); }, hz, c.rate);
            EXPECT_NEAR(toDb(got), toDb(peakingMagnitude(hz, c.centre, c.q, c.gain, c.rate)), 0.05)
                << c.centre << " at " << hz;
        }
        // The centre is lifted (or cut) by the linear gain itself.
        EXPECT_NEAR(peakingMagnitude(c.centre, c.centre, c.q, c.gain, c.rate), c.gain, 1e-9);
    }
}

TEST(Biquad, DesignFrequencyTerms) {
    struct Case {
        int64_t type;
        float expectedHz;
    };
    for (Case c :
         {Case{CBiquad::kPeaking, 200}, Case{CBiquad::kBandpass, 200}, Case{CBiquad::kHighShelf, 100},
          Case{CBiquad::kHighpass, 100}, Case{CBiquad::kLowShelf, 400}, Case{CBiquad::kLowpass, 400}}) {
        CBiquad b;
        // Peaking and band-pass take the geometric centre, sqrt(100 * 400) = 200 Hz, and derive Q
        // as centre over width, 200 / 300, ignoring the Q passed in. The high types use the lower
        // edge, the low types the upper one, and both keep the given Q.
        b.design(c.type, 44100, 100, 400, 2.0f, 0.7071f);
        EXPECT_FLOAT_EQ(b.getOmega(), c.expectedHz * 6.2831855f / 44100.0f) << c.type;
        if (c.type == CBiquad::kPeaking || c.type == CBiquad::kBandpass)
            EXPECT_FLOAT_EQ(b.getQ(), 200.0f / 300.0f);
        else
            EXPECT_FLOAT_EQ(b.getQ(), 0.7071f);
        EXPECT_EQ(b.getLowerEdge(), 100.0f);
        EXPECT_EQ(b.getUpperEdge(), 400.0f);
    }
}

TEST(Biquad, DesignResponsesAtTheirReferenceFrequencies) {
    const float rate = 44100;
    auto gainAt = [&](CBiquad& b, double hz) {
        return measuredGain([&](float* s, int64_t n) { b.process(s, n); }, hz, rate);
    };
    CBiquad lp, hp, bp, ls, hs;
    lp.design(CBiquad::kLowpass, rate, 100, 1000, 1, 0.7071f);
    hp.design(CBiquad::kHighpass, rate, 1000, 4000, 1, 0.7071f);
    // The edges 500 and 2000 put the centre at sqrt(500 * 2000) = 1000 Hz, where the gain is
    // checked below.
    bp.design(CBiquad::kBandpass, rate, 500, 2000, 1, 0.7071f);
    ls.design(CBiquad::kLowShelf, rate, 100, 1000, 4, 0.7071f);
    hs.design(CBiquad::kHighShelf, rate, 1000, 4000, 4, 0.7071f);
    EXPECT_NEAR(toDb(gainAt(lp, 1000)), -3.01, 0.05); // Butterworth corner
    EXPECT_NEAR(gainAt(lp, 50), 1.0, 0.01);
    EXPECT_NEAR(toDb(gainAt(hp, 1000)), -3.01, 0.05);
    EXPECT_NEAR(gainAt(hp, 15000), 1.0, 0.01);
    EXPECT_NEAR(gainAt(bp, 1000), 1.0, 0.01); // 0 dB at the geometric centre
    EXPECT_NEAR(gainAt(ls, 30), 4.0, 0.05);   // the shelf lifts by the linear gain
    EXPECT_NEAR(gainAt(ls, 15000), 1.0, 0.01);
    EXPECT_NEAR(gainAt(hs, 18000), 4.0, 0.1);
    EXPECT_NEAR(gainAt(hs, 50), 1.0, 0.01);
    // Half of the decibels is the square root of the linear gain: sqrt(4) = 2.
    EXPECT_NEAR(gainAt(ls, 1000), 2.0, 0.02); // half the gain in dB at the corner
}

TEST(Biquad, CascadeSplitsQAndGain) {
    CBiquad b;
    b.design(CBiquad::kLowpass, 44100, 100, 400, 1.0f, 0.7071f);
    b.setCascade(true);
    ASSERT_EQ(stageCount(b), 2);
    // The two Q values of a fourth-order Butterworth filter. Their product is 0.7071, the Q of the
    // single stage.
    EXPECT_FLOAT_EQ(b.getQ(), 0.54118f);
    EXPECT_FLOAT_EQ(b.chainedStage()->getQ(), 1.3065f);
    CBiquad* second = b.chainedStage();
    // Asking again for a cascade that exists must keep the same stage, not build or append
    // another.
    b.setCascade(true);
    EXPECT_EQ(b.chainedStage(), second);
    EXPECT_EQ(stageCount(b), 2);
    b.setCascade(false);
    EXPECT_EQ(stageCount(b), 1);
    EXPECT_FLOAT_EQ(b.getQ(), 0.7071f);

    CBiquad p;
    p.design(CBiquad::kPeaking, 44100, 500, 2000, 4.0f, 1.0f);
    p.setCascade(true);
    ASSERT_EQ(stageCount(p), 2);
    // Each stage gets A = sqrt(2), a gain of 2 at the centre, and the two multiply to the full 4.
    EXPECT_FLOAT_EQ(p.A, std::sqrt(2.0f));
    EXPECT_FLOAT_EQ(p.chainedStage()->A, std::sqrt(2.0f));
    EXPECT_NEAR(measuredGain([&](float* s, int64_t n) { p.process(s, n); }, 1000, 44100), 4.0, 0.01);
    p.setCascade(false); // back to one stage with the whole gain
    EXPECT_FLOAT_EQ(p.A, 2.0f);

    // A fourth-order low-pass: 6 dB down at the corner, twice the slope of one stage.
    CBiquad c;
    c.design(CBiquad::kLowpass, 44100, 100, 1000, 1.0f, 0.7071f);
    c.setCascade(true);
    // A low-pass stage has a gain equal to its Q at the corner, so the cascade gives 0.54118 *
    // 1.3065 = 0.7071, the same -3.01 dB as one stage.
    EXPECT_NEAR(toDb(measuredGain([&](float* s, int64_t n) { c.process(s, n); }, 1000, 44100)), -3.01, 0.05);
    // The expected value is the fourth-order Butterworth magnitude, hence the power of 2 * 4 = 8.
    // The tangents account for the frequency warping of the bilinear transform. Here the ratio is
    // about 4.1, which gives roughly -49 dB.
    EXPECT_NEAR(toDb(measuredGain([&](float* s, int64_t n) { c.process(s, n); }, 4000, 44100)),
                20.0 * std::log10(1.0 / std::sqrt(1.0 + std::pow(std::tan(M_PI * 4000 / 44100) /
                                                                     std::tan(M_PI * 1000 / 44100),
                                                                 8.0))),
                0.1);
}

TEST(Biquad, GainSettersReachEveryStage) {
    CBiquad b;
    b.design(CBiquad::kPeaking, 44100, 500, 2000, 1.0f, 1.0f);
    b.setCascade(true);
    b.setGain(9.0f);
    // setGain stores the root, sqrt(9) = 3, while setAmplitude below stores its argument as it
    // stands. Both write the same number into each stage, without the split that setCascade makes.
    EXPECT_FLOAT_EQ(b.A, 3.0f);
    EXPECT_FLOAT_EQ(b.chainedStage()->A, 3.0f);
    b.setAmplitude(1.5f);
    EXPECT_FLOAT_EQ(b.A, 1.5f);
    EXPECT_FLOAT_EQ(b.chainedStage()->A, 1.5f);
}

TEST(Biquad, ResetClearsOnlyTheFirstStage) {
    CBiquad b;
    b.design(CBiquad::kLowpass, 44100, 100, 1000, 1.0f, 0.7071f);
    b.setCascade(true);
    // A constant input of ones leaves both stages with state other than zero, so the checks can
    // tell a cleared stage from an untouched one.
    float block[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    b.process(block, 8);
    b.reset();
    EXPECT_EQ(b.x0, 0.0f);
    EXPECT_EQ(b.y1, 0.0f);
    EXPECT_EQ(b.y2, 0.0f);
    // The chained stage keeps its last input and output through the reset, so its old signal still
    // shapes the samples that follow.
    EXPECT_NE(b.chainedStage()->x0, 0.0f);
    EXPECT_NE(b.chainedStage()->y1, 0.0f);
}

TEST(Biquad, InitReturnsToPassThrough) {
    CBiquad b;
    b.design(CBiquad::kLowpass, 44100, 100, 1000, 1.0f, 0.7071f);
    b.setCascade(true);
    EXPECT_EQ(b.init(), 0);
    EXPECT_EQ(b.chainedStage(), nullptr);
    EXPECT_EQ(b.getType(), CBiquad::kNotDesigned);
    EXPECT_EQ(b.getSampleRate(), 0.0f);
    float x = 0.5f;
    b.process(&x, 1);
    EXPECT_EQ(x, 0.5f);
}

TEST(Biquad, ModulatedGainFollowsTheModulation) {
    CBiquad mod, fixed;
    // Designed with a gain of 1, so the match with the fixed gain of 4 can come from the
    // modulation alone. Centre and Q must agree in both filters.
    mod.designPeak(44100, 1000, 2, 1);
    fixed.designPeak(44100, 1000, 2, 4);
    float a[256], b[256], m[256];
    for (int i = 0; i < 256; ++i) {
        a[i] = b[i] = std::sin(0.2f * i);
        m[i] = 2.0f;
    }
    mod.processModulated(a, 256, m, 2.0f); // depth 2 x modulation 2 = gain 4 at every sample
    fixed.process(b, 256);
    for (int i = 0; i < 256; ++i) ASSERT_FLOAT_EQ(a[i], b[i]) << i;
}

TEST(Biquad, DenormalsAreFlushedAndDecayReachesZero) {
    CBiquad b;
    b.designPeak(44100, 1000, 2, 4);
    float block[512] = {1.0f};
    block[1] = std::numeric_limits<float>::denorm_min();
    b.process(block, 2);
    // x0 holds the latest input, here the denormal, which must have been replaced by zero on its
    // way in.
    EXPECT_EQ(b.x0, 0.0f);
    std::fill(block, block + 512, 0.0f);
    bool sawDenormal = false;
    for (int k = 0; k < 400; ++k) {
        // Process has overwritten the block with its output, so the silence must be written again
        // before each of the 400 rounds.
        std::fill(block, block + 512, 0.0f);
        b.process(block, 512);
        // For float, min() is the smallest normal number, so a value other than zero below it is a
        // denormal.
        for (float v : block) sawDenormal |= v != 0.0f && std::fabs(v) < std::numeric_limits<float>::min();
    }
    EXPECT_FALSE(sawDenormal);
    // Exactly zero, not just small: the feedback has died out completely and no tiny remainder
    // keeps circulating.
    EXPECT_EQ(b.y1, 0.0f);
    EXPECT_EQ(b.y2, 0.0f);
}

TEST(Biquad, RateZeroDesignsNothing) {
    CBiquad b;
    b.designPeak(0, 1000, 2, 4);
    // The rate is a divisor in omega, so a rate of 0 must leave the pass-through coefficients in
    // place, a0 = 1 and no feedback.
    EXPECT_EQ(b.a0, 1.0f);
    EXPECT_EQ(b.b1, 0.0f);
    CBiquad d;
    d.design(CBiquad::kLowpass, 0, 100, 400, 1, 0.7071f);
    EXPECT_EQ(d.a0, 1.0f);
    float x = 0.3f;
    d.process(&x, 1);
    EXPECT_EQ(x, 0.3f);
}

TEST(Biquad, DesignFrequencyIsLimitedBelowNyquist) {
    CBiquad b;
    // A low shelf uses the upper edge, 20000 Hz, which is above the Nyquist frequency of 11025 Hz.
    // The limit of 0.49 times the rate brings it down to 10804.5 Hz.
    b.design(CBiquad::kLowShelf, 22050, 100, 20000, 2, 0.7071f);
    EXPECT_FLOAT_EQ(b.getOmega(), 0.49f * 22050.0f * 6.2831855f / 22050.0f);
    CBiquad p;
    p.designPeak(22050, 16000, 2, 4);
    // Without the limit 16000 Hz would give an omega of about 4.56, beyond pi, where the sine and
    // with it alpha turn negative.
    EXPECT_LT(p.getOmega(), 3.1415927f);
    EXPECT_GT(p.getAlpha(), 0.0f);
    // At 44.1 kHz a 20 kHz design is not touched.
    CBiquad q;
    q.designPeak(44100, 20000, 2, 4);
    // The limit at this rate is 21609 Hz, so 20000 Hz passes through and the result must be exact.
    EXPECT_EQ(q.getOmega(), 20000.0f * 6.2831855f / 44100.0f);
}
