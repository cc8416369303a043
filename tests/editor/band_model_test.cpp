// The band response model: one band's shape and handle, the response set and the stopwatch.
#include "editor/views/eq_response_set.h"
#include "editor/views/filter_shape.h"
#include "editor/views/stopwatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

using VSTGUI::CPoint;
using VSTGUI::CRect;

namespace {

// Drives the filter classes with hand-computed numbers, without opening an editor. Values go in
// through setParam or setHandlePosition, which mark a band dirty; computeResponse then works out
// the curve, clears the mark and returns whether it did any work. The response set does the same
// for several bands: parameters are stored, applied together, and multiplied into a buffer that
// the caller acquires and must give back. Two small fixtures supply the bands, one on a full-size
// plot and one on three far-apart frequencies where the limits of a curve are easy to state.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// A band on the editor's plot: 306 columns from 20 Hz to 20 kHz, gain axis from y 79 to 191.
struct BandOnPlot {
    CRect plot{610, 79, 916, 191};
    std::vector<float> table;
    CParamScale scale;
    CFilterControl band;

    BandOnPlot() {
        const int n = static_cast<int>(plot.getWidth());
        // Dividing by n - 1 puts the last column exactly at the top: column 0 is 20 Hz and column
        // 305 is 20 * 1000 = 20 kHz, with equal ratios between neighbours.
        for (int i = 0; i < n; ++i) table.push_back(20.0f * std::pow(1000.0f, i / float(n - 1)));
        scale.setRange(plot.top, plot.bottom);
        // The band holds a pointer to the scale beside it in this struct, so a copied fixture
        // would still point into the original. The tests build each one in place.
        band.gainScale = &scale;
        band.init(12, 12, plot, table.data());
    }
    // Drops the fraction, as a handle may stand between columns: x 700.5 on a plot starting at 610
    // is column 90.
    int64_t column() const { return static_cast<int64_t>(band.handlePoint.x - plot.left); }
};

// A band on a three-point table: far below, at and far above the band's frequency.
struct BandAroundF0 {
    std::vector<float> table{1.0f, 1000.0f, 1.0e6f};
    CParamScale scale;
    CFilterControl band;

    BandAroundF0(float state, float gain, float bandwidth) {
        scale.setRange(0, 100);
        band.gainScale = &scale;
        band.init(0, 0, CRect(0, 0, 3, 100), table.data());
        band.setParam(CFilterShape::kState, state);
        // The plot is 3 columns wide, so one third is the border between columns 0 and 1. The
        // small extra gives 3 * 0.33343 = 1.0003, which stays in column 1 whatever the rounding.
        band.setParam(CFilterShape::kFrequency, 1.0f / 3.0f + 1e-4f); // column 1
        band.setParam(CFilterShape::kGain, gain);
        band.setParam(CFilterShape::kBandwidth, bandwidth);
        band.computeResponse();
    }
    float at(int i) const { return band.response()[i]; }
};

} // namespace

TEST(FilterShape, StartsAsTheModelSays) {
    CFilterShape shape;
    EXPECT_EQ(shape.state, 0);
    EXPECT_FLOAT_EQ(shape.bandwidthValue, 0.21052632f);
    // The start values of k and s belong to the start bandwidth: 1.9 * 0.21052632 + 0.1 = 0.5, and
    // 1.5 * sqrt(0.21052632) + 0.5 = 1.18825. Change one of the three and the others must follow.
    EXPECT_FLOAT_EQ(shape.k, 0.5f);
    EXPECT_FLOAT_EQ(shape.s, 1.1882472f);
    EXPECT_FALSE(shape.dirty);
    EXPECT_EQ(shape.table, nullptr);
}

