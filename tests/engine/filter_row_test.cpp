// A row of filters run in one pass against each filter's own process, one after the other: the same
// samples and the same states, bit for bit.
#include "engine/filter_row.h"

#include "kernel_samples.h"
#include "row_filters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<float> signal(size_t n) {
    return noiseDenormalsSilence(n, 11, 1500, 1e-39f);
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
        {"one-pole, a double-precision band among the others",
         44100.0f,
         2,
         2000.0f,
         {1.0f, 0.2f, 0.7f, 0.5f},
         0.0f},
        {"no lowpass, 96 kHz", 96000.0f, 3, 1000.0f, {0.9f, 0.5f, 0.5f, 0.3f}, 0.2f},
        {"low rate: the DC highpass in single precision",
         3000.0f,
         0,
         1000.0f,
         {0.5f, 1.0f, 0.5f, 0.5f},
         0.5f},
    };
    const std::vector<float> input = signal(12000);
    for (const Case& c : cases) {
        RowFilters fast(c.rate, c.lowpass, c.dampingHz, c.gains, c.lowBand);
        RowFilters each(c.rate, c.lowpass, c.dampingHz, c.gains, c.lowBand);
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
                for (RowFilters* chain : {&fast, &each}) {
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
        expectSameSectionState(fast.twoPole, each.twoPole, c.name);
        expectSameSectionState(fast.fourPole, each.fourPole, c.name);
        expectSameSectionState(*fast.fourPole.chainedStage(), *each.fourPole.chainedStage(), c.name);
        expectSameSectionState(fast.dc, each.dc, c.name);
        for (int band = 0; band < 5; ++band)
            expectSameSectionState(fast.eq.band(band), each.eq.band(band), c.name);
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

TEST(FilterRow, OutputsThatFallBelowTheNormalFloatsAreFlushedAsEachFilterFlushesThem) {
    // Bursts of noise just above the smallest normal float, then silence: every section's output
    // decays through the denormal range within a few samples, where each filter's own step flushes
    // it to +0.0. Without the DC highpass at the end nothing flushes the row's output after it, and
    // the blocks end in the middle of the decays, so the states are compared there too.
    const float gains[4] = {1.0f, 0.2f, 0.7f, 0.5f};
    RowFilters fast(44100.0f, 0, 8000.0f, gains, 0.3f);
    RowFilters each(44100.0f, 0, 8000.0f, gains, 0.3f);
    std::vector<float> input(9000, 0.0f);
    uint32_t seed = 5;
    for (size_t i = 0; i < input.size(); ++i) {
        seed = seed * 1664525u + 1013904223u;
        if (i % 240 < 40) input[i] = 4e-36f * (float(seed >> 8) / float(1u << 24) - 0.5f);
    }
    std::vector<float> a = input, b = input;
    CFilterRow row;
    const int64_t lengths[] = {1, 2, 7, 31, 64, 131, 200, 97};
    size_t done = 0;
    for (int k = 0; done < a.size(); ++k) {
        const int64_t n = std::min<int64_t>(lengths[k % 8], int64_t(a.size() - done));
        row.clear();
        row.addButter(fast.twoPole);
        row.addEqualiser(fast.eq);
        row.process(a.data() + done, n);
        each.twoPole.process(b.data() + done, n);
        each.eq.processByBands(b.data() + done, n);
        for (int64_t i = 0; i < n; ++i)
            ASSERT_TRUE(sameBits(a[done + size_t(i)], b[done + size_t(i)])) << "block " << k << ", sample " << i;
        expectSameSectionState(fast.twoPole, each.twoPole, "block " + std::to_string(k));
        for (int band = 0; band < 5; ++band)
            expectSameSectionState(fast.eq.band(band), each.eq.band(band), "block " + std::to_string(k));
        done += size_t(n);
    }
    // The decays reached the denormal range: some samples of the row's output are +0.0 where the
    // unflushed sums were not.
    size_t zeros = 0;
    for (size_t i = 0; i < a.size(); ++i) zeros += i % 240 >= 40 && i % 240 < 60 && a[i] == 0.0f;
    EXPECT_GT(zeros, 0u);
}
