/*
 * Checks how an equaliser turns normalised parameters into band filters and how those filters
 * sound. Each band owns five consecutive indices from the first one given to init; the tests use
 * the first four for state, frequency, gain and width. setParam stores a value and marks its band
 * dirty, update redesigns the marked bands, or all of them when passed true, and process then runs
 * the block in place. New values therefore reach the sound only after an update, which the fixture
 * leaves to each test.
 */
#include "engine/param_eq.h"

#include "filter_response.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The equaliser as the plug-in sets it up: five bands from parameter 26, band 1 off, bands 2 to 5
// peaking.
class ParamEqTest : public ::testing::Test {
protected:
    // init has to come before the parameters, since setParam refuses them until the bands exist.
    // The states set here leave the bands marked, so the first update(false) in a test has work to
    // do.
    void SetUp() override {
        eq.setSampleRate(44100);
        eq.init(5, 26, 20, 20000);
        eq.setParam(26, 3 / 128.0f);
        for (int64_t i : {31, 36, 41, 46}) eq.setParam(i, 1 / 128.0f);
    }
    CParamEq eq;
};

} // namespace

TEST(ParamEq, NothingBeforeInit) {
    CParamEq eq;
    EXPECT_FALSE(eq.setParam(28, 1.0f));
    EXPECT_FALSE(eq.update(true));
    float x = 0.5f;
    eq.process(&x, 1);
    EXPECT_EQ(x, 0.5f);
}

TEST(ParamEq, InitSetsDefaultsAndNoDirtyBands) {
    CParamEq eq;
    eq.init(5, 26, 20, 20000);
    EXPECT_EQ(eq.getParamCount(), 25);
    EXPECT_FLOAT_EQ(eq.getOctaveSpan(), std::log2(1000.0f));
    for (int b = 0; b < 5; ++b) {
        EXPECT_EQ(eq.storedValue(b * 5 + 0), 0.0f);
        EXPECT_EQ(eq.storedValue(b * 5 + 1), 0.5f);
        // The gain is stored as a factor, not as the 0 to 1 parameter, so its default reads 1.0,
        // which is no boost or cut.
        EXPECT_EQ(eq.storedValue(b * 5 + 2), 1.0f);
        EXPECT_EQ(eq.storedValue(b * 5 + 3), 0.5f);
        EXPECT_EQ(eq.storedValue(b * 5 + 4), 0.0f);
        EXPECT_EQ(eq.dirtyMark(b), 0);
    }
    EXPECT_FALSE(eq.update(false));
    eq.init(3, 10, 20, 20000); // again, with another layout
    EXPECT_EQ(eq.getParamCount(), 15);
    EXPECT_TRUE(eq.setParam(10, 0.5f));
    // The second init replaces the first layout: three bands from 10 take indices 10 to 24, so 25
    // is now outside although it was not refused for being unused before.
    EXPECT_FALSE(eq.setParam(25, 0.5f));
}

TEST_F(ParamEqTest, IndicesOutsideTheBandsAreRefused) {
    // Five bands of five parameters take 26 to 50, which makes 25 and 51 the nearest indices on
    // either side.
    for (int64_t i : {0, 25, 51, 54, -1}) EXPECT_FALSE(eq.setParam(i, 0.3f)) << i;
    EXPECT_TRUE(eq.setParam(50, 0.3f));
}

TEST_F(ParamEqTest, GainIsStoredAsItsFactorAndRepeatsMarkNothing) {
    eq.update(false);
    EXPECT_TRUE(eq.setParam(28, 1.0f));
    // The factor is 4^(2v - 1): 1 gives 4, 0.75 gives 2, 0.5 gives 1 and 0 gives 0.25. Index 28 is
    // stored at 28 - 26 = 2.
    EXPECT_EQ(eq.storedValue(2), 4.0f);
    EXPECT_EQ(eq.dirtyMark(0), 1);
    eq.update(false);
    EXPECT_EQ(eq.dirtyMark(0), 0);
    // true means the index was accepted, not that anything changed; the unchanged dirty mark shows
    // that the repeat costs no redesign.
    EXPECT_TRUE(eq.setParam(28, 1.0f));
    EXPECT_EQ(eq.dirtyMark(0), 0);
    EXPECT_FALSE(eq.update(false));
    EXPECT_TRUE(eq.setParam(33, 0.0f));
    EXPECT_FLOAT_EQ(eq.storedValue(7), 0.25f);
}