TEST(FilterShape, BellAtUnityGainIsFlat) {
    for (float bandwidth : {0.0f, 0.21052632f, 1.0f}) {
        BandOnPlot p;
        p.band.setParam(CFilterShape::kState, 1.0f / 128);
        p.band.setParam(CFilterShape::kFrequency, 0.4f);
        // A gain value of 0.5 is a factor of 1, so the bell has nothing to raise or lower and the
        // bandwidth must not matter, even at its two ends.
        p.band.setParam(CFilterShape::kGain, 0.5f);
        p.band.setParam(CFilterShape::kBandwidth, bandwidth);
        ASSERT_TRUE(p.band.computeResponse());
        for (int64_t i = 0; i < p.band.points(); ++i) ASSERT_NEAR(p.band.response()[i], 1.0f, 1e-6f) << i;
    }
}

struct ShapeCase {
    float state;
    float gainValue;
    float bandwidth;
    float below, atF0, above; // expected response far below, at and far above f0
};

class ShapeResponse : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeResponse, MeetsItsLimitsAndItsGainAtF0) {
    const ShapeCase& c = GetParam();
    BandAroundF0 p(c.state, c.gainValue, c.bandwidth);
    // The expected numbers hold only if the band landed on the middle entry, so the test stops
    // here when it did not.
    ASSERT_FLOAT_EQ(p.band.frequency, 1000.0f);
    // The outer points are 1 Hz and 1 MHz, three decades from f0. The curve only approaches its
    // limits there and gets a tolerance of 0.2 percent, while the value at f0 is held far tighter.
    EXPECT_NEAR(p.at(0), c.below, 2e-3f * c.below);
    EXPECT_NEAR(p.at(1), c.atF0, 1e-5f * c.atF0);
    EXPECT_NEAR(p.at(2), c.above, 2e-3f * c.above);
}

INSTANTIATE_TEST_SUITE_P(
    BellsAndShelves, ShapeResponse,
    ::testing::Values(
        // bells: 1 far away, the gain factor at f0 whatever the bandwidth
        ShapeCase{1.0f / 128, 1.0f, 0.0f, 1.0f, 4.0f, 1.0f}, ShapeCase{1.0f / 128, 1.0f, 1.0f, 1.0f, 4.0f, 1.0f},
        ShapeCase{1.0f / 128, 0.0f, 0.5f, 1.0f, 0.25f, 1.0f},
        ShapeCase{1.0f / 128, 0.75f, 0.21052632f, 1.0f, 2.0f, 1.0f},
        // high shelf: 1 below, G above, √G at f0
        ShapeCase{2.0f / 128, 1.0f, 0.21052632f, 1.0f, 2.0f, 4.0f},
        ShapeCase{2.0f / 128, 0.0f, 1.0f, 1.0f, 0.5f, 0.25f},
        // low shelf mirrors it
        ShapeCase{3.0f / 128, 1.0f, 0.21052632f, 4.0f, 2.0f, 1.0f},
        ShapeCase{3.0f / 128, 0.25f, 0.0f, 0.5f, 1.0f / std::sqrt(2.0f), 1.0f}));

// Cut off, not rounded: 0.0234 * 128 = 2.995 gives state 2. Values are held between 0 and 1 first,
// so 1.5 and infinity end at 128, and NaN counts as 0.
TEST(FilterShape, StateIsTheIntegerPartOfTheValueTimes128) {
    struct Row {
        float value;
        int64_t state;
    } rows[] = {{3.0f / 128, 3}, {0.0234f, 2}, {1.0f / 128, 1}, {0.0f, 0},
                {kNaN, 0},       {-0.5f, 0},   {1.5f, 128},     {kInf, 128}};
    for (const Row& r : rows) {
        CFilterShape shape;
        // Starts from a state that no row expects, so the rows expecting 0 prove that the setter
        // wrote it.
        shape.state = 7;
        shape.setParam(CFilterShape::kState, r.value);
        EXPECT_EQ(shape.state, r.state) << r.value;
        // The stored value is rebuilt from the integer state: 0.0234 goes in and 2 / 128 =
        // 0.015625 stays.
        EXPECT_FLOAT_EQ(shape.stateValue, r.state / 128.0f);
    }
}

