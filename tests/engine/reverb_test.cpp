/*
 * Runs CReverb on impulses, sines and NaNs and compares the result with arrival times, gains and
 * decay worked out by hand. setUpAsPlugin sets the sample rate first, since that builds the
 * network, and then the block size and the parameters. runMono and windowPeaks feed signals
 * through in consecutive blocks, so the reverb's state carries from one call to the next. The
 * layout tests skip the audio path and build a CRevProcessLine directly, reading its elements,
 * gains and delay times. Exact comparisons are used where silence or identical arithmetic is
 * expected, and tolerances where the expected value is computed separately.
 */
#include "engine/allpass.h"
#include "engine/delay.h"
#include "engine/output_collector.h"
#include "engine/reverb.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The buffer size given to the reverb and also the default length of each call, so a default run
// fits the work buffer without being split.
constexpr int64_t kBlock = 512;

// A reverb set up as the plug-in leaves it after resume, with the given feedback parameter.
void setUpAsPlugin(CReverb& reverb, float rate, float density) {
    // The rate has to come before any audio: a reverb without one has no network and leaves its
    // input as it is.
    reverb.setSampleRate(rate);
    reverb.setBlockSize(kBlock);
    // Full wet and no dry signal leave only the network's own output, so samples before the first
    // arrival can be compared with exact zero.
    reverb.setParam(CReverb::kWet, 1.0f);
    reverb.setParam(CReverb::kDry, 0.0f);
    reverb.setParam(CReverb::kFeedback, density);
    reverb.setParam(CReverb::kDamping, 0.5f);
    reverb.setParam(CReverb::kEarly, 0.0f);
    reverb.setParam(CReverb::kInputLowpass, 0.5f);
    // Zero puts the input highpass in bypass, so only the lowpass shapes the input before the
    // network.
    reverb.setParam(CReverb::kInputHighpass, 0.0f);
}

// Runs a signal through the reverb in blocks, mono.
std::vector<float> runMono(CReverb& reverb, std::vector<float> signal, int64_t block = kBlock) {
    // The signal is a by-value copy processed in place, so the caller's vector stays usable as the
    // reference. The last call takes only what is left: 2000 samples in blocks of 512 give three
    // full blocks and one of 464.
    for (size_t done = 0; done < signal.size(); done += static_cast<size_t>(block)) {
        float* channel = signal.data() + done;
        reverb.process(&channel, std::min<int64_t>(block, static_cast<int64_t>(signal.size() - done)), 1);
    }
    return signal;
}

std::vector<float> impulse(size_t n) {
    std::vector<float> x(n, 0.0f);
    x[0] = 1.0f;
    return x;
}

// The first sample of the input lowpass's answer to a unit impulse at the given setting.
float lowpassFirstSample(float rate, float param) {
    CButterFilter lowpass;
    lowpass.setType(CButterFilter::kLowpass);
    lowpass.setSampleRate(rate);
    // Repeats the reverb's own mapping of the parameter to a cutoff, so 0.5 gives 1000 + 7500 =
    // 8500 Hz. The two must change together, or the expected first arrival no longer fits.
    lowpass.setCutoff(1000.0f + 15000.0f * param);
    float x = 1.0f;
    lowpass.process(&x, 1);
    return x;
}

} // namespace

TEST(Reverb, UnsetParametersPassTheInputUnchanged) {
    CReverb reverb;
    reverb.setSampleRate(44100.0f);
    reverb.setBlockSize(kBlock);
    std::vector<float> x(2000);
    for (size_t i = 0; i < x.size(); ++i) x[i] = std::sin(0.05f * static_cast<float>(i));
    // Exact equality holds because the wet level starts at 0 and the dry level at 1; rounding
    // anywhere on the dry path would fail here.
    EXPECT_EQ(runMono(reverb, x), x);
}

