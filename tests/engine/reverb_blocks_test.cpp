// The block-wise network against the per-sample elements: the same samples, bit for bit.
#include "engine/allpass.h"
#include "engine/ap_core.h"
#include "engine/delay.h"
#include "engine/multi_tap_delay.h"
#include "engine/reverb.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Bursts of noise with quiet gaps, some values far below the denormal range, at every sample rate.
std::vector<float> hits(size_t n, float rate) {
    std::vector<float> x(n, 0.0f);
    uint32_t noise = 99;
    const size_t beat = static_cast<size_t>(rate / 2.0f) + 1;
    for (size_t i = 0; i < n; ++i) {
        noise = noise * 1664525u + 1013904223u;
        const float v = float(noise >> 8) / float(1u << 24) - 0.5f;
        const size_t p = i % beat;
        if (p < 300) x[i] = v * std::exp(-float(p) / 80.0f);
        else if (p < 310) x[i] = v * 1e-39f;
    }
    return x;
}

bool sameBits(const std::vector<float>& a, const std::vector<float>& b, size_t& first) {
    for (first = 0; first < a.size(); ++first)
        if (std::memcmp(&a[first], &b[first], sizeof(float)) != 0) return false;
    return a.size() == b.size();
}

struct Setting {
    int32_t room;
    float rate;
    float params[CReverb::kParamCount];
    int64_t block;
};

// Renders the signal through a fresh reverb, on both channels when stereo.
std::vector<float> render(const Setting& s, bool reference, const std::vector<float>& x, int channels) {
    CReverb reverb;
    reverb.roomType = s.room;
    reverb.setSampleRate(s.rate);
    reverb.setBlockSize(s.block);
    for (int i = 0; i < CReverb::kParamCount; ++i) reverb.setParam(i, s.params[i]);
    reverb.setReferencePath(reference);
    std::vector<float> left = x, right = x;
    for (size_t i = 0; i < right.size(); ++i) right[i] *= -0.7f;
    // Longer host blocks than the work buffer are split by the reverb itself.
    const int64_t step = s.block * 2 + 3;
    for (size_t done = 0; done < x.size(); done += static_cast<size_t>(step)) {
        float* ch[2] = {left.data() + done, right.data() + done};
        reverb.process(ch, std::min<int64_t>(step, static_cast<int64_t>(x.size() - done)), channels);
    }
    if (channels > 1) left.insert(left.end(), right.begin(), right.end());
    return left;
}

} // namespace

// Optimised builds render three seconds per setting; unoptimised ones (the sanitizer run) a little
// over one, which still takes three bursts with their tails, the values below the denormal range and
// every sub-block path.
#ifdef NDEBUG
constexpr float kRenderSeconds = 3.0f;
#else
constexpr float kRenderSeconds = 1.1f;
#endif

TEST(ReverbBlocks, EveryRoomAndRateGivesTheReferenceSamples) {
    const Setting settings[] = {
        {4, 44100.0f, {1.0f, 0.0f, 0.5f, 0.5f, 0.0f, 0.5f, 0.0f}, 512},
        {4, 96000.0f, {0.7f, 0.3f, 1.0f, 0.0f, 1.0f, 1.0f, 0.3f}, 512},
        {3, 44100.0f, {1.0f, 0.0f, 0.8f, 1.0f, 0.5f, 0.2f, 0.0f}, 256},
        {3, 96000.0f, {1.0f, 0.5f, 0.3f, 0.5f, 0.2f, 0.5f, 0.0f}, 1024},
        {0, 44100.0f, {1.0f, 0.0f, 0.9f, 0.2f, 0.7f, 0.5f, 0.0f}, 512},
        {1, 48000.0f, {1.0f, 0.0f, 0.5f, 0.5f, 0.3f, 0.5f, 0.1f}, 100},
        {2, 96000.0f, {1.0f, 0.2f, 0.95f, 0.7f, 0.4f, 0.9f, 0.0f}, 512},
        {4, 192000.0f, {1.0f, 0.0f, 0.6f, 0.5f, 0.3f, 0.5f, 0.0f}, 333},
        {4, 8000.0f, {1.0f, 0.0f, 0.6f, 0.5f, 0.3f, 0.5f, 0.0f}, 64},
        {0, 11025.0f, {1.0f, 0.0f, 0.6f, 0.5f, 0.3f, 0.5f, 0.0f}, 7},
        {4, 300.0f, {1.0f, 0.0f, 0.6f, 0.5f, 0.3f, 0.5f, 0.0f}, 16}, // loops of a few samples
        {4, 44100.0f, {1.0f, 0.0f, 0.5f, 0.5f, 0.3f, 0.5f, 0.0f}, 1},
    };
    for (const Setting& s : settings) {
        const std::vector<float> x = hits(static_cast<size_t>(s.rate * kRenderSeconds) + 17, s.rate);
        for (int channels : {1, 2}) {
            const std::vector<float> fast = render(s, false, x, channels);
            const std::vector<float> reference = render(s, true, x, channels);
            size_t first = 0;
            EXPECT_TRUE(sameBits(fast, reference, first))
                << "room " << s.room << " at " << s.rate << " Hz, " << channels << " channel(s): sample " << first
                << " is " << fast[first] << " against " << reference[first];
        }
    }
}

