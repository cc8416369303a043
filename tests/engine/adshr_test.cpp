/*
 * Checks an envelope of attack, hold and release that hands out its samples block by block. The
 * tests set lengths and slopes through setParameter, whose indices count from a base index, start
 * a run with reset and fetch samples with render; until a reset the envelope is finished and
 * yields zeros. The samples are held against closed forms computed apart from the class. Further
 * tests change settings during a run, where the new values wait, and take the whole curve at once
 * with getCurve. The last ones cover the block and curve storage, copies, and envelopes that share
 * a coefficient store, which must match unshared ones bit for bit.
 */
#include "engine/adshr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// An envelope as the plug-in uses it: base index 2, lengths in samples, slopes 0..1.
void configure(CADSHR& e, float attack, float hold, float release, float attackSlope, float releaseSlope) {
    // Has to come first: without a base index setParameter refuses every value that follows.
    e.setBaseIndex(2);
    e.setParameter(2, attack);
    // Counted from the base, release is 1 and hold is 2, the reverse of the argument order of this
    // function.
    e.setParameter(3, release);
    e.setParameter(4, hold);
    e.setParameter(5, attackSlope);
    e.setParameter(6, releaseSlope);
}

std::vector<float> renderAll(CADSHR& e, int64_t count, int64_t block) {
    std::vector<float> out;
    // Renders whole blocks and cuts the surplus afterwards, so the envelope may end up past count:
    // 200 samples in blocks of 256 move it on by 256. Callers that go on from an exact position
    // choose a count that is a multiple of the block. The block must be above zero, or the loop
    // never ends.
    while (static_cast<int64_t>(out.size()) < count) {
        const float* p = e.render(block);
        // The samples are copied out at once because render returns the envelope's own storage,
        // which the next call writes again.
        out.insert(out.end(), p, p + block);
    }
    out.resize(static_cast<size_t>(count));
    return out;
}

// Closed forms of the two curves: after n of N samples the exponential part has reached B^(n/N)
// and the linear part B n/N.
double attackValue(int n, int A, double slope) {
    // Slope 0.5 gives 0.5^3.6, about 0.0825; slope 1 gives 0.5. A larger B makes the rise
    // straighter.
    const double B = std::pow(0.5, double(6.2f - 5.2f * float(slope)));
    const double t = double(n) / A;
    // Up to slope 0.65 the weight is 0 and the last factor is 1. Above that a t squared term
    // blends in: slope 0.8 gives w of about 0.43, slope 1 gives 1. At t = 1 both factors are 1, so
    // the attack ends at 1.0 for any slope.
    const double w = slope > 0.65 ? (slope - 0.65) / 0.35 : 0.0;
    return (1.0 - std::pow(B, t) + B * t) * (t * t * w + 1.0 - w);
}

double releaseValue(int n, int R, double slope) {
    // Slope 0.5 gives D = 0.1^2 = 0.01. The value starts from 1 at n = 0 and ends at D - D = 0
    // when n reaches R. Halfway it is 0.1 - 0.005 = 0.095.
    const double D = float(std::pow(double(0.1f), double(3.0f - 2.0f * float(slope))));
    return std::pow(D, double(n) / R) - D * n / R;
}

} // namespace

TEST(Adshr, NewEnvelopeIsFinishedAndRendersZeros) {
    CADSHR e;
    EXPECT_TRUE(e.isFinished());
    EXPECT_FALSE(e.isRunning());
    const float* p = e.render(256);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(p[i], 0.0f);
}

TEST(Adshr, ParameterIndexing) {
    CADSHR e;
    EXPECT_FALSE(e.setParameter(2, 100.0f)); // no base index yet
    EXPECT_EQ(e.attackLength(), 0);
    e.setBaseIndex(2);
    EXPECT_TRUE(e.setParameter(2, 441.7f));
    // Lengths are cut to whole samples, not rounded: 441.7 becomes 441, and 99.9 below becomes 99.
    EXPECT_EQ(e.attackLength(), 441);
    EXPECT_FALSE(e.setParameter(2, 441.7f)); // the same value again is no change
    EXPECT_TRUE(e.setParameter(3, 99.9f));
    EXPECT_EQ(e.releaseLength(), 99);
    EXPECT_TRUE(e.setParameter(4, 10.0f));
    EXPECT_EQ(e.holdLength(), 10);
    EXPECT_TRUE(e.setParameter(5, 0.25f));
    EXPECT_EQ(e.getAttackSlope(), 0.25f);
    EXPECT_TRUE(e.setParameter(6, 0.75f));
    EXPECT_EQ(e.getReleaseSlope(), 0.75f);
    // With base 2 the valid indices run from 2 to 6, so 7 and 1 are the first ones refused on
    // either side.
    EXPECT_FALSE(e.setParameter(7, 1.0f));
    EXPECT_FALSE(e.setParameter(1, 1.0f));
    EXPECT_EQ(e.totalLength(), 441 + 10 + 99);
    EXPECT_EQ(e.computedLength(), 441 + 10 + 99);  // computed at once while idle
    // A NaN compares unequal even to itself, so the second call is a change too although it passes
    // the same value.
    EXPECT_TRUE(e.setParameter(5, std::nanf(""))); // NaN always counts as changed
    EXPECT_TRUE(e.setParameter(5, std::nanf("")));
}