TEST(Reverb, FirstArrivalAfterTheFourMillisecondDelay) {
    // With no feedback and no early reflections the first wet sample comes through the six
    // allpasses (each passing -g times its input at once) and the 4 ms delay to the first collector.
    struct Case {
        float rate;
        size_t arrival;
    };
    // The arrival is 0.004 times the rate, cut to whole samples: 176.4 becomes 176 at 44.1 kHz,
    // while 48 and 96 kHz give 192 and 384 exactly.
    for (Case c : {Case{44100.0f, 176}, Case{48000.0f, 192}, Case{96000.0f, 384}}) {
        CReverb reverb;
        setUpAsPlugin(reverb, c.rate, 0.0f);
        const std::vector<float> y = runMono(reverb, impulse(1024));
        for (size_t i = 0; i < c.arrival; ++i) ASSERT_EQ(y[i], 0.0f) << c.rate << " at " << i;
        // The collector gain 0.64 times the six allpass gains. Each allpass contributes a minus
        // sign, and six of them cancel, so the product is positive: 0.64 * 0.31640625 * 0.09 =
        // 0.018225.
        const float expected = 0.64f * 0.75f * 0.75f * 0.75f * 0.75f * 0.3f * 0.3f;
        EXPECT_NEAR(expected, 0.018225f, 1e-7f);
        // The input lowpass comes before the network, so the first arrival is also scaled by the
        // first sample of its impulse response.
        EXPECT_NEAR(y[c.arrival], expected * lowpassFirstSample(c.rate, 0.5f), 1e-7f) << c.rate;
    }
}

namespace {

// Peak of the impulse response per window of the given length, over a number of windows.
std::vector<float> windowPeaks(CReverb& reverb, int64_t windowBlocks, int64_t windows, bool& finite) {
    // One buffer serves as input and output. Only the first block carries the impulse.
    std::vector<float> block(kBlock, 0.0f), peaks;
    block[0] = 1.0f;
    finite = true;
    for (int64_t w = 0; w < windows; ++w) {
        float peak = 0.0f;
        for (int64_t b = 0; b < windowBlocks; ++b) {
            float* channel = block.data();
            reverb.process(&channel, kBlock, 1);
            for (float v : block) {
                // The flag is needed beside the peak: std::max(peak, NaN) returns peak, so a NaN
                // would leave no trace in the peaks. Once false, it stays false.
                finite = finite && std::isfinite(v);
                peak = std::max(peak, std::fabs(v));
            }
            // The block now holds the reverb's output; without clearing, that would go back in as
            // the next input and the tail would not be an impulse response.
            std::fill(block.begin(), block.end(), 0.0f);
        }
        peaks.push_back(peak);
    }
    return peaks;
}

} // namespace

TEST(Reverb, ImpulseResponseDecaysToExactZero) {
    // The delays flush nothing; the flushing in the allpasses and the damping filter must still bring
    // the whole network down to exact zeros, and keep it there.
    CReverb reverb;
    setUpAsPlugin(reverb, 44100.0f, 0.2f);
    reverb.setParam(CReverb::kEarly, 0.7f);
    // Whole blocks per second, 44100 / 512 = 86, so a window of 860 blocks lasts just under ten
    // seconds and the twelve windows about two minutes.
    const int64_t second = 44100 / kBlock;
    bool finite = false;
    const std::vector<float> peaks = windowPeaks(reverb, 10 * second, 12, finite);
    EXPECT_TRUE(finite);
    // Makes sure there was a response at all, so the zeros below mean a tail that died away and
    // not a reverb that stayed silent.
    EXPECT_GT(peaks[0], 0.0f);
    EXPECT_EQ(peaks[10], 0.0f);
    EXPECT_EQ(peaks[11], 0.0f);
    // The value fed back must be an exact zero as well, or the loop could start the network
    // sounding again after the output went quiet.
    EXPECT_EQ(reverb.feedbackValues[0], 0.0f);
}

TEST(Reverb, FullFeedbackStaysFiniteAndKeepsDecaying) {
    // At the longest setting the tail lasts many minutes; it must shrink steadily all the same.
    CReverb reverb;
    // A parameter of 1 gives a feedback of 0.95, still below one, so each trip round the loop
    // loses level.
    setUpAsPlugin(reverb, 44100.0f, 1.0f);
    reverb.setParam(CReverb::kEarly, 1.0f);
    bool finite = false;
    const std::vector<float> peaks = windowPeaks(reverb, 5 * 44100 / kBlock, 8, finite);
    EXPECT_TRUE(finite);
    EXPECT_LT(peaks[0], 2.0f);
    // The comparison starts with windows 1 and 2, because window 0 also holds the onset of the
    // response. Losing at least a tenth each time leaves the last window below 0.9^6, about 53
    // percent, of window 1.
    for (size_t w = 2; w < peaks.size(); ++w) EXPECT_LT(peaks[w], peaks[w - 1] * 0.9f) << w;
}