TEST_F(ParamEqTest, UpdateRedesignsOnlyDirtyBands) {
    EXPECT_TRUE(eq.update(false));
    EXPECT_EQ(eq.band(0).getType(), CBiquad::kOff);
    for (int b = 1; b < 5; ++b) EXPECT_EQ(eq.band(b).getType(), CBiquad::kPeaking);
    EXPECT_FALSE(eq.update(false));

    const float before = eq.band(3).A;
    eq.setParam(27 + 5 * 2 + 1, 0.75f); // band 3's gain
    EXPECT_TRUE(eq.anyBandDirty());
    for (int b = 0; b < 5; ++b) EXPECT_EQ(eq.dirtyMark(b), b == 2 ? 1 : 0);
    eq.band(1).A = 123.0f; // a band that is not dirty must not be redesigned
    EXPECT_TRUE(eq.update(false));
    EXPECT_EQ(eq.band(1).A, 123.0f);
    // A is the square root of the gain factor: the parameter 0.75 is a factor of 2.
    EXPECT_FLOAT_EQ(eq.band(2).A, std::sqrt(2.0f));
    EXPECT_EQ(eq.band(3).A, before);
    EXPECT_TRUE(eq.anyBandDirty()); // not cleared by update
    EXPECT_TRUE(eq.update(true));
    // The forced update overwrites the planted 123 with the value for band 2's unity gain.
    EXPECT_EQ(eq.band(1).A, 1.0f);
}

TEST_F(ParamEqTest, DefaultBandFrequenciesAndQ) {
    const float freqs[] = {0.15f, 0.3f, 0.45f, 0.6f, 0.75f};
    const float expected[] = {56, 159, 448, 1262, 3557};
    for (int b = 0; b < 5; ++b) {
        eq.setParam(27 + 5 * b, freqs[b]);
        eq.setParam(29 + 5 * b, 4 / 19.0f);
    }
    eq.update(false);
    // Band 1 is off in the fixture, so the checks start at the second band.
    for (int b = 1; b < 5; ++b) {
        // Omega is in radians per sample, so times the rate over 2 pi gives Hz. The frequency is
        // 20 * 1000^v: 0.45 gives about 447.7 Hz.
        const float hz = eq.band(b).getOmega() * 44100.0f / 6.2831855f;
        EXPECT_NEAR(hz, expected[b], 0.5f) << b;
        EXPECT_FLOAT_EQ(eq.band(b).getQ(), 2.0f) << b;
    }
}

TEST_F(ParamEqTest, BandwidthMapsToQ) {
    struct Case {
        float value, q;
    };
    // The three cases fit Q = 1 / (0.1 + 1.9v), a wider band having the lower Q. The 4 / 19 used
    // elsewhere gives 1 / 0.5 = 2.
    for (Case c : {Case{0.0f, 10.0f}, Case{1.0f, 0.5f}, Case{0.5f, 1.0f / 1.05f}}) {
        eq.setParam(34, c.value);
        eq.update(false);
        EXPECT_FLOAT_EQ(eq.band(1).getQ(), c.q) << c.value;
    }
}

TEST_F(ParamEqTest, StatesSwitchBandsOff) {
    eq.update(false);
    float block[64];
    for (int i = 0; i < 64; ++i) block[i] = 0.5f;
    eq.setParam(32, 1.0f); // band 2 gain up, so its filter holds a history
    eq.update(false);
    eq.process(block, 64);
    // Without a non-zero history here, keeping it and clearing it would look the same below.
    ASSERT_NE(eq.band(1).y1, 0.0f);

    eq.setParam(31, 2 / 128.0f); // off, history kept
    eq.update(false);
    EXPECT_EQ(eq.band(1).getType(), CBiquad::kOff);
    EXPECT_NE(eq.band(1).y1, 0.0f);
    eq.setParam(31, 1 / 128.0f);
    eq.update(false);
    EXPECT_EQ(eq.band(1).getType(), CBiquad::kPeaking);
    eq.setParam(31, 0.0f); // off and cleared
    eq.update(false);
    EXPECT_EQ(eq.band(1).getType(), CBiquad::kOff);
    EXPECT_EQ(eq.band(1).y1, 0.0f);
    EXPECT_EQ(eq.band(1).x0, 0.0f);
}

