// A row of filters run in one pass against each filter's own process, one after the other: the same
// samples and the same states, bit for bit.
#include "engine/filter_row.h"

#include "kernel_samples.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

std::vector<float> signal(size_t n) { return noiseDenormalsSilence(n, 11, 1500, 1e-39f); }

// The filters of the plug-in's chain after the reverb, in one of its set-ups.
struct Chain {
    CButterFilter twoPole, fourPole, dc;
    COnePoleFilter onePole;
    CParamEq eq;
    int lowpass; // 0 two-pole, 1 four-pole, 2 one-pole, 3 none

    Chain(float rate, int lowpassKind, float dampingHz, const float (&bandGains)[4], float lowBand) : lowpass(lowpassKind) {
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

template <class Section>
void expectSameState(const Section& a, const Section& b, const char* what) {
    EXPECT_EQ(std::memcmp(&a.x0, &b.x0, sizeof(float) * 5), 0) << what; // x0, x1, x2, y1, y2
    EXPECT_EQ(a.section.y1, b.section.y1) << what;
    EXPECT_EQ(a.section.y2, b.section.y2) << what;
}

} // namespace

TEST(FilterRow, OnePassGivesTheSamplesAndStatesOfEachFilterInTurn) {
    struct Case {
        const char* name;
        float rate;
        int lowpass;
        float dampingHz;
        float gains[4];
        float lowBand;
    };
    const Case cases[] = {
        {"plug-in defaults", 44100.0f, 0, 8000.0f, {0.5f, 0.5f, 0.5f, 0.5f}, 0.3f},
        {"four-pole, lifted and cut bands", 48000.0f, 1, 3000.0f, {1.0f, 0.0f, 0.8f, 0.1f}, 0.45f},
        {"one-pole, a double-precision band among the others", 44100.0f, 2, 2000.0f, {1.0f, 0.2f, 0.7f, 0.5f}, 0.0f},
        {"no lowpass, 96 kHz", 96000.0f, 3, 1000.0f, {0.9f, 0.5f, 0.5f, 0.3f}, 0.2f},
        {"low rate: the DC highpass in single precision", 3000.0f, 0, 1000.0f, {0.5f, 1.0f, 0.5f, 0.5f}, 0.5f},
    };
    const std::vector<float> input = signal(12000);
    for (const Case& c : cases) {
        Chain fast(c.rate, c.lowpass, c.dampingHz, c.gains, c.lowBand);
        Chain each(c.rate, c.lowpass, c.dampingHz, c.gains, c.lowBand);
        CFilterRow row;
        std::vector<float> a = input, b = input;
        // Blocks of changing length, down to one and two samples and through the lengths around the
        // row's depth; halfway, band 3 is switched off and on again, so that its history no longer
        // follows on from the band before it.
        size_t done = 0;
        for (int k = 0; done < a.size(); ++k) {
            const int64_t length = k % 4 == 0 ? 1 + k % 3 : k % 4 == 1 ? 3 + k % 23 : 97 + 61 * (k % 7);
            const int64_t n = std::min<int64_t>(length, int64_t(a.size() - done));
            if (k == 40 || k == 41)
                for (Chain* chain : {&fast, &each}) {
                    chain->eq.setParam(36, k == 40 ? 2.0f / 128.0f : 1.0f / 128.0f);
                    chain->eq.update(false);
                }
            fast.fill(row);
            ASSERT_FALSE(row.overflows());
            row.process(a.data() + done, n);
            each.processEach(b.data() + done, n);
            done += size_t(n);
        }
        size_t first = 0;
        while (first < a.size() && std::memcmp(&a[first], &b[first], sizeof(float)) == 0) ++first;
        EXPECT_EQ(first, a.size()) << c.name << ": sample " << first;
        expectSameState(fast.twoPole, each.twoPole, c.name);
        expectSameState(fast.fourPole, each.fourPole, c.name);
        expectSameState(*fast.fourPole.chainedStage(), *each.fourPole.chainedStage(), c.name);
        expectSameState(fast.dc, each.dc, c.name);
        for (int band = 0; band < 5; ++band) expectSameState(fast.eq.band(band), each.eq.band(band), c.name);
        EXPECT_EQ(fast.onePole.state, each.onePole.state) << c.name;
    }
}

TEST(FilterRow, RowsItCannotRunInOnePassRunAPassPerSection) {
    // Two one-pole filters, the second one not in front, and a cascaded band: one pass per section,
    // with the samples of each filter's own process; a row longer than it holds says so.
    COnePoleFilter first, second, reference1, reference2;
    for (COnePoleFilter* f : {&first, &second, &reference1, &reference2}) {
        f->setSampleRate(44100.0f);
        f->setCutoff(500.0f);
    }
    CBiquad band, referenceBand;
    for (CBiquad* b : {&band, &referenceBand}) {
        b->design(CBiquad::kLowpass, 44100.0f, 100.0f, 2000.0f, 1.0f, 0.7071f);
        b->setCascade(true);
    }
    CFilterRow row;
    row.addOnePole(first);
    row.addBiquad(band);
    row.addOnePole(second);
    EXPECT_EQ(row.stageCount(), 4);
    std::vector<float> a = signal(3000), b = a;
    for (size_t done = 0; done < a.size(); done += 300) {
        row.process(a.data() + done, 300);
        reference1.processBlock(b.data() + done, 300);
        referenceBand.process(b.data() + done, 300);
        reference2.processBlock(b.data() + done, 300);
    }
    EXPECT_EQ(std::memcmp(a.data(), b.data(), sizeof(float) * a.size()), 0);

    CFilterRow full;
    for (int i = 0; i < CFilterRow::kMaxStages; ++i) full.addOnePole(first);
    EXPECT_FALSE(full.overflows());
    full.addOnePole(first);
    EXPECT_TRUE(full.overflows());
    EXPECT_EQ(full.stageCount(), CFilterRow::kMaxStages);
}