TEST(Reverb, ClearingTheStateSilencesANetworkThatHoldsNaNs) {
    for (int room : {0, 3, 4}) {
        SCOPED_TRACE(room);
        CReverb reverb;
        // The room type is chosen before setUpAsPlugin, because setting the rate there builds the
        // network.
        reverb.roomType = room;
        setUpAsPlugin(reverb, 44100.0f, 0.9f);
        reverb.setParam(CReverb::kEarly, 0.5f); // early reflections too
        std::vector<float> in(4 * kBlock, 0.0f);
        // The NaN falls in the first block and the unit sample in the second, so the network
        // already holds NaNs when ordinary input arrives.
        in[10] = NAN;
        in[700] = 1.0f;
        std::vector<float> out = runMono(reverb, in);
        // The last sample lies more than 2000 samples after the NaN, so this proves that it
        // circulates in the network. Without that, clearing the state would have nothing to
        // remove.
        ASSERT_FALSE(std::isfinite(out.back()));
        ASSERT_FALSE(reverb.isSilent(0));
        reverb.clearState();
        EXPECT_TRUE(reverb.isSilent(0));
        // Silence gives silence, and a new input a finite tail.
        out = runMono(reverb, std::vector<float>(2 * kBlock, 0.0f));
        for (float y : out) ASSERT_EQ(y, 0.0f);
        std::vector<float> impulse(8 * kBlock, 0.0f);
        impulse[0] = 1.0f;
        out = runMono(reverb, impulse);
        for (float y : out) ASSERT_TRUE(std::isfinite(y));
    }
}

TEST(Reverb, SettingTheRateAgainRebuildsOneNetwork) {
    CReverb reverb;
    setUpAsPlugin(reverb, 44100.0f, 0.5f);
    // Leaves a tail in the network, so the change of rate has something to discard.
    runMono(reverb, impulse(3000));
    reverb.setSampleRate(48000.0f);
    for (CRevProcessLine* line : reverb.activeLines) {
        ASSERT_NE(line, nullptr);
        // Fifteen elements is the count of a single build; adding to the old line instead of
        // replacing it would give thirty.
        EXPECT_EQ(line->elementCount(), 15);
        EXPECT_EQ(line->getSubLines().size(), 2u);
        EXPECT_EQ(line->getSampleRate(), 48000.0f);
    }
    EXPECT_EQ(reverb.early[0].getTapCount(), 6);
    EXPECT_EQ(reverb.early[1].getTapCount(), 6);
    // The old tail is gone and the first arrival is laid out for the new rate.
    reverb.setParam(CReverb::kFeedback, 0.0f);
    // Wet level and block size are not set again, so the arrival at 0.004 * 48000 = 192 also shows
    // that they outlast the rebuild.
    const std::vector<float> y = runMono(reverb, impulse(1024));
    for (size_t i = 0; i < 192; ++i) ASSERT_EQ(y[i], 0.0f) << i;
    EXPECT_NE(y[192], 0.0f);
}