TEST(FilterShape, TheSameBandwidthTwiceMarksDirtyOnce) {
    BandOnPlot p;
    p.band.setParam(CFilterShape::kState, 1.0f / 128);
    p.band.setParam(CFilterShape::kFrequency, 0.5f);
    p.band.setParam(CFilterShape::kGain, 0.5f);
    // Clears the mark left by the three setters above, so that the next check sees the effect of
    // the bandwidth alone.
    p.band.computeResponse();
    p.band.setParam(CFilterShape::kBandwidth, 0.7f);
    EXPECT_TRUE(p.band.dirty);
    // With a bandwidth of 0.7, k is 1.43 and s about 1.755.
    EXPECT_FLOAT_EQ(p.band.k, 1.9f * 0.7f + 0.1f);
    EXPECT_FLOAT_EQ(p.band.s, std::sqrt(0.7f) * 1.5f + 0.5f);
    EXPECT_TRUE(p.band.computeResponse());
    p.band.setParam(CFilterShape::kBandwidth, 0.7f);
    EXPECT_FALSE(p.band.dirty);
    // False means that nothing was dirty and the curve was left as it stood; callers can use this
    // to skip work that depends on it.
    EXPECT_FALSE(p.band.computeResponse());
    p.band.setParam(CFilterShape::kSpare, 0.3f); // ignored
    EXPECT_FALSE(p.band.dirty);
}

// 1.0 times 306 columns would be column 306, one past the table, so the column is held at 305.
TEST(FilterControl, FrequencyOneTakesTheLastColumnAndTheLastEntry) {
    BandOnPlot p;
    p.band.setParam(CFilterShape::kGain, 0.5f);
    p.band.setParam(CFilterShape::kFrequency, 1.0f);
    EXPECT_EQ(p.column(), 305);
    EXPECT_EQ(p.band.handlePoint.x, p.plot.left + 305);
    EXPECT_EQ(p.band.frequency, p.table.back());
    // The 12 by 12 handle is centred on its point: x 915 gives 909 to 921, and the gain value 0.5
    // puts y at 135, so 129 to 141.
    EXPECT_EQ(p.band.handleRect, CRect(p.plot.left + 299, 129, p.plot.left + 311, 141));
    p.band.setParam(CFilterShape::kFrequency, 0.0f);
    EXPECT_EQ(p.band.frequency, 20.0f);
    EXPECT_EQ(p.band.handlePoint.x, p.plot.left);
}

// The height runs against the value: y = 191 - 112 * value, so 0.75 stands at 107. The factor
// follows the same value as a power of 4.
TEST(FilterControl, GainValueSetsTheFactorAndTheHeight) {
    BandOnPlot p;
    struct Row {
        float value, factor;
        double y;
    } rows[] = {{1.0f, 4.0f, 79}, {0.5f, 1.0f, 135}, {0.0f, 0.25f, 191}, {0.75f, 2.0f, 107}};
    for (const Row& r : rows) {
        p.band.setParam(CFilterShape::kGain, r.value);
        EXPECT_FLOAT_EQ(p.band.gainFactor, r.factor);
        EXPECT_DOUBLE_EQ(p.band.handlePoint.y, r.y);
    }
}

// The right edge is allowed for the handle although no column starts there: x 916 is kept, while
// the column stays 305. In the fourth row y 100 gives (191 - 100) / 112 = 0.8125, and 4 to the
// power 0.625 as the factor. NaN lands at the left and top edges.
TEST(FilterControl, HandlePositionIsClampedToThePlotInPlace) {
    struct Row {
        CPoint in, out;
        float gainValue, gainFactor;
        int64_t column;
    } rows[] = {
        {CPoint(0, 0), CPoint(610, 79), 1.0f, 4.0f, 0},
        {CPoint(5000, 5000), CPoint(916, 191), 0.0f, 0.25f, 305},
        {CPoint(-1e9, 135), CPoint(610, 135), 0.5f, 1.0f, 0},
        {CPoint(700.5, 100), CPoint(700.5, 100), 0.8125f, std::pow(4.0f, 0.625f), 90},
        {CPoint(std::nan(""), std::nan("")), CPoint(610, 79), 1.0f, 4.0f, 0},
    };
    for (const Row& r : rows) {
        BandOnPlot p;
        CPoint pt = r.in;
        p.band.setHandlePosition(pt);
        // The point is taken by reference and corrected in place, so the caller's own variable
        // holds the clamped position afterwards.
        EXPECT_EQ(pt, r.out);
        EXPECT_EQ(p.band.handlePoint, r.out);
        EXPECT_NEAR(p.band.gainValue, r.gainValue, 1e-6f);
        EXPECT_NEAR(p.band.gainFactor, r.gainFactor, 1e-5f);
        EXPECT_EQ(p.band.frequency, p.table[static_cast<size_t>(r.column)]);
        // Built from the whole column, not from x: 90.5 columns into the plot gives 90 / 306,
        // which names the same table entry when it is set again.
        EXPECT_FLOAT_EQ(p.band.frequencyValue, r.column / 306.0f);
        EXPECT_TRUE(p.band.dirty);
    }
}