TEST(ReverbBlocks, SubBlocksStayWithinTheShortestLoop) {
    struct Case {
        int32_t room;
        float rate;
        int64_t expected;
    };
    // Room 4: the 3 ms delay before the second nested allpass is the shortest (the 3.5 ms allpass's
    // loop is its delay + 1; the first early tap, 0.211 x 57.6 ms, is longer). The shared layout opens
    // with a 1 ms allpass; in room 3 a 2.12 ms delay closes the loop of the second nested allpass.
    const Case cases[] = {
        {4, 44100.0f, 132}, {4, 96000.0f, 256}, {0, 44100.0f, 45}, {0, 96000.0f, 97}, {3, 44100.0f, 93},
    };
    for (const Case& c : cases) {
        CReverb reverb;
        reverb.roomType = c.room;
        reverb.setSampleRate(c.rate);
        EXPECT_EQ(reverb.blockLength(0), c.expected) << c.room << " " << c.rate;
        EXPECT_EQ(reverb.blockLength(1), c.expected) << c.room << " " << c.rate;
    }
    // At a rate where some delays round to nothing, the network runs sample by sample.
    CReverb tiny;
    tiny.setSampleRate(100.0f);
    EXPECT_EQ(tiny.blockLength(0), 0);
}

TEST(ReverbBlocks, ABlockGoesInAsFewSubBlocksAsTheLoopAllowsOfWholeEightsWhereTheyFit) {
    struct Case {
        int64_t frames, longest, expected;
    };
    const Case cases[] = {
        {512, 132, 128},  // room 4 at 44.1 kHz: four of 128, not three of 132 and one of 116
        {1024, 132, 128}, // eight of 128
        {441, 132, 112},  // four: 112, 112, 112 and 105
        {133, 132, 72},   // two: 72 and 61
        {512, 93, 88},    // room 3 at 44.1 kHz: six
        {512, 45, 43},    // twelve; 48 would not fit
        {512, 256, 256},  // 96 kHz: two
        {100, 132, 132},  // shorter than the loop: one
        {132, 132, 132},
        {1, 132, 132},
    };
    for (const Case& c : cases) {
        const int64_t length = CReverb::subBlockLength(c.frames, c.longest);
        EXPECT_EQ(length, c.expected) << c.frames << " frames, loop " << c.longest;
        EXPECT_LE(length, c.longest);
        // No more sub-blocks than the loop's length needs.
        EXPECT_EQ((c.frames + length - 1) / length, (c.frames + c.longest - 1) / c.longest)
            << c.frames << " frames, loop " << c.longest;
    }
}

namespace {

// The line's block halves, fed without the outer feedback, against the per-sample line: the same
// outputs and wet sums.
void expectBlocksMatchPerSample(void (*build)(CRevProcessLine&), float rate) {
    CRevProcessLine a, b;
    a.setSampleRate(rate);
    b.setSampleRate(rate);
    build(a);
    build(b);
    const int64_t limit = b.prepareLineBlocks();
    ASSERT_GT(limit, 0);
    const std::vector<float> x = hits(static_cast<size_t>(rate), rate);
    for (size_t done = 0; done < x.size();) {
        const int64_t n = std::min<int64_t>(limit, static_cast<int64_t>(x.size() - done));
        float y[kReverbMaxBlock];
        b.processTail(y, n);
        b.processHead(x.data() + done, n);
        for (int64_t j = 0; j < n; ++j) {
            const float ya = a.process(x[done + j]);
            ASSERT_EQ(std::memcmp(&ya, &y[j], sizeof ya), 0) << done + j;
            ASSERT_EQ(std::memcmp(&a.collectedSum(), &b.collectedSamples()[j], sizeof ya), 0) << done + j;
        }
        done += static_cast<size_t>(n);
    }
}

} // namespace

