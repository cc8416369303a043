// Every recursive filter of the engine at every sample rate a host may use, at both ends of each
// setting the plug-in can reach and at the plug-in's fixed settings: an impulse dies away, and the
// response at the design frequency is the analytic one.

#include "engine/biquad.h"
#include "engine/butter_filter.h"
#include "engine/one_pole_filter.h"
#include "engine/param_eq.h"

#include "filter_response.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>
#include <sstream>
#include <string>

namespace {

const double kRates[] = {8000,  11025,  22050,  44100,  48000,  88200,
                         96000, 100000, 120000, 176400, 192000, 384000};

using Complex = std::complex<double>;

// The design frequency every filter of the engine uses at most.
double limited(double hz, double rate) {
    return std::min(hz, 0.49 * rate);
}

Complex section(double a0, double a1, double a2, double b1, double b2, double w) {
    const Complex z = std::polar(1.0, -w); // z^-1
    return (a0 + a1 * z + a2 * z * z) / (1.0 + b1 * z + b2 * z * z);
}

// Bilinear-transform Butterworth and band-pass responses, from the analogue prototypes.
double butterworth(double hz, double cutoff, double rate, int order, bool highpass) {
    const double ratio = std::tan(M_PI * hz / rate) / std::tan(M_PI * cutoff / rate);
    const double x = highpass ? 1.0 / ratio : ratio;
    return 1.0 / std::sqrt(1.0 + std::pow(x, 2.0 * order));
}
double bandpass(double hz, double centre, double q, double rate) {
    const Complex s(0.0, std::tan(M_PI * hz / rate) / std::tan(M_PI * centre / rate));
    return std::abs((s / q) / (s * s + s / q + 1.0));
}

// The RBJ designs evaluated exactly.
Complex rbj(int64_t type, double hz, double q, double root, double rate, double at) {
    const double w0 = 2.0 * M_PI * hz / rate;
    const double alpha = std::sin(w0) / (2.0 * q);
    const double c = std::cos(w0);
    const double w = 2.0 * M_PI * at / rate;
    const double A = root;
    switch (type) {
    case CBiquad::kPeaking: {
        const double d0 = 1.0 + alpha / A;
        return section((1.0 + alpha * A) / d0, -2.0 * c / d0, (1.0 - alpha * A) / d0, -2.0 * c / d0,
                       (1.0 - alpha / A) / d0, w);
    }
    case CBiquad::kLowShelf:
    case CBiquad::kHighShelf: {
        const double beta = 2.0 * std::sqrt(A) * alpha;
        const double ap = A + 1.0, am = A - 1.0;
        const double sign = type == CBiquad::kHighShelf ? -1.0 : 1.0;
        const double n0 = A * (ap - sign * am * c + beta), n1 = sign * 2.0 * A * (am - sign * ap * c),
                     n2 = A * (ap - sign * am * c - beta);
        const double d0 = ap + sign * am * c + beta, d1 = -sign * 2.0 * (am + sign * ap * c),
                     d2 = ap + sign * am * c - beta;
        return section(n0 / d0, n1 / d0, n2 / d0, d1 / d0, d2 / d0, w);
    }
    case CBiquad::kBandpass:
        return section(alpha / (1 + alpha), 0.0, -alpha / (1 + alpha), -2 * c / (1 + alpha),
                       (1 - alpha) / (1 + alpha), w);
    case CBiquad::kHighpass:
        return section(0.5 * (1 + c) / (1 + alpha), -(1 + c) / (1 + alpha), 0.5 * (1 + c) / (1 + alpha),
                       -2 * c / (1 + alpha), (1 - alpha) / (1 + alpha), w);
    default: // low-pass
        return section(0.5 * (1 - c) / (1 + alpha), (1 - c) / (1 + alpha), 0.5 * (1 - c) / (1 + alpha),
                       -2 * c / (1 + alpha), (1 - alpha) / (1 + alpha), w);
    }
}

// A filter made for one rate: how to run it, where to look at its response and what it should be.
struct UnderTest {
    std::shared_ptr<void> owner;
    std::function<void(float*, int64_t)> process;
    double probeHz = 0.0;
    double expected = 0.0; // analytic magnitude at the probe frequency
};

struct Case {
    std::string name;
    std::function<UnderTest(double rate)> make;
};

Case onePole(const std::string& name, float cutoff, bool highpass) {
    return {name, [=](double rate) {
                auto f = std::make_shared<COnePoleFilter>();
                f->setSampleRate(static_cast<float>(rate));
                f->setCutoff(cutoff);
                f->setHighpass(highpass);
                const double fc = limited(cutoff, rate);
                const double b1 = std::exp(-2.0 * M_PI * fc / rate);
                const Complex lowpass = (1.0 - b1) / (1.0 - b1 * std::polar(1.0, -2.0 * M_PI * fc / rate));
                UnderTest t;
                t.owner = f;
                t.process = [f](float* b, int64_t n) { f->processBlock(b, n); };
                t.probeHz = fc;
                t.expected = std::abs(highpass ? 1.0 - lowpass : lowpass);
                return t;
            }};
}

Case butter(const std::string& name, int64_t type, float cutoff, bool fourPole, bool variant = false) {
    return {name, [=](double rate) {
                auto f = std::make_shared<CButterFilter>();
                f->setType(type);
                if (fourPole) f->setFourPole(true);
                f->setSampleRate(static_cast<float>(rate));
                f->setCutoff(cutoff);
                const double fc = limited(std::max(1.0f, cutoff), rate);
                UnderTest t;
                t.owner = f;
                if (variant) {
                    // With the allpass coefficients at zero, each delay element of the variant is a
                    // negated two-sample delay: its response at w is the section's at 2w + pi.
                    t.process = [f](float* b, int64_t n) { f->processVariant(b, n); };
                    t.probeHz = (fc + rate / 2.0) / 2.0;
                } else {
                    t.process = [f](float* b, int64_t n) { f->process(b, n); };
                    t.probeHz = fc;
                }
                t.expected = type == CButterFilter::kBandpass ? bandpass(fc, fc, 1.0, rate)
                                                              : butterworth(fc, fc, rate, fourPole ? 4 : 2,
                                                                            type == CButterFilter::kHighpass);
                return t;
            }};
}

Case biquad(const std::string& name, int64_t type, float hz, float q, float gain, bool cascade) {
    return {name, [=](double rate) {
                auto b = std::make_shared<CBiquad>();
                const double fc = limited(hz, rate);
                if (type == CBiquad::kPeaking && !cascade) {
                    b->designPeak(static_cast<float>(rate), hz, q, gain);
                } else if (type == CBiquad::kPeaking || type == CBiquad::kBandpass) {
                    // Edges whose geometric mean is the centre and whose spacing gives the Q.
                    const float c = static_cast<float>((-1.0 + std::sqrt(1.0 + 4.0 * q * q)) / (2.0 * q));
                    if (cascade) b->setCascade(true);
                    b->design(type, static_cast<float>(rate), hz * c, hz / c, gain, q);
                } else {
                    if (cascade) b->setCascade(true);
                    b->design(type, static_cast<float>(rate), hz, hz, gain, 0.7071f);
                }
                UnderTest t;
                t.owner = b;
                t.process = [b](float* s, int64_t n) { b->process(s, n); };
                t.probeHz = fc;
                Complex h;
                if (!cascade) {
                    h = rbj(type, fc, q == 0.0f ? 0.7071 : q, std::sqrt(gain), rate, fc);
                } else {
                    const bool banded = type == CBiquad::kPeaking || type == CBiquad::kBandpass;
                    const double root = std::pow(gain, 0.25);
                    h = rbj(type, fc, banded ? q : 0.54118, root, rate, fc) *
                        rbj(type, fc, banded ? q : 1.3065, root, rate, fc);
                }
                t.expected = std::abs(h);
                return t;
            }};
}

std::vector<Case> allCases() {
    using B = CButterFilter;
    using Q = CBiquad;
    std::vector<Case> cases = {
        onePole("one-pole lowpass 1 Hz (smoothers, detector)", 1, false),
        onePole("one-pole lowpass 40 Hz (damping)", 40, false),
        onePole("one-pole lowpass 20 kHz (damping)", 20000, false),
        onePole("one-pole lowpass 1 kHz (reverb damping)", 1000, false),
        onePole("one-pole lowpass 15 kHz (reverb damping)", 15000, false),
        onePole("one-pole highpass 1 Hz", 1, true),
        onePole("one-pole highpass 20 kHz", 20000, true),
        butter("two-pole lowpass 40 Hz (damping)", B::kLowpass, 40, false),
        butter("two-pole lowpass 20 kHz (damping)", B::kLowpass, 20000, false),
        butter("two-pole lowpass 1 kHz (reverb input)", B::kLowpass, 1000, false),
        butter("two-pole lowpass 16 kHz (reverb input)", B::kLowpass, 16000, false),
        butter("four-pole lowpass 40 Hz (damping)", B::kLowpass, 40, true),
        butter("four-pole lowpass 20 kHz (damping)", B::kLowpass, 20000, true),
        butter("two-pole highpass 5 Hz (DC highpass)", B::kHighpass, 5, false),
        butter("two-pole highpass 1 Hz (reverb input, lowest)", B::kHighpass, 0.1f, false),
        butter("two-pole highpass 1 kHz (reverb input)", B::kHighpass, 1000, false),
        butter("four-pole highpass 5 Hz", B::kHighpass, 5, true),
        butter("four-pole highpass 20 kHz", B::kHighpass, 20000, true),
        butter("bandpass 1 Hz", B::kBandpass, 1, false),
        butter("bandpass 20 kHz", B::kBandpass, 20000, false),
        butter("variant lowpass 40 Hz", B::kLowpass, 40, false, true),
        butter("variant highpass 5 Hz", B::kHighpass, 5, false, true),
        butter("variant lowpass 20 kHz", B::kLowpass, 20000, false, true),
    };
    for (float hz : {20.0f, 20000.0f}) {
        const std::string at = hz < 100 ? " 20 Hz" : " 20 kHz";
        for (bool cascade : {false, true}) {
            const std::string order = cascade ? " cascade" : "";
            cases.push_back(biquad("RBJ low-pass" + order + at, Q::kLowpass, hz, 0, 1, cascade));
            cases.push_back(biquad("RBJ high-pass" + order + at, Q::kHighpass, hz, 0, 1, cascade));
            for (float gain : {0.25f, 4.0f}) {
                const std::string g = gain < 1 ? " cut" : " boost";
                cases.push_back(biquad("RBJ low shelf" + order + at + g, Q::kLowShelf, hz, 0, gain, cascade));
                cases.push_back(
                    biquad("RBJ high shelf" + order + at + g, Q::kHighShelf, hz, 0, gain, cascade));
            }
        }
        for (float q : {0.5f, 10.0f}) {
            const std::string qs = q < 1 ? " Q 0.5" : " Q 10";
            cases.push_back(biquad("RBJ band-pass" + at + qs, Q::kBandpass, hz, q, 1, false));
            for (float gain : {0.25f, 4.0f}) {
                const std::string g = gain < 1 ? " cut" : " boost";
                cases.push_back(biquad("RBJ peaking" + at + qs + g, Q::kPeaking, hz, q, gain, false));
            }
            cases.push_back(biquad("RBJ peaking cascade" + at + qs + " boost", Q::kPeaking, hz, q, 4, true));
        }
    }
    return cases;
}

} // namespace