TEST(Reverb, RoomFourLineLayout) {
    CRevProcessLine line;
    line.setSampleRate(44100.0f);
    CReverb::buildLine(line, 4);
    ASSERT_EQ(line.elementCount(), 15);
    // The casts below depend on these values: 1 is an allpass, 0 a delay and 6 an output
    // collector. A change in the layout must change this table and the cast indices together.
    const int64_t kinds[15] = {1, 1, 1, 1, 1, 1, 0, 6, 0, 1, 0, 6, 0, 1, 6};
    for (int i = 0; i < 15; ++i) EXPECT_EQ(line.element(i)->getType(), kinds[i]) << i;
    const float gains[] = {0.75f, 0.75f, 0.3f, 0.3f, 0.75f, 0.75f};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(static_cast<CAllpass*>(line.element(i))->g, gains[i]);
    EXPECT_EQ(static_cast<CDelay*>(line.element(6))->time, 0.004f);
    EXPECT_EQ(static_cast<COutputCollector*>(line.element(7))->gain, 0.64f);
    auto* outerA = static_cast<CAllpass*>(line.element(9));
    auto* outerB = static_cast<CAllpass*>(line.element(13));
    // Compares pointers: the outer allpass must run the very sub-line that the line keeps in its
    // list, in the order of building.
    EXPECT_EQ(outerA->inner, line.getSubLines()[0]);
    EXPECT_EQ(outerB->inner, line.getSubLines()[1]);
    EXPECT_EQ(outerA->g, 0.5f);
    EXPECT_EQ(line.getSubLines()[0]->elementCount(), 2);
    EXPECT_EQ(line.getSubLines()[1]->elementCount(), 3);
    EXPECT_EQ(static_cast<CAllpass*>(line.getSubLines()[1]->element(1))->ownDelay.time, 0.076f);
}

TEST(Reverb, OtherLayoutsBuildTheirElements) {
    struct Case {
        // Lambdas without captures convert to this plain function pointer, so builders with and
        // without a room argument fit one table.
        void (*build)(CRevProcessLine&);
        int64_t count, subLines;
    };
    const Case cases[] = {
        {[](CRevProcessLine& l) { CReverb::buildLine(l, 3); }, 11, 2},
        {[](CRevProcessLine& l) { CReverb::buildLine(l, 0); }, 8, 2},
        {[](CRevProcessLine& l) { CReverb::buildLine(l, 2); }, 8, 2},
        {[](CRevProcessLine& l) { CReverb::buildNestedLine(l); }, 10, 3},
        {[](CRevProcessLine& l) { CReverb::buildSpreadLine(l); }, 15, 2},
    };
    for (const Case& c : cases) {
        CRevProcessLine line;
        line.setSampleRate(44100.0f);
        c.build(line);
        EXPECT_EQ(line.elementCount(), c.count);
        EXPECT_EQ(static_cast<int64_t>(line.getSubLines().size()), c.subLines);
        // Every sub-line sits inside an allpass of the line.
        int64_t attached = 0;
        // An allpass without a delay of its own wraps a sub-line, so counting those finds
        // sub-lines that were built but left unattached.
        for (int64_t i = 0; i < line.elementCount(); ++i)
            if (line.element(i)->getType() == kApAllpass &&
                !static_cast<CAllpass*>(line.element(i))->hasOwnDelay())
                ++attached;
        EXPECT_EQ(attached, c.subLines);
        float y = 0.0f;
        // An impulse followed by silence. At 44.1 kHz, 5000 samples last 113 ms, longer than the
        // 88 ms inner allpass checked further down.
        for (int n = 0; n < 5000; ++n) y = line.process(n == 0 ? 1.0f : 0.0f);
        EXPECT_TRUE(std::isfinite(y));
    }
    // The scale of room type 2 stretches the inner allpasses.
    CRevProcessLine wide;
    wide.setSampleRate(44100.0f);
    CReverb::buildLine(wide, 2);
    EXPECT_FLOAT_EQ(static_cast<CAllpass*>(wide.getSubLines()[0]->element(1))->ownDelay.time, 0.088f);
}

