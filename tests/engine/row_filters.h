#pragma once

// The filters that the effect chain's filter row holds after the reverb, for the tests that run the
// row against each filter's own process.
#include "engine/butter_filter.h"
#include "engine/filter_row.h"
#include "engine/one_pole_filter.h"
#include "engine/param_eq.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

// The filters of the plug-in's chain after the reverb, in one of its set-ups: the damping lowpass of
// the kind given, the equaliser's five bands and the DC highpass. A lowBand below 0 leaves band 2's
// frequency as the equaliser sets it.
struct RowFilters {
    CButterFilter twoPole, fourPole, dc;
    COnePoleFilter onePole;
    CParamEq eq;
    int lowpass; // 0 two-pole, 1 four-pole, 2 one-pole, 3 none

    RowFilters(float rate, int lowpassKind, float dampingHz, const float (&bandGains)[4], float lowBand)
        : lowpass(lowpassKind) {
        twoPole.setType(CButterFilter::kLowpass);
        twoPole.setSampleRate(rate);
        twoPole.setCutoff(dampingHz);
        fourPole.setFourPole(true);
        fourPole.setType(CButterFilter::kLowpass);
        fourPole.setSampleRate(rate);
        fourPole.setCutoff(dampingHz);
        onePole.setSampleRate(rate);
        onePole.setCutoff(dampingHz);
        dc.setType(CButterFilter::kHighpass);
        dc.setSampleRate(rate);
        dc.setCutoff(5.0f);
        eq.setSampleRate(rate);
        eq.init(5, 26, 20.0f, 20000.0f);
        eq.setParam(26, 3.0f / 128.0f);
        for (int b = 0; b < 4; ++b) {
            eq.setParam(31 + 5 * b, 1.0f / 128.0f);
            eq.setParam(33 + 5 * b, bandGains[b]);
        }
        if (lowBand >= 0.0f)
            eq.setParam(32, lowBand); // band 2's frequency: 0 is 20 Hz, a double-precision band
        eq.update(false);
    }
    void fill(CFilterRow& row) {
        row.clear();
        if (lowpass == 0) row.addButter(twoPole);
        if (lowpass == 1) row.addButter(fourPole);
        if (lowpass == 2) row.addOnePole(onePole);
        row.addEqualiser(eq);
        row.addButter(dc);
    }
    void processEach(float* x, int64_t n) {
        if (lowpass == 0) twoPole.process(x, n);
        if (lowpass == 1) fourPole.process(x, n);
        if (lowpass == 2) onePole.processBlock(x, n);
        eq.processByBands(x, n);
        dc.process(x, n);
    }
};

// A section's history (x0 x1 x2 y1 y2 and the recursion's own outputs) is the same bit for bit.
template <class Section>
void expectSameSectionState(const Section& a, const Section& b, const std::string& what) {
    EXPECT_EQ(std::memcmp(&a.x0, &b.x0, sizeof(float) * 5), 0) << what; // x0, x1, x2, y1, y2
    EXPECT_EQ(a.section.y1, b.section.y1) << what;
    EXPECT_EQ(a.section.y2, b.section.y2) << what;
}