TEST(Adshr, QuotedSampleValues) {
    CADSHR e;
    configure(e, 100, 0, 100, 0.5f, 0.5f);
    e.reset();
    const std::vector<float> v = renderAll(e, 200, 256);
    // Sample i holds the value after i + 1 steps, so v[0] is already above zero: t = 0.01 gives 1
    // - 0.97536 + 0.00082. In the same way v[49] is the middle of the attack and v[149] the middle
    // of the release.
    EXPECT_NEAR(v[0], 0.02547f, 5e-6f);
    EXPECT_NEAR(v[49], 0.75406f, 5e-6f);
    EXPECT_EQ(v[99], 1.0f);
    EXPECT_NEAR(v[149], 0.095f, 5e-6f);
    EXPECT_NEAR(v[199], 0.0f, 1e-7f);
}

TEST(Adshr, CurvesFollowTheirClosedForms) {
    // The first three slopes lie below 0.65 and the last two above it, so both forms of the attack
    // are covered.
    for (float slope : {0.0f, 0.3f, 0.5f, 0.8f, 1.0f}) {
        CADSHR e;
        configure(e, 200, 0, 300, slope, slope);
        e.reset();
        const std::vector<float> v = renderAll(e, 500, 256);
        for (int n = 1; n <= 200; ++n)
            ASSERT_NEAR(v[n - 1], attackValue(n, 200, slope), 1e-6) << slope << " " << n;
        // Exact, unlike the checks around it: the attack must land on 1.0 itself, or the step to
        // the next stage would show the rounding gathered on the way.
        EXPECT_EQ(v[199], 1.0f) << slope;
        for (int n = 1; n <= 300; ++n)
            ASSERT_NEAR(v[199 + n], releaseValue(n, 300, slope), 1e-6) << slope << " " << n;
    }
}

TEST(Adshr, StagesAcrossBlocks) {
    CADSHR e;
    configure(e, 100, 50, 100, 0.5f, 0.5f);
    e.setBlockSize(64);
    e.reset();
    std::vector<float> v;
    // The run takes 100 + 50 + 100 = 250 samples. The attack ends in the second block, the hold in
    // the third and the release in the fourth, whose last six samples are zeros. That is why the
    // envelope reports finished just for b == 3.
    for (int b = 0; b < 4; ++b) {
        const float* p = e.render(64);
        v.insert(v.end(), p, p + 64);
        EXPECT_EQ(e.isFinished(), b == 3) << b;
    }
    for (int i = 1; i < 100; ++i) ASSERT_GT(v[i], v[i - 1]) << i;
    EXPECT_EQ(v[99], 1.0f);
    for (int i = 100; i < 150; ++i) ASSERT_EQ(v[i], 1.0f) << i;
    EXPECT_LT(v[150], 1.0f);
    for (int i = 151; i < 250; ++i) ASSERT_LT(v[i], v[i - 1]) << i;
    EXPECT_NEAR(v[249], 0.0f, 1e-7f);
    for (int i = 250; i < 256; ++i) ASSERT_EQ(v[i], 0.0f) << i;
    const float* p = e.render(64);
    for (int i = 0; i < 64; ++i) ASSERT_EQ(p[i], 0.0f);
}