TEST_F(ParamEqTest, TransparentAtUnityGain) {
    eq.update(false);
    float block[512], ref[512];
    // The history carries over from block to block, so an error that builds up over the 4096
    // samples would show as well.
    for (int k = 0; k < 8; ++k) {
        for (int i = 0; i < 512; ++i)
            ref[i] = block[i] = 0.7f * std::sin(0.05f * (k * 512 + i) * (1 + i % 3));
        eq.process(block, 512);
        for (int i = 0; i < 512; ++i) ASSERT_NEAR(block[i], ref[i], 1e-5f) << k << " " << i;
    }
}

TEST_F(ParamEqTest, LiftedBandBoostsItsCentre) {
    eq.setParam(37, 0.45f);     // band 3 at 448 Hz
    eq.setParam(38, 0.75f);     // factor 2
    eq.setParam(39, 4 / 19.0f); // Q 2
    eq.update(false);
    const double centre = 20.0 * std::pow(1000.0, 0.45);
    EXPECT_NEAR(measuredGain([&](float* s, int64_t n) { eq.process(s, n); }, centre, 44100), 2.0, 0.01);
    // 15 kHz lies far above the 448 Hz centre, where a peaking band must have returned to unity
    // gain.
    EXPECT_NEAR(measuredGain([&](float* s, int64_t n) { eq.process(s, n); }, 15000, 44100), 1.0, 0.01);
}

TEST_F(ParamEqTest, ResetClearsEveryBand) {
    eq.setParam(32, 1.0f);
    eq.update(false);
    float block[16] = {1.0f};
    eq.process(block, 16);
    eq.reset();
    for (int b = 0; b < 5; ++b) {
        EXPECT_EQ(eq.band(b).x0, 0.0f);
        EXPECT_EQ(eq.band(b).y1, 0.0f);
    }
}

// A band designed by update has a centre and a Q but no edges; switching its cascade on afterwards
// redesigns it from them: the same centre gain, split over two stages, and nothing that is not a
// number.
TEST_F(ParamEqTest, CascadeAfterUpdateKeepsTheBand) {
    eq.setParam(37, 0.45f);     // band 3 at 448 Hz
    eq.setParam(38, 1.0f);      // factor 4
    eq.setParam(39, 4 / 19.0f); // Q 2
    eq.update(false);
    CBiquad& band = eq.band(2);
    const float omega = band.getOmega();
    band.setCascade(true);
    ASSERT_NE(band.chainedStage(), nullptr);
    // The walk starts at the band itself and follows the chain, so both stages are checked. The
    // factor 4 is split into 2 per stage, hence A = sqrt(2) in each, and the gains multiply back
    // to 4 at the centre.
    for (const CBiquad* s = &band; s; s = s->chainedStage()) {
        EXPECT_TRUE(std::isfinite(s->a0) && std::isfinite(s->a1) && std::isfinite(s->a2) &&
                    std::isfinite(s->b1) && std::isfinite(s->b2));
        EXPECT_NEAR(s->getOmega(), omega, 1e-6f);
        EXPECT_NEAR(s->getQ(), 2.0f, 1e-4f);
        EXPECT_FLOAT_EQ(s->A, std::sqrt(2.0f));
    }
    const double centre = 20.0 * std::pow(1000.0, 0.45);
    EXPECT_NEAR(measuredGain([&](float* s, int64_t n) { band.process(s, n); }, centre, 44100), 4.0, 0.02);
    band.setCascade(false);
    EXPECT_NEAR(band.getQ(), 2.0f, 1e-4f);
    // With one stage again, the whole factor of 4 rests on it and A returns to sqrt(4) = 2.
    EXPECT_FLOAT_EQ(band.A, 2.0f);
}