TEST(ReverbBlocks, LayoutsNoRoomSelectsRunByBlocksToo) {
    // The nested and spread layouts, fed without the outer feedback: the line's block halves give the
    // outputs and wet sums of the per-sample line.
    for (void (*build)(CRevProcessLine&) : {&CReverb::buildNestedLine, &CReverb::buildSpreadLine})
        for (float rate : {44100.0f, 96000.0f}) {
            SCOPED_TRACE(rate);
            expectBlocksMatchPerSample(build, rate);
        }
}

TEST(ReverbBlocks, SignalsReadWhereTheyLieGiveThePerSampleLine) {
    // Lines whose elements take a delay's outputs in its ring: collectors right after a delay (also
    // as the whole tail after the last one), delays in a row, a factor and a nested allpass taking
    // the last delay's outputs, a delay whose inputs land on its outputs (6 ms on a ring of 8 at
    // 1 kHz, in blocks of up to 6), a collector whose input the next allpass writes over, and a
    // sub-line with elements before its first delay.
    void (*const builds[])(CRevProcessLine&) = {
        [](CRevProcessLine& line) {
            line.addElement(kApAllpass, 0.011f, 0.6f, 0.0f, 0.0f);
            line.addElement(kApDelay, 0.006f, 0.0f, 0.0f, 0.0f);
            line.addElement(kApCollector, 0.0f, 0.0f, 0.64f, 0.0f);
            line.addElement(kApDelay, 0.013f, 0.0f, 0.0f, 0.0f);
            line.addElement(kApCollector, 0.0f, 0.0f, -0.3f, 0.0f);
            line.addElement(kApDelay, 0.009f, 0.0f, 0.0f, 0.0f);
            line.addElement(kApCollector, 0.0f, 0.0f, 0.28f, 0.0f);
        },
        [](CRevProcessLine& line) {
            line.addElement(kApCollector, 0.0f, 0.0f, 0.5f, 0.0f);
            line.addElement(kApDelay, 0.007f, 0.0f, 0.0f, 0.0f);
            line.addElement(kApDelay, 0.021f, 0.0f, 0.0f, 0.0f);
            line.addElement(kApFactor, 0.0f, 0.0f, 0.9f, 0.0f);
            line.addElement(kApCollector, 0.0f, 0.0f, 0.25f, 0.0f);
            line.addElement(kApDelay, 0.012f, 0.0f, 0.0f, 0.0f);
            line.addElement(kApFactor, 0.0f, 0.0f, -0.5f, 0.0f);
            line.addElement(kApCollector, 0.0f, 0.0f, 0.75f, 0.0f);
        },
        [](CRevProcessLine& line) {
            line.addElement(kApAllpass, 0.017f, 0.4f, 0.0f, 0.0f);
            line.addElement(kApCollector, 0.0f, 0.0f, 0.5f, 0.0f);
            line.addElement(kApAllpass, 0.013f, -0.35f, 0.0f, 0.0f);
            line.addElement(kApDelay, 0.01f, 0.0f, 0.0f, 0.0f);
            const int64_t outer = line.addElement(kApAllpass, 0.0f, 0.3f, 0.0f, 0.0f);
            line.addElement(kApCollector, 0.0f, 0.0f, 0.3f, 0.0f);
            CApCore* sub = line.newSubLine();
            sub->addSubElement(kApAllpass, 0.023f, 0.5f);
            sub->addSubElement(kApDelay, 0.008f, 0.0f);
            sub->addSubElement(kApAllpass, 0.031f, 0.45f);
            line.attach(sub, outer);
        },
    };
    for (auto build : builds)
        for (float rate : {1000.0f, 44100.0f}) {
            SCOPED_TRACE(rate);
            expectBlocksMatchPerSample(build, rate);
        }
}