TEST(Adshr, ZeroLengthStagesProduceNoValue) {
    struct Case {
        float attack, hold, release;
        float first;
    };
    // A zero attack starts at the hold's 1.0; no attack and no hold start with the release.
    for (Case c : {Case{0, 10, 10, 1.0f}, Case{0, 0, 100, float(releaseValue(1, 100, 0.5))},
                   Case{10, 0, 0, float(attackValue(1, 10, 0.5))}}) {
        CADSHR e;
        configure(e, c.attack, c.hold, c.release, 0.5f, 0.5f);
        e.reset();
        const float* p = e.render(128);
        EXPECT_NEAR(p[0], c.first, 1e-6f) << c.attack << " " << c.hold << " " << c.release;
        // The totals are 20, 100 and 10 samples, so each run ends within this one block and the
        // rest of it must be zero.
        const int64_t total = e.totalLength();
        for (int64_t i = total; i < 128; ++i) ASSERT_EQ(p[i], 0.0f);
        EXPECT_TRUE(e.isFinished());
    }
    CADSHR empty;
    configure(empty, 0, 0, 0, 0.5f, 0.5f);
    empty.reset();
    const float* p = empty.render(16);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(p[i], 0.0f);
    EXPECT_TRUE(empty.isFinished());
}

TEST(Adshr, ResetRestartsFromTheAttack) {
    CADSHR e;
    configure(e, 10, 10, 10, 0.5f, 0.5f);
    e.reset();
    // Fifteen samples stop halfway through the hold, so the reset that follows interrupts a
    // running envelope. The value is copied here, before the later render overwrites the block.
    const float first = e.render(15)[0];
    e.reset();
    EXPECT_EQ(e.render(1)[0], first);
}

TEST(Adshr, SlopeChangeDuringTheRunWaitsForTheNextHit) {
    CADSHR e, fresh;
    configure(e, 10, 0, 100, 0.5f, 0.5f);
    configure(fresh, 10, 0, 100, 0.5f, 0.2f);
    e.reset();
    const float* p = e.render(20);
    // Kept by value because p points into the block that the next render fills. Sample 19 is the
    // tenth of the release, so p[0] after the change is the eleventh.
    const float before = p[19];
    e.setParameter(6, 0.2f); // during the release
    EXPECT_TRUE(e.isDirty());
    p = e.render(20);
    EXPECT_NEAR(p[0], releaseValue(11, 100, 0.5), 1e-6);
    EXPECT_LT(p[0], before);
    // Of the 110 samples 40 are already rendered; these 200 more carry the envelope past the end
    // of its release, where the waiting slope is taken up.
    for (int k = 0; k < 10; ++k) e.render(20);
    EXPECT_TRUE(e.isFinished());
    EXPECT_FALSE(e.isDirty()); // recomputed at the end of the release
    e.reset();
    fresh.reset();
    const std::vector<float> a = renderAll(e, 110, 64), b = renderAll(fresh, 110, 64);
    // Exact equality: coefficients recomputed after a run must be the same as those of an envelope
    // that had the new slope from the start.
    EXPECT_EQ(a, b);
}

TEST(Adshr, LengthChangeDuringTheRunCountsAtTheNextReset) {
    CADSHR e;
    configure(e, 10, 0, 10, 0.5f, 0.5f);
    e.reset();
    e.render(5);
    e.setParameter(4, 20.0f); // hold, while running
    // The two 20s differ in meaning: this is the new hold, while the next line still has the old
    // total, 10 + 0 + 10.
    EXPECT_EQ(e.holdLength(), 20);
    EXPECT_EQ(e.computedLength(), 20); // coefficients (and total) still the old ones
    e.reset();
    const std::vector<float> v = renderAll(e, 40, 64);
    // With the new hold the attack takes samples 0 to 9, the hold 10 to 29, and the release begins
    // at 30.
    for (int i = 10; i < 30; ++i) EXPECT_EQ(v[i], 1.0f);
    EXPECT_LT(v[30], 1.0f);
}

TEST(Adshr, DeferredUpdateLeavesCoefficientsAlone) {
    CADSHR e;
    // Must be switched off before configure, since an idle envelope otherwise computes its
    // coefficients as soon as a value is set.
    e.immediateUpdate = false;
    configure(e, 100, 0, 100, 0.5f, 0.5f);
    EXPECT_TRUE(e.isDirty());
    EXPECT_EQ(e.getAttackStep(), 0.0);
    EXPECT_EQ(e.computedLength(), 0);
}