TEST(Reverb, ParameterMapping) {
    CReverb reverb;
    reverb.setSampleRate(44100.0f);
    reverb.setParam(CReverb::kFeedback, 1.0f);
    EXPECT_EQ(reverb.getFeedback(), 0.95f);
    reverb.setParam(CReverb::kEarly, 0.5f);
    EXPECT_EQ(reverb.getEarlyLevel(), 0.25f);
    reverb.setParam(9, 0.7f); // ignored
    // Index 9 names no parameter; the levels still at their initial values show that the call did
    // not fall through to another one.
    EXPECT_EQ(reverb.getWetLevel(), 0.0f);
    EXPECT_EQ(reverb.getDryLevel(), 1.0f);

    struct Case {
        float value;
        int64_t type;
        float cutoff;
    };
    // The cutoff is 1000 Hz times the value: 0.02 gives 20 Hz and 0.5 gives 500 Hz. The tiny
    // 0.00005 would give 0.05 Hz and counts as bypass, like 0. A cutoff of -1 means that none is
    // checked.
    for (Case c :
         {Case{0.0f, CButterFilter::kBypass, -1}, Case{0.02f, CButterFilter::kHighpass, 20.0f},
          Case{0.00005f, CButterFilter::kBypass, -1}, Case{0.5f, CButterFilter::kHighpass, 500.0f}}) {
        reverb.setParam(CReverb::kInputHighpass, c.value);
        for (const CButterFilter& hp : reverb.inputHighpass) {
            EXPECT_EQ(hp.getType(), c.type) << c.value;
            if (c.cutoff > 0) {
                EXPECT_FLOAT_EQ(hp.getCutoff(), c.cutoff) << c.value;
            }
        }
    }
    reverb.setParam(CReverb::kInputLowpass, 0.5f);
    for (const CButterFilter& lp : reverb.inputLowpass) EXPECT_EQ(lp.getCutoff(), 8500.0f);
}

TEST(Reverb, DampingFollowsTheSampleRate) {
    // The damping cutoff of 2600 Hz holds at every rate, and parameter 3 is laid out for the rate too.
    for (float rate : {44100.0f, 48000.0f, 96000.0f}) {
        CReverb reverb;
        reverb.setSampleRate(rate);
        // The one-pole coefficient exp(-2 pi f / rate): for 2600 Hz about 0.690 at 44.1 kHz and
        // 0.844 at 96 kHz. A coefficient kept from another rate would move the cutoff.
        const double expected = std::exp(-2.0 * 3.141592653589793 * 2600.0 / rate);
        for (const COnePoleFilter& f : reverb.damping) {
            EXPECT_EQ(f.getSampleRate(), rate);
            EXPECT_NEAR(f.feedbackCoefficient(), expected, 1e-12) << rate;
        }
        reverb.setParam(CReverb::kDamping, 0.5f);
        EXPECT_NEAR(reverb.damping[0].feedbackCoefficient(), std::exp(-2.0 * 3.141592653589793 * 8000.0 / rate), 1e-12);
    }
}

TEST(Reverb, ChannelsDifferOnlyThroughTheEarlyReflections) {
    for (float early : {0.0f, 0.6f}) {
        CReverb reverb;
        setUpAsPlugin(reverb, 44100.0f, 0.7f);
        reverb.setParam(CReverb::kDry, 0.5f);
        reverb.setParam(CReverb::kEarly, early);
        std::vector<float> left(8192), right;
        for (size_t i = 0; i < left.size(); ++i)
            left[i] = (i % 1500 == 0) ? 1.0f : 0.01f * std::sin(0.3f * i);
        // Both channels get the same input, so a difference in the output can only come from the
        // reverb itself.
        right = left;
        for (size_t done = 0; done < left.size(); done += kBlock) {
            float* channels[2] = {left.data() + done, right.data() + done};
            reverb.process(channels, kBlock, 2);
        }
        if (early == 0.0f) {
            EXPECT_EQ(left, right);
        } else {
            EXPECT_NE(left, right);
        }
    }
}

TEST(Reverb, BlocksLongerThanTheWorkBufferAreTakenInParts) {
    CReverb whole, parts;
    setUpAsPlugin(whole, 44100.0f, 0.8f);
    setUpAsPlugin(parts, 44100.0f, 0.8f);
    // Replaces the 512 of the set-up. One reverb takes the 4096 samples whole; the other gets the
    // same single call and has to split it into forty parts of 100 and one of 96, with its state
    // carried across the seams.
    whole.setBlockSize(4096);
    parts.setBlockSize(100);
    std::vector<float> x(4096);
    for (size_t i = 0; i < x.size(); ++i) x[i] = i % 700 == 0 ? 1.0f : 0.0f;
    EXPECT_EQ(runMono(whole, x, 4096), runMono(parts, x, 4096));

    // Unbuilt, the reverb leaves the block alone.
    CReverb unbuilt;
    // Only the block size is set. Without a rate there is no network, and the samples must come
    // back untouched.
    unbuilt.setBlockSize(64);
    EXPECT_EQ(runMono(unbuilt, x, 64), x);
}