TEST(FilterControl, OutsideValuesLeaveNoNaNAndNoColumnOutsideTheTable) {
    const float values[] = {kNaN, kInf, -kInf, -0.5f, 1.5f};
    for (int64_t field = 0; field < 4; ++field)
        for (float v : values) {
            BandOnPlot p;
            p.band.setParam(CFilterShape::kState, 1.0f / 128);
            p.band.setParam(CFilterShape::kFrequency, 0.5f);
            p.band.setParam(CFilterShape::kGain, 0.7f);
            p.band.setParam(CFilterShape::kBandwidth, 0.3f);
            // The outside value comes after four good ones, so each pass tests one bad field
            // against an otherwise working band.
            p.band.setParam(field, v);
            // A bad state may have switched the band off, which would leave its response
            // uncomputed and make the check below too easy.
            if (field == CFilterShape::kState) p.band.setParam(CFilterShape::kState, 1.0f / 128);
            p.band.computeResponse();
            SCOPED_TRACE(testing::Message() << "field " << field << " value " << v);
            for (float x : {p.band.gainFactor, p.band.frequency, p.band.k, p.band.s, p.band.frequencyValue,
                            p.band.gainValue, p.band.bandwidthValue})
                EXPECT_TRUE(std::isfinite(x));
            EXPECT_GE(p.column(), 0);
            EXPECT_LE(p.column(), 305);
            EXPECT_GE(p.band.handlePoint.y, p.plot.top);
            EXPECT_LE(p.band.handlePoint.y, p.plot.bottom);
            for (int64_t i = 0; i < p.band.points(); ++i) ASSERT_TRUE(std::isfinite(p.band.response()[i]));
        }
}

TEST(FilterControl, AnActiveBandWithoutAFrequencyStaysFlat) {
    CFilterControl band; // no frequency has arrived: 0 Hz
    std::vector<float> table{20, 200, 2000};
    band.init(0, 0, CRect(0, 0, 3, 10), table.data());
    band.setParam(CFilterShape::kState, 1.0f / 128);
    // Written straight into the field because a bell with a factor of 1 would be flat anyway. Here
    // only the missing frequency can keep the response at 1.
    band.gainFactor = 4.0f;
    EXPECT_FALSE(band.computeResponse());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(band.response()[i], 1.0f);
}

// Neither division is possible here: there is no table to look a frequency up in, and a plot of no
// height cannot turn y into a gain. The values themselves are still remembered, and the frequency
// stays 0.
TEST(FilterControl, WithoutATableOrAGainAxisTheSettersOnlyStore) {
    CFilterControl band;
    CParamScale scale;
    scale.setRange(50, 50);
    band.gainScale = &scale;
    band.init(12, 12, CRect(50, 50, 51, 50), nullptr); // one column, no height
    band.setParam(CFilterShape::kFrequency, 0.7f);
    band.setParam(CFilterShape::kGain, 0.9f);
    EXPECT_FLOAT_EQ(band.frequencyValue, 0.7f);
    EXPECT_FLOAT_EQ(band.gainValue, 0.9f);
    EXPECT_EQ(band.frequency, 0.0f);
    CPoint p(80, 20);
    band.setHandlePosition(p);
    EXPECT_EQ(p, CPoint(51, 50));
    EXPECT_FLOAT_EQ(band.gainValue, 0.9f); // a flat plot leaves the gain alone
    band.setParam(CFilterShape::kState, 1.0f / 128);
    EXPECT_FALSE(band.computeResponse());
}