TEST(Adshr, CurveHasTheWholeLength) {
    CADSHR e;
    e.immediateUpdate = false;
    configure(e, 300, 100, 400, 0.7f, 0.3f);
    int64_t length = -1;
    // With the coefficients still pending, getCurve has to compute them itself, hence the cleared
    // dirty mark. It leaves the envelope finished, not running, so a caller needs a reset before
    // it renders a run.
    const float* curve = e.getCurve(length);
    ASSERT_EQ(length, 800);
    ASSERT_NE(curve, nullptr);
    EXPECT_FALSE(e.isDirty());
    EXPECT_TRUE(e.isFinished());
    EXPECT_FALSE(e.isRunning());
    for (int n = 1; n <= 300; ++n) ASSERT_NEAR(curve[n - 1], attackValue(n, 300, 0.7), 1e-6) << n;
    for (int i = 300; i < 400; ++i) ASSERT_EQ(curve[i], 1.0f);
    for (int n = 1; n <= 400; ++n) ASSERT_NEAR(curve[399 + n], releaseValue(n, 400, 0.3), 1e-6) << n;

    CADSHR none;
    configure(none, 0, 0, 0, 0.5f, 0.5f);
    // An empty envelope still returns a pointer that is not null; the length of 0 is what tells
    // the caller that there is nothing to read.
    EXPECT_NE(none.getCurve(length), nullptr);
    EXPECT_EQ(length, 0);
    EXPECT_TRUE(none.isFinished());
    EXPECT_FALSE(none.isRunning());
}

TEST(Adshr, GrowingTheBlockLeavesNoStaleSamples) {
    CADSHR e;
    configure(e, 100, 100, 100, 0.5f, 0.5f);
    e.render(256); // idle zeros for 256
    // Zeros for 256 samples are no longer enough: the other 768 must be cleared before the larger
    // block is handed out.
    e.setBlockSize(1024);
    const float* p = e.render(1024);
    for (int i = 0; i < 1024; ++i) ASSERT_EQ(p[i], 0.0f) << i;

    // Growth within the capacity after a run: the samples past the old size held envelope values.
    CADSHR f;
    configure(f, 100, 100, 100, 0.5f, 0.5f);
    f.setBlockSize(512);
    f.reset();
    // The run of 300 samples fits into this one block, so the next render is already an idle one.
    f.render(512);
    f.render(512); // idle zeros, written once
    f.setBlockSize(256);
    f.reset();
    f.render(256);
    // The first block took 256 of the 300 samples, which leaves 44 for this one.
    f.render(256); // finishes; the block holds the envelope's end
    f.render(256); // zeros for 256 only
    f.setBlockSize(512);
    p = f.render(512);
    for (int i = 0; i < 512; ++i) ASSERT_EQ(p[i], 0.0f) << i;
}

TEST(Adshr, ACopyOwnsItsBlockAndCurve) {
    auto original = std::make_unique<CADSHR>();
    configure(*original, 40, 10, 60, 0.3f, 0.8f);
    original->setBlockSize(512);
    int64_t length = 0;
    const float* curve = original->getCurve(length);
    const std::vector<float> expected(curve, curve + length);
    // Comes after getCurve, which leaves the envelope finished; the reset starts the run that the
    // copy will continue.
    original->reset();
    // Moves the envelope 30 samples into its attack of 40, so the copy is taken in the middle of a
    // stage.
    const std::vector<float> firstBlock = renderAll(*original, 30, 30);

    CADSHR copy(*original);
    EXPECT_EQ(copy.getBlockCapacity(), 512);
    EXPECT_NE(copy.renderStorage(), original->renderStorage());
    EXPECT_NE(copy.curveStorage(), original->curveStorage());
    EXPECT_EQ(std::vector<float>(copy.curveStorage(), copy.curveStorage() + length), expected);
    // The copy runs on from where the original stood.
    const std::vector<float> nextOriginal = renderAll(*original, 30, 30);
    // The original goes away before the copy renders, so a copy that still used its storage would
    // read released memory.
    original.reset();
    EXPECT_EQ(renderAll(copy, 30, 30), nextOriginal);
    int64_t copyLength = 0;
    const float* again = copy.getCurve(copyLength);
    EXPECT_EQ(std::vector<float>(again, again + copyLength), expected);
}