TEST(ReverbBlocks, ElementBlocksMatchTheirPerSampleProcess) {
    const std::vector<float> x = hits(4000, 44100.0f);
    // An allpass on its own delay, in blocks up to its loop length (the last one reads a value
    // written in the same block).
    for (int64_t block : {1, 3, 50, 51}) {
        CAllpass a, b;
        for (CAllpass* p : {&a, &b}) {
            p->setSampleRate(1000.0f);
            p->setTime(0.05f);
            p->setGain(0.6f);
        }
        ASSERT_EQ(b.ownDelay.length() + 1, 51);
        std::vector<float> y(x.size());
        for (size_t done = 0; done < x.size(); done += static_cast<size_t>(block))
            b.processBlockOwnDelay(x.data() + done, y.data() + done,
                                   std::min<int64_t>(block, static_cast<int64_t>(x.size() - done)));
        for (size_t i = 0; i < x.size(); ++i) ASSERT_EQ(a.process(x[i]), y[i]) << block << " " << i;
        EXPECT_EQ(a.d, b.d);
    }
    // The early reflections, in blocks as long as the shortest tap allows.
    CMultiTapDelay a, b;
    for (CMultiTapDelay* p : {&a, &b}) {
        p->setSampleRate(1000.0f);
        p->addTap(0.02f, 0.5f);
        p->addTap(0.007f, -0.25f);
        p->addTap(0.031f, 0.125f);
    }
    ASSERT_EQ(b.blockLimit(), 8);
    std::vector<float> y(x.size());
    for (size_t done = 0; done < x.size(); done += 8)
        b.processBlock(x.data() + done, y.data() + done, std::min<int64_t>(8, static_cast<int64_t>(x.size() - done)));
    for (size_t i = 0; i < x.size(); ++i) ASSERT_EQ(a.process(x[i]), y[i]) << i;
    CMultiTapDelay none;
    EXPECT_EQ(none.blockLimit(), kReverbMaxBlock);
}

// The silence test finds a value left anywhere the network keeps one: in the early reflections, a
// line delay, an allpass's ring or held value, a nested sub-line, the damped feedback or an input
// filter. After a burst has died away to exact zeros it answers true.
TEST(ReverbBlocks, SilenceIsFoundOnlyWhenEveryStateIsZero) {
    CReverb reverb;
    reverb.setSampleRate(4000.0f);
    reverb.setBlockSize(256);
    const float params[CReverb::kParamCount] = {1.0f, 0.0f, 0.0f, 0.5f, 0.3f, 0.5f, 0.0f};
    for (int i = 0; i < CReverb::kParamCount; ++i) reverb.setParam(i, params[i]);
    EXPECT_TRUE(reverb.isSilent(0));
    EXPECT_FALSE(reverb.isSilent(2));

    std::vector<float> block(256, 0.0f);
    block[0] = 1e-30f;
    float* channel = block.data();
    reverb.process(&channel, 256, 1);
    EXPECT_FALSE(reverb.isSilent(0));
    int blocks = 1;
    for (; blocks < 400 && !reverb.isSilent(0); ++blocks) {
        std::fill(block.begin(), block.end(), 0.0f);
        reverb.process(&channel, 256, 1);
    }
    ASSERT_TRUE(reverb.isSilent(0)) << "still ringing after " << blocks << " blocks";

    CRevProcessLine& line = *reverb.activeLines[0];
    auto* nested = static_cast<CAllpass*>(line.element(9)); // the allpass around sub-line A
    ASSERT_EQ(nested->getType(), kApAllpass);
    ASSERT_FALSE(nested->hasOwnDelay());
    auto* sub = static_cast<CApCore*>(nested->inner);
    auto* first = static_cast<CAllpass*>(line.element(0));
    std::vector<std::pair<const char*, float*>> places = {
        {"early reflections", reverb.early[0].ring + 3},
        {"line delay", static_cast<CDelay*>(line.element(6))->ring + 1},
        {"allpass ring", first->ownDelay.ring},
        {"allpass held value", &first->d},
        {"nested allpass held value", &nested->d},
        {"sub-line delay", static_cast<CDelay*>(sub->element(0))->ring + 2},
        {"sub-line allpass ring", static_cast<CAllpass*>(sub->element(1))->ownDelay.ring + 5},
        {"feedback", &reverb.feedbackValues[0]},
        {"damping", &reverb.damping[0].state},
        {"input lowpass", &reverb.inputLowpass[0].y2},
        {"bypassed input highpass", &reverb.inputHighpass[0].x1},
    };
    for (auto& place : places) {
        *place.second = 1e-20f;
        EXPECT_FALSE(reverb.isSilent(0)) << place.first;
        *place.second = 0.0f;
        EXPECT_TRUE(reverb.isSilent(0)) << place.first;
    }
}