// An impulse dies away within four seconds: every second's peak is below the one before (up to
// rounding of silence), the last one far below the first; and the response at the design
// frequency matches the analytic design within 0.05 dB.
TEST(FilterStability, EveryFilterDecaysAndKeepsItsResponseAtEveryRate) {
    for (const Case& c : allCases()) {
        for (double rate : kRates) {
            const UnderTest t = c.make(rate);
            const ImpulseReport r = impulseReport(t.process, rate, 4, t.probeHz);
            std::ostringstream where;
            where << c.name << " at " << rate << " Hz";
            ASSERT_TRUE(r.finite) << where.str();
            ASSERT_EQ(r.secondPeaks.size(), 4u) << where.str();
            const double first = r.secondPeaks.front();
            EXPECT_GT(first, 0.0) << where.str();
            for (size_t s = 1; s < r.secondPeaks.size(); ++s)
                EXPECT_LE(r.secondPeaks[s], r.secondPeaks[s - 1] + 1e-12) << where.str() << ", second " << s;
            EXPECT_LE(r.secondPeaks.back(), 1e-3 * first) << where.str();
            EXPECT_NEAR(toDb(r.magnitude), toDb(t.expected), 0.05)
                << where.str() << " at " << t.probeHz << " Hz";
        }
    }
}