TEST(FilterShape, LinearTable) {
    CFilterShape shape;
    shape.initLinearTable(0.0f, 100.0f, 10.0f, 5.0f);
    // The upper bound is left out: 0, 10 and so on up to 90 are ten entries for a range of 0 to
    // 100.
    ASSERT_EQ(shape.ownTableLength, 10);
    EXPECT_EQ(shape.table, shape.ownTable);
    EXPECT_EQ(shape.ownTable[0], 0.0f);
    EXPECT_EQ(shape.ownTable[9], 90.0f);
    EXPECT_EQ(shape.frameCount(), 10);
    EXPECT_EQ(shape.response()[9], 1.0f);
    EXPECT_EQ(shape.minFrequency, 5.0f); // the fallback stands in for 0
    EXPECT_NEAR(shape.octaves, std::log2(20.0f), 1e-6f);
    // The plain shape's frequency follows the octaves from the minimum.
    shape.setParam(CFilterShape::kFrequency, 0.5f);
    EXPECT_NEAR(shape.frequency, 5.0f * std::sqrt(20.0f), 1e-4f);

    struct Row {
        float minimum, maximum, step, fallback;
    } bad[] = {{0, 100, 0, 5}, {0, 100, -1, 5}, {100, 100, 1, 5}, {200, 100, 1, 5}, {0, 100, 1, 0}, {0, 100, kNaN, 5},
      // Steps so small that the table would not fit in memory (or an int64).
      {20, 20000, 1e-30f, 0}, {20, 20000, 1e-6f, 0}, {0, 3e38f, 1, 5}};
    for (const Row& r : bad) {
        // Runs on the shape that already owns a good table, so each refused call must also drop
        // what was there before. From 20 to 20000 in steps of 1e-6 would be about 20 thousand
        // million entries.
        shape.initLinearTable(r.minimum, r.maximum, r.step, r.fallback);
        EXPECT_EQ(shape.ownTableLength, 0);
        EXPECT_EQ(shape.frameCount(), 0);
        EXPECT_EQ(shape.octaves, 0.0f);
        // Setters must still work on a shape without a table; computeResponse then has no entries
        // to fill and says so.
        shape.setParam(CFilterShape::kState, 1.0f / 128);
        shape.setParam(CFilterShape::kFrequency, 0.9f);
        EXPECT_FALSE(shape.computeResponse());
    }
}

TEST(FilterShape, CopiesOwnTheirTableAndResponse) {
    auto original = std::make_unique<CFilterShape>();
    original->initLinearTable(100.0f, 1000.0f, 100.0f, 0.0f);
    original->setParam(CFilterShape::kState, 1.0f / 128);
    original->setParam(CFilterShape::kFrequency, 0.5f);
    original->setParam(CFilterShape::kGain, 0.9f);
    original->computeResponse();
    CFilterShape copy(*original);
    // Saved before the original goes away, because its response cannot be read afterwards.
    const std::vector<float> expected(original->response(), original->response() + original->frameCount());
    original.reset();
    ASSERT_EQ(copy.frameCount(), 9);
    // The copy's table pointer must lead to its own array. Copied member by member, it would still
    // point at the one the original has just freed.
    EXPECT_EQ(copy.table, copy.ownTable);
    EXPECT_EQ(std::vector<float>(copy.response(), copy.response() + copy.frameCount()), expected);
    EXPECT_EQ(copy.ownTable[8], 900.0f);
    copy.setParam(CFilterShape::kGain, 0.2f);
    EXPECT_TRUE(copy.computeResponse());
}

// --- the response set --------------------------------------------------------------------------------

