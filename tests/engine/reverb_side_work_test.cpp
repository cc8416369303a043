// The reverb that makes its band-limited input itself and runs the filter row after it and the peak
// follower beside its network, against each of them in turn: the same samples and the same states,
// bit for bit.
#include "engine/filter_row.h"
#include "engine/reverb.h"

#include "kernel_samples.h"
#include "row_filters.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The gains of the equaliser's first four bands in these tests.
struct BandGains {
    float g[4];
    BandGains() {
        for (int b = 0; b < 4; ++b) g[b] = 0.3f + 0.15f * float(b);
    }
};

// A reverb as the plug-in sets it, its row, and the peak follower's lowpass.
struct SideWorkRender {
    CReverb reverb;
    RowFilters filters;
    CFilterRow row;
    COnePoleFilter detector;
    float last = 0.0f;
    std::vector<float> out, detected, peaks;
    // After every block: the input lowpass's history (x0 x1 x2 y1 y2), the damping's state and the
    // value fed back.
    std::vector<float> reverbStates;

    SideWorkRender(float rate, int lowpass, float density, float early, bool reference)
        : filters(rate, lowpass, 6000.0f, BandGains().g, -1.0f) {
        reverb.setSampleRate(rate);
        reverb.setBlockSize(512);
        const float params[CReverb::kParamCount] = {1.0f, 0.0f, density, 0.5f, early, 0.5f, 0.0f};
        for (int i = 0; i < CReverb::kParamCount; ++i) reverb.setParam(i, params[i]);
        reverb.setReferencePath(reference);
        detector.setSampleRate(rate);
        detector.setCutoff(1.0f);
    }

    void run(const std::vector<float>& in, bool reference) {
        out = in;
        detected.assign(in.size(), 0.0f);
        std::vector<float> filtered(512);
        size_t done = 0;
        for (int k = 0; done < in.size(); ++k) {
            // Blocks of changing length: one or two samples, parts of a sub-block, several sub-blocks.
            const int64_t lengths[] = {1, 2, 3, 61, 129, 200, 300, 512, 511, 155};
            const int64_t n = std::min<int64_t>(lengths[k % 10], int64_t(in.size() - done));
            float* x = out.data() + done;
            float* d = detected.data() + done;
            std::memcpy(d, x, sizeof(float) * size_t(n));
            CPeakFollowerRun follower = detector.peakFollower(d, d, last);
            filters.fill(row);
            ASSERT_TRUE(reverb.takesFilteredInput());
            const bool rowRan =
                reverb.processFiltered(x, filtered.data(), n, reference ? nullptr : &row, &follower);
            if (!rowRan && reference) filters.processEach(x, n);
            if (!rowRan && !reference) row.process(x, n);
            if (!reference && n >= 2) {
                EXPECT_TRUE(rowRan && follower.isDone()) << "block " << k;
            }
            if (!follower.isDone()) follower.run(n);
            detector.takeFollowerState(follower);
            last = follower.lastOutput();
            peaks.push_back(follower.blockPeak());
            const CButterFilter& lowpass = reverb.inputLowpass[0];
            for (float v : {lowpass.x0, lowpass.x1, lowpass.x2, lowpass.y1, lowpass.y2,
                            reverb.damping[0].getState(), reverb.feedbackValues[0]})
                reverbStates.push_back(v);
            done += size_t(n);
        }
    }
};

size_t firstDifference(const std::vector<float>& a, const std::vector<float>& b) {
    size_t i = 0;
    while (i < a.size() && i < b.size() && sameBits(a[i], b[i])) ++i;
    return i;
}

} // namespace

TEST(ReverbSideWork, RowLowpassAndFollowerBesideTheNetworkGiveTheSamplesAndStatesOfEachInTurn) {
    struct Case {
        const char* name;
        float rate;
        int lowpass;
        float density, early;
    };
    const Case cases[] = {
        {"plug-in defaults: two-pole lowpass", 44100.0f, 0, 0.5f, 0.0f},
        {"four-pole lowpass, early reflections", 48000.0f, 1, 0.9f, 0.6f},
        {"one-pole lowpass in front", 44100.0f, 2, 1.0f, 0.0f},
        {"no lowpass, 96 kHz", 96000.0f, 3, 0.3f, 0.2f},
    };
    for (const Case& c : cases) {
        // Noise, then the same far below the denormal range, then silence, in turn.
        const std::vector<float> in = noiseDenormalsSilence(size_t(c.rate / 2), 7, 2100, 1e-39f);
        SideWorkRender fast(c.rate, c.lowpass, c.density, c.early, false);
        SideWorkRender each(c.rate, c.lowpass, c.density, c.early, true);
        fast.run(in, false);
        each.run(in, true);
        size_t first = firstDifference(fast.out, each.out);
        EXPECT_EQ(first, in.size()) << c.name << ": sample " << first;
        first = firstDifference(fast.detected, each.detected);
        EXPECT_EQ(first, in.size()) << c.name << ": follower output " << first;
        EXPECT_EQ(firstDifference(fast.peaks, each.peaks), each.peaks.size()) << c.name << ": block peaks";
        EXPECT_TRUE(sameBits(fast.detector.getState(), each.detector.getState())) << c.name;
        EXPECT_TRUE(sameBits(fast.last, each.last)) << c.name;
        // The reverb's own recursions after every block, its input lowpass's whole history among them.
        first = firstDifference(fast.reverbStates, each.reverbStates);
        EXPECT_EQ(first, each.reverbStates.size())
            << c.name << ": block " << first / 7 << ", state " << first % 7;
        expectSameSectionState(fast.reverb.inputLowpass[0], each.reverb.inputLowpass[0],
                               std::string(c.name) + ": input lowpass");
        EXPECT_EQ(fast.reverb.isSilent(0), each.reverb.isSilent(0)) << c.name;
        // The row's filters.
        expectSameSectionState(fast.filters.twoPole, each.filters.twoPole,
                               std::string(c.name) + ": two-pole lowpass");
        expectSameSectionState(fast.filters.fourPole, each.filters.fourPole,
                               std::string(c.name) + ": four-pole lowpass");
        expectSameSectionState(*fast.filters.fourPole.chainedStage(), *each.filters.fourPole.chainedStage(),
                               std::string(c.name) + ": four-pole lowpass, second section");
        expectSameSectionState(fast.filters.dc, each.filters.dc, std::string(c.name) + ": DC highpass");
        for (int band = 0; band < 5; ++band)
            expectSameSectionState(fast.filters.eq.band(band), each.filters.eq.band(band),
                                   std::string(c.name) + ": equaliser band");
        EXPECT_TRUE(sameBits(fast.filters.onePole.state, each.filters.onePole.state)) << c.name;
    }
}