// Each equaliser band, run through the equaliser itself, cuts or lifts its centre by its design
// gain at every rate: centres from 20 Hz to 20 kHz on the third-octave grid (those below 0.45
// times the rate), Q and gain at both ends of their ranges.
TEST(FilterStability, EqualiserBandsGiveTheirDesignGainAtTheCentre) {
    const double centres[] = {20,   25,   31.5, 40,   50,   63,    80,    100,   125,  160,  200,
                              250,  315,  400,  500,  630,  800,   1000,  1250,  1600, 2000, 2500,
                              3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000};
    for (double rate : kRates) {
        for (double centre : centres) {
            if (centre >= 0.45 * rate) continue;
            for (float bandwidth : {0.0f, 1.0f}) { // Q 10 and Q 0.5
                for (float gainValue : {0.0f, 1.0f}) {
                    CParamEq eq;
                    eq.setSampleRate(static_cast<float>(rate));
                    eq.init(5, 26, 20, 20000);
                    eq.setParam(31, 1 / 128.0f); // band 2 peaking, every other band off
                    eq.setParam(32, static_cast<float>(std::log2(centre / 20.0) / std::log2(1000.0)));
                    eq.setParam(33, gainValue);
                    eq.setParam(34, bandwidth);
                    eq.update(false);
                    const double designed = eq.band(1).getOmega() * rate / (2.0 * M_PI);
                    const double gain = gainValue > 0.5f ? 4.0 : 0.25;
                    // Narrow low bands ring for seconds; the run ends once the response has died away.
                    const ImpulseReport r = impulseReport([&](float* b, int64_t n) { eq.process(b, n); },
                                                          rate, 8, designed, 1e-9);
                    ASSERT_TRUE(r.finite);
                    EXPECT_NEAR(toDb(r.magnitude), toDb(gain), 0.1)
                        << centre << " Hz at " << rate << " Hz, Q " << (bandwidth < 0.5f ? 10 : 0.5)
                        << ", gain " << gain;
                }
            }
        }
    }
}