namespace {
// Two bands from parameter 10 on a 20 Hz table from 20 Hz to 2 kHz, a pool of two buffers.
struct ResponseSet {
    CEqResponseSet set;
    // The table runs from 20 Hz in steps of 20 and leaves out 2000, which makes (2000 - 20) / 20 =
    // 99 entries.
    ResponseSet() { set.init(2, 2, 10, 20.0f, 2000.0f, 20.0f, 0.0f); }
    // Each band takes five parameters in a row, so band 1 starts at 15 with its state, then
    // frequency, gain and bandwidth; the fifth is not set here. All four are stored before one
    // applyParameters call hands them on.
    void band(int b, float state, float frequency, float gain, float bandwidth) {
        set.setParameter(10 + 5 * b, state);
        set.setParameter(11 + 5 * b, frequency);
        set.setParameter(12 + 5 * b, gain);
        set.setParameter(13 + 5 * b, bandwidth);
        set.applyParameters(false);
    }
};
} // namespace

TEST(EqResponseSet, AllBandsOffYieldNoBuffer) {
    ResponseSet r;
    EXPECT_EQ(r.set.responseLength, 99);
    // With no band switched on there is no curve to show, so callers must be ready for null even
    // when the pool is free.
    EXPECT_EQ(r.set.acquireResponse(), nullptr);
}

TEST(EqResponseSet, TheProductOfTheActiveBands) {
    ResponseSet r;
    r.band(0, 1.0f / 128, 0.3f, 0.8f, 0.2f);
    r.band(1, 3.0f / 128, 0.6f, 0.5f, 0.9f);
    CEqBuffer* buffer = r.set.acquireResponse();
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->useCount, 1);
    const float* a = r.set.band(0).response();
    const float* b = r.set.band(1).response();
    bool shaped = false;
    for (int64_t i = 0; i < r.set.responseLength; ++i) {
        ASSERT_FLOAT_EQ(buffer->firstChannel()[i], a[i] * b[i]) << i;
        // Guards against a product of ones. Band 1 is a shelf at factor 1 and changes nothing, so
        // it is band 0, with 4 to the power 0.6 or about 2.3, that has to bend the curve.
        if (std::fabs(buffer->firstChannel()[i] - 1.0f) > 0.05f) shaped = true;
    }
    EXPECT_TRUE(shaped);
    // Nothing changed: the same buffer again, not recomputed.
    EXPECT_EQ(r.set.acquireResponse(), buffer);
    // The count is the number of holders, not of buffers: both acquires returned this one, and
    // each needs a release of its own.
    EXPECT_EQ(buffer->useCount, 2);
    // False both for a buffer that is already up to date and for an index outside the pool, so the
    // return value alone does not tell the two apart.
    EXPECT_FALSE(r.set.computeInto(buffer->index));
    EXPECT_FALSE(r.set.computeInto(7)); // no such buffer
    EXPECT_FALSE(r.set.computeInto(-1));
}

TEST(EqResponseSet, AFullPoolYieldsNoneUntilABufferIsGivenBack) {
    ResponseSet r;
    r.band(0, 1.0f / 128, 0.3f, 0.8f, 0.2f);
    CEqBuffer* first = r.set.acquireResponse();
    // The change asks for a new curve, but the first buffer is still held and may be being read,
    // so the set must take the other one instead of overwriting it.
    r.band(0, 1.0f / 128, 0.4f, 0.8f, 0.2f);
    CEqBuffer* second = r.set.acquireResponse();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    r.band(0, 1.0f / 128, 0.5f, 0.8f, 0.2f);
    // Both buffers are held with older curves, so a third change has nowhere to go.
    EXPECT_EQ(r.set.acquireResponse(), nullptr);
    r.set.releaseResponse(first);
    EXPECT_EQ(first->useCount, 0);
    r.set.releaseResponse(first); // never below 0
    EXPECT_EQ(first->useCount, 0);
    CEqBuffer stranger;
    stranger.useCount = 3;
    r.set.releaseResponse(&stranger); // not of this pool
    EXPECT_EQ(stranger.useCount, 3);
    // Once given back, the buffer is used again for the newest settings, the same ones that found
    // no room before.
    EXPECT_EQ(r.set.acquireResponse(), first);
}