// Envelopes that share a coefficient store against the same envelopes each computing their own,
// driven alike: settings for all or for one alone (so the store meets settings it does not hold),
// changes while some run (taken at the end of their release), zero lengths (which keep the values
// computed before), a NaN slope, a slope of -0, and lengths changed alone. Every sample must have
// the same bits.
TEST(Adshr, SharedCoefficientsGiveTheSameSamples) {
    constexpr int kAll = -1;
    enum Kind { kSet, kReset, kRender };
    struct Step {
        Kind kind;
        int who; // an envelope, or kAll
        int64_t index;
        float value;
    };
    const float nan = std::nanf("");
    // Index and value matter to kSet steps alone; the other kinds carry zeros there.
    const Step steps[] = {
        {kSet, kAll, 2, 300.0f}, {kSet, kAll, 3, 500.0f},  {kSet, kAll, 4, 20.0f},  {kSet, kAll, 5, 0.5f},
        {kSet, kAll, 6, 0.5f},   {kReset, 0, 0, 0.0f},     {kRender, kAll, 0, 0},   {kSet, kAll, 5, 0.9f},
        {kReset, 1, 0, 0.0f},    {kRender, kAll, 0, 0},    {kSet, 2, 2, 1000.0f},   {kSet, 2, 5, 0.1f},
        {kSet, 2, 6, 0.95f},     {kReset, 2, 0, 0.0f},     {kRender, kAll, 0, 0},   {kSet, kAll, 3, 40.0f},
        {kRender, kAll, 0, 0},   {kReset, 0, 0, 0.0f},     {kRender, kAll, 0, 0},   {kSet, kAll, 2, 0.0f},
        {kSet, kAll, 3, 0.0f},   {kSet, kAll, 4, 30.0f},   {kReset, kAll, 0, 0.0f}, {kRender, kAll, 0, 0},
        {kSet, kAll, 2, 120.0f}, {kSet, kAll, 3, 90.0f},   {kSet, kAll, 5, -0.0f},  {kSet, kAll, 6, nan},
        {kReset, kAll, 0, 0.0f}, {kRender, kAll, 0, 0},    {kSet, 1, 5, 0.0f},      {kSet, 1, 6, 0.3f},
        {kReset, 1, 0, 0.0f},    {kReset, 2, 0, 0.0f},     {kRender, kAll, 0, 0},   {kSet, kAll, 5, 0.4f},
        {kSet, kAll, 6, 0.4f},   {kReset, kAll, 0, 0.0f},  {kRender, kAll, 0, 0},   {kSet, kAll, 2, 60.0f},
        {kSet, kAll, 3, 250.0f}, {kReset, kAll, 0, 0.0f},  {kRender, kAll, 0, 0},
    };
    constexpr int kEnvelopes = 3;
    auto run = [&](bool share) {
        // Declared before the envelopes, and so destroyed after them, since they keep its address
        // while they share it. Each run starts with a new store and new envelopes, so neither
        // depends on the other.
        CEnvelopeCoefficients store;
        CADSHR envelopes[kEnvelopes];
        std::vector<float> out;
        for (CADSHR& e : envelopes) {
            e.setBaseIndex(2);
            e.setBlockSize(64);
            if (share) e.shareCoefficients(&store);
        }
        for (const Step& s : steps) {
            // The envelopes take a step one after another, so with a setting for all of them the
            // first already has the new value while the others still have the old one.
            for (int k = 0; k < kEnvelopes; ++k) {
                if (s.who != kAll && s.who != k) continue;
                if (s.kind == kSet) envelopes[k].setParameter(s.index, s.value);
                if (s.kind == kReset) envelopes[k].reset();
                if (s.kind == kRender) {
                    // Eight blocks: long enough for the shorter envelopes to end within some steps.
                    for (int b = 0; b < 8; ++b) {
                        const float* p = envelopes[k].render(64);
                        out.insert(out.end(), p, p + 64);
                    }
                }
            }
        }
        return out;
    };
    const std::vector<float> shared = run(true), own = run(false);
    ASSERT_EQ(shared.size(), own.size());
    // The search compares bytes because == would reject two equal NaNs and accept 0 for -0. If it
    // finds a difference, first is a valid index for the message, which is built just on failure.
    size_t first = 0;
    while (first < own.size() && std::memcmp(&shared[first], &own[first], sizeof(float)) == 0) ++first;
    EXPECT_EQ(first, own.size()) << "sample " << first << ": " << shared[first] << " shared, " << own[first]
                                 << " computed alone";
    // The script reaches every stage: rises, holds, falls, NaNs and idle zeros.
    const auto count = [&](auto pred) { return std::count_if(own.begin(), own.end(), pred); };
    EXPECT_GT(count([](float v) { return v > 0.0f && v < 1.0f; }), 0);
    EXPECT_GT(count([](float v) { return v == 1.0f; }), 0);
    EXPECT_GT(count([](float v) { return std::isnan(v); }), 0);
    EXPECT_GT(count([](float v) { return v == 0.0f; }), 0);
}