// The switch to double precision happens only where single precision cannot hold the design; the
// settings the plug-in uses most keep the single-precision arithmetic at 44.1 and 48 kHz.
TEST(FilterStability, DoublePrecisionOnlyWhereSinglePrecisionCannotHold) {
    for (float rate : {44100.0f, 48000.0f}) {
        CButterFilter damping;
        damping.setSampleRate(rate);
        damping.setCutoff(414.7f);
        EXPECT_FALSE(damping.precise) << rate;
        CButterFilter dc;
        dc.setType(CButterFilter::kHighpass);
        dc.setSampleRate(rate);
        dc.setCutoff(5.0f);
        EXPECT_TRUE(dc.precise) << rate; // 5 Hz is about 1e-4 of the rate
        CBiquad band;
        band.designPeak(rate, 448, 2, 4);
        EXPECT_FALSE(band.precise) << rate;
        CBiquad narrowLow;
        narrowLow.designPeak(rate, 30, 10, 0.25f);
        EXPECT_TRUE(narrowLow.precise) << rate;
    }
    // The stages of a cascade decide each for itself: the second Butterworth stage (Q 1.31, its
    // poles nearer the unit circle) needs double precision up to a higher cutoff than the first
    // (Q 0.54).
    CButterFilter four;
    four.setFourPole(true);
    four.setSampleRate(44100);
    four.setCutoff(55);
    EXPECT_FALSE(four.precise);
    EXPECT_TRUE(four.chainedStage()->precise);
}

// A filter that changes precision mid-stream goes on from its history without a jump.
TEST(FilterStability, ChangingPrecisionKeepsTheHistory) {
    CButterFilter f;
    f.setSampleRate(48000);
    f.setCutoff(1000);
    ASSERT_FALSE(f.precise);
    std::vector<float> block(512, 0.5f);
    f.process(block.data(), 512);
    const float settled = block.back();
    f.setCutoff(40);
    ASSERT_TRUE(f.precise);
    std::fill(block.begin(), block.end(), 0.5f);
    f.process(block.data(), 512);
    EXPECT_NEAR(block.front(), settled, 1e-3f);

    CBiquad b;
    b.designPeak(48000, 1000, 2, 4);
    ASSERT_FALSE(b.precise);
    std::fill(block.begin(), block.end(), 0.5f);
    b.process(block.data(), 512);
    b.designPeak(48000, 25, 10, 4);
    ASSERT_TRUE(b.precise);
    std::fill(block.begin(), block.end(), 0.5f);
    b.process(block.data(), 512);
    EXPECT_NEAR(block.front(), 0.5f, 1e-3f);
}

// Clearing a filter's history leaves no trace of what it ran before, in either precision.
TEST(FilterStability, ResetClearsEveryStageAndBothPrecisions) {
    for (float cutoff : {5.0f, 1000.0f}) {
        CButterFilter f;
        f.setType(CButterFilter::kHighpass);
        f.setFourPole(true);
        f.setSampleRate(96000);
        f.setCutoff(cutoff);
        std::vector<float> block(512, 0.7f);
        f.process(block.data(), 512);
        f.reset();
        std::fill(block.begin(), block.end(), 0.0f);
        f.process(block.data(), 512);
        for (float v : block) ASSERT_EQ(v, 0.0f) << cutoff;
    }
    COnePoleFilter p;
    p.setSampleRate(48000);
    p.setCutoff(1);
    p.process(1.0f);
    p.reset();
    EXPECT_EQ(p.state, 0.0f);
}