TEST(EqResponseSet, SwitchingABandOffIsAChangeAndGainsBoostAsTheEngineDoes) {
    ResponseSet r;
    // Gain value 1 is a factor of 4, 0.5 of 1 and 0 of 0.25: a bell at its own frequency gives the factor.
    const struct {
        float gain, factor;
    } gains[] = {{1.0f, 4.0f}, {0.75f, 2.0f}, {0.5f, 1.0f}, {0.0f, 0.25f}};
    for (const auto& g : gains) {
        r.band(0, 1.0f / 128, 0.5f, g.gain, 0.2f);
        EXPECT_NEAR(r.set.band(0).gainFactor, g.factor, 1e-5f) << g.gain;
        CEqBuffer* buffer = r.set.acquireResponse();
        ASSERT_NE(buffer, nullptr);
        // Both start outside the possible results, so the first entry replaces them. A boost shows
        // in the maximum and a cut in the minimum: at factor 0.25 the maximum is only the flat
        // part near 1.
        float peak = 0.0f, dip = 100.0f;
        for (int64_t i = 0; i < r.set.responseLength; ++i) {
            peak = std::max(peak, buffer->firstChannel()[i]);
            dip = std::min(dip, buffer->firstChannel()[i]);
        }
        EXPECT_NEAR(g.factor >= 1.0f ? peak : dip, g.factor, 0.05f * g.factor) << g.gain;
        // Needed each time round: every gain asks for a fresh curve, and with two buffers the
        // third would come back null.
        r.set.releaseResponse(buffer);
    }
    // Two bands, then the second switched off: the product is the first band's alone.
    r.band(0, 1.0f / 128, 0.3f, 0.8f, 0.2f);
    r.band(1, 3.0f / 128, 0.6f, 0.9f, 0.9f);
    CEqBuffer* both = r.set.acquireResponse();
    ASSERT_NE(both, nullptr);
    r.set.releaseResponse(both);
    // Parameter 15 is the state of band 1. Its other values stay, so setting only the state again
    // later brings the same shelf back.
    r.set.setParameter(15, 0.0f);
    r.set.applyParameters(false);
    CEqBuffer* one = r.set.acquireResponse();
    ASSERT_NE(one, nullptr);
    const float* a = r.set.band(0).response();
    for (int64_t i = 0; i < r.set.responseLength; ++i) ASSERT_FLOAT_EQ(one->firstChannel()[i], a[i]) << i;
    r.set.releaseResponse(one);
    // And back on: both again.
    r.set.setParameter(15, 3.0f / 128);
    r.set.applyParameters(false);
    CEqBuffer* again = r.set.acquireResponse();
    ASSERT_NE(again, nullptr);
    const float* b = r.set.band(1).response();
    // The pointer to band 0's response was taken before the switch; it still serves because only
    // band 1 has changed since.
    for (int64_t i = 0; i < r.set.responseLength; ++i)
        ASSERT_FLOAT_EQ(again->firstChannel()[i], a[i] * b[i]) << i;
}

TEST(Stopwatch, MeasuresAndRestarts) {
    CStopwatch watch;
    EXPECT_EQ(CStopwatch::nanosecondsPerTick, 1.0);
    EXPECT_EQ(CStopwatch::microsecondsPerTick, 0.001);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const uint64_t first = watch.elapsedMicroseconds(false);
    // Only a lower bound: sleep_for waits at least the given time, but a busy machine may take
    // much longer.
    EXPECT_GE(first, 5000u);
    // Passing true reads the time first and then starts again from zero. The microseconds read
    // before were cut down, so a thousand times that figure cannot exceed this later reading.
    EXPECT_GE(watch.elapsedNanoseconds(true), first * 1000);
    EXPECT_LT(watch.elapsedMicroseconds(false), first);
    watch.restart();
    EXPECT_LT(watch.elapsedNanoseconds(false), first * 1000);
    // Whole microseconds only: 2500 ticks of one nanosecond are 2.5 and come out as 2.
    EXPECT_EQ(CStopwatch::ticksToMicroseconds(2500), 2u);
    EXPECT_EQ(sqr(-3.0f), 9.0f);
}
