// Recording, freezing and replaying a hit, the reverse beat and the rendered beats.

#include "plug_fixture.h"
#include "plugin/beat_render.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

class FreezeFixture : public PlugFixture {
protected:
    // Arms a recording, records one hit and waits for the recording to finish; does not freeze.
    void record() {
        plug->setParameter(kMsgArmRecording, 1.0f);
        run(hitAt(512, 37));
        ASSERT_EQ(plug->getFreezeState(), CPlug::kFreezeRecording);
        ASSERT_EQ(editor.only(kMsgRecordingStarted).size(), 1u);
        for (int i = 0; i < 200 && editor.only(kMsgRecordingFinished).empty(); ++i) run(silence(512));
        ASSERT_FALSE(editor.only(kMsgRecordingFinished).empty());
    }
    void recordAndFreeze() {
        record();
        plug->finishFreeze();
        ASSERT_EQ(plug->getFreezeState(), CPlug::kFreezeFrozen);
    }
    // Silence until the detector has let go of the last hit.
    void unlatch() {
        for (int i = 0; i < 400 && plug->isLatched(); ++i) run(silence(512));
        ASSERT_FALSE(plug->isLatched());
    }
    static std::vector<float> silence(std::size_t n) { return std::vector<float>(n, 0.0f); }
};

} // namespace

TEST_F(FreezeFixture, RecordFinishAndFreeze) {
    start();
    record();
    const int64_t recorded = plug->getRecordingLength();
    EXPECT_GT(recorded, 16000); // the recording envelope lasts about 0.38 s
    EXPECT_EQ(plug->getFrozenLength(), 0) << "a recording is no frozen hit until it is frozen";
    // The recording ended with its envelope: its length is fixed, and 63 repeats until it is frozen.
    EXPECT_EQ(plug->getFreezeState(), CPlug::kFreezeRecorded);
    EXPECT_EQ(plug->getFreezeStateForEditor(), CPlug::kFreezeRecording);
    run(silence(512));
    EXPECT_EQ(plug->getRecordingLength(), recorded);
    EXPECT_GE(editor.only(kMsgRecordingFinished).size(), 2u);

    editor.received.clear();
    plug->finishFreeze();
    EXPECT_EQ(plug->getFreezeState(), CPlug::kFreezeFrozen);
    EXPECT_TRUE(plug->getHasFrozen());
    EXPECT_EQ(plug->getFrozenLength(), recorded);
    EXPECT_EQ(editor.only(kMsgFrozenReady).size(), 1u);
    EXPECT_EQ(plug->getReverseLength(), 22050);
    EXPECT_FLOAT_EQ(plug->getTempoAtFreeze(), 120.0f);

    editor.received.clear();
    plug->setParameter(kMsgAskFrozen, 1.0f);
    EXPECT_EQ(editor.only(kMsgFrozenReady).size(), 1u);
    plug->setParameter(kMsgCancelRecording, 1.0f);
    EXPECT_EQ(plug->getFreezeState(), CPlug::kFreezeFrozen);
}

TEST_F(FreezeFixture, ReArmingStopsARunningRecording) {
    start();
    plug->setParameter(kMsgArmRecording, 1.0f);
    run(hitAt(512, 0));
    ASSERT_EQ(plug->getFreezeState(), CPlug::kFreezeRecording);
    const int64_t length = plug->getRecordingLength();
    plug->setParameter(kMsgArmRecording, 1.0f);
    run(silence(4096));
    EXPECT_EQ(plug->getFreezeState(), CPlug::kFreezeArmed);
    EXPECT_EQ(plug->getRecordingLength(), length);
    plug->setParameter(kMsgCancelRecording, 1.0f);
    EXPECT_EQ(plug->getFreezeState(), CPlug::kFreezeIdle); // never frozen before
}

TEST_F(FreezeFixture, ReplaysForwardsReversedAndOverlapping) {
    start();
    load(kDryWet, 1.0f); // the processed signal only, no ramp
    recordAndFreeze();
    const std::vector<float> frozen(plug->getFrozenSamples(),
                                    plug->getFrozenSamples() + plug->getFrozenLength());
    plug->setParameter(kReplay, 1.0f);
    unlatch();

    // Forwards, from the trigger's offset in its block.
    std::vector<float> in = hitAt(8192, 300);
    std::vector<float> right;
    std::vector<float> out = run(in, 512, &right);
    for (std::size_t i = 0; i < 300; ++i) ASSERT_EQ(out[i], 0.0f) << i;
    for (std::size_t j = 0; j < 7000; ++j) ASSERT_EQ(out[300 + j], frozen[j]) << j;
    EXPECT_EQ(out, right); // same dry input on both sides, so both outputs agree

    // A second trigger while the first replay still plays: the two add up.
    unlatch();
    std::vector<float> two = hitAt(20000, 100);
    const std::vector<float> second = hitAt(20000, 10100);
    for (std::size_t i = 10100; i < 10164; ++i) two[i] = second[i];
    out = run(two);
    for (std::size_t i = 10100; i < 10100 + 5000; ++i)
        ASSERT_FLOAT_EQ(out[i], frozen[i - 100] + frozen[i - 10100]) << i;

    // Reversed: the one-beat reverse version.
    for (int i = 0; i < 200; ++i) run(silence(512)); // let both replays end
    plug->setParameter(kReverseReplay, 1.0f);
    ASSERT_TRUE(plug->isReverseOn());
    ASSERT_EQ(plug->getParameter(kReplay), 0.0f);
    const float* reverse = plug->getReverseSamples();
    unlatch();
    out = run(hitAt(4096, 50));
    for (std::size_t j = 0; j < 4000; ++j) ASSERT_EQ(out[50 + j], reverse[j]) << j;
}

TEST(ReverseBeat, SlicesAreReversedAndCrossFaded) {
    // 30000 samples at 120 BPM and 44.1 kHz: two slices of B = 22050 with 440-sample fades.
    const int64_t L = 30000, B = 22050, F = 440;
    std::vector<float> hit(L, 1.0f), reverse(B, 0.0f);
    buildReverseBeat(hit.data(), L, B, F, reverse.data());
    const float step = 1.0f / F;
    auto near = [](float a, float b) { return std::fabs(a - b) < 1e-4f; };
    // Slice 0 (no fade-in) is reversed: its fade-out lands at the start of the beat.
    EXPECT_TRUE(near(reverse[0], 0.0f)); // the last sample of slice 0, at weight 0
    EXPECT_TRUE(near(reverse[F - 1], 1.0f - step));
    // Slice 1 covers 22050..29999 (7950 samples): reversed it ends at position B - 1, faded in.
    EXPECT_TRUE(near(reverse[B - 1], 1.0f + 0.0f)); // slice 0 first sample + slice 1 at weight 0
    EXPECT_TRUE(near(reverse[B - 2], 1.0f + step));
    EXPECT_TRUE(near(reverse[B - F], 1.0f + (F - 1) * step));
    EXPECT_TRUE(near(reverse[B - F - 1], 2.0f));
    EXPECT_TRUE(near(reverse[B - 7950], 2.0f)); // slice 1's last sample
    EXPECT_TRUE(near(reverse[B - 7951], 1.0f)); // only slice 0 from here
    EXPECT_TRUE(near(reverse[1000], 1.0f));
}

// The slices as one loop over every sample, choosing each weight as it goes.
static void reverseBeatSampleBySample(const float* hit, int64_t length, int64_t beat, int64_t fade, float* reverse) {
    const float step = 1.0f / static_cast<float>(fade);
    const int64_t lastSlice = length / beat;
    for (int64_t k = 0; k <= lastSlice; ++k) {
        const int64_t s = std::min(k * beat, length), e = std::min((k + 1) * beat, length), n = e - s;
        const int64_t fadeIn = k > 0 ? std::min(fade, length - s) : 0;
        const int64_t fadeOutStart = k < lastSlice ? n - fade : n;
        float in = 0.0f, out = 1.0f;
        for (int64_t j = 0; j < n; ++j) {
            float weight = 1.0f;
            if (j < fadeIn) {
                weight = in;
                in += step;
            } else if (j >= fadeOutStart) {
                out -= step;
                weight = out;
            }
            reverse[beat - 1 - j] += hit[s + j] * weight;
        }
    }
}

TEST(ReverseBeat, GivesTheBitsOfTheSampleBySampleSlices) {
    struct Case {
        int64_t length, beat, fade;
    };
    // Whole and partial slices, a last slice shorter than a fade, fades longer than a slice, and
    // lengths around the four-sample steps.
    const Case cases[] = {{30000, 22050, 441}, {44100, 1000, 100}, {2050, 1000, 100}, {1003, 7, 3},
                          {57, 9, 5},          {40, 8, 8},        {999, 1000, 100}, {12, 3, 5}};
    for (const Case& c : cases) {
        std::vector<float> hit(static_cast<size_t>(c.length));
        uint32_t noise = 99;
        for (float& v : hit) {
            noise = noise * 1664525u + 1013904223u;
            v = float(noise >> 8) / float(1u << 24) - 0.5f;
        }
        std::vector<float> fast(static_cast<size_t>(c.beat), 0.25f), plain = fast;
        buildReverseBeat(hit.data(), c.length, c.beat, c.fade, fast.data());
        reverseBeatSampleBySample(hit.data(), c.length, c.beat, c.fade, plain.data());
        EXPECT_EQ(std::memcmp(fast.data(), plain.data(), sizeof(float) * fast.size()), 0)
            << "length " << c.length << ", beat " << c.beat << ", fade " << c.fade;
    }
}

TEST(ReverseBeat, ShortHitAndExactMultiple) {
    const int64_t B = 1000, F = 100;
    std::vector<float> hit(300);
    for (std::size_t i = 0; i < hit.size(); ++i) hit[i] = static_cast<float>(i + 1);
    std::vector<float> reverse(B, 0.0f);
    buildReverseBeat(hit.data(), 300, B, F, reverse.data());
    for (int64_t i = 0; i < B - 300; ++i) EXPECT_EQ(reverse[i], 0.0f) << i; // silence first
    EXPECT_EQ(reverse[B - 1], 1.0f);                                        // the hit's start ends the beat
    EXPECT_EQ(reverse[B - 300], 300.0f);

    // Exactly two beats: slice 0 and 1 both fade out, slice 1 also fades in, slice 2 is empty.
    std::vector<float> ones(2 * B, 1.0f), rev2(B, 0.0f);
    buildReverseBeat(ones.data(), 2 * B, B, F, rev2.data());
    EXPECT_NEAR(rev2[0], 0.0f + 0.0f, 1e-5f); // both slices' last samples at weight 0
    EXPECT_NEAR(rev2[B - 1], 1.0f, 1e-5f);    // slice 0 at 1, slice 1 at fade-in weight 0
    EXPECT_NEAR(rev2[B / 2], 2.0f, 1e-5f);
}

TEST_F(FreezeFixture, FourBeatsAndTheirReversal) {
    start();
    recordAndFreeze();
    int64_t frames = 0, channels = 0;
    float rate = 0.0f;
    float** hit = plug->getDropBuffer(frames, channels, rate, false, false, false);
    EXPECT_EQ(frames, plug->getFrozenLength());
    EXPECT_EQ(channels, 1);
    EXPECT_EQ(rate, 44100.0f);
    ASSERT_NE(hit, nullptr);

    float** fwd = plug->getDropBuffer(frames, channels, rate, true, false, false);
    ASSERT_EQ(frames, 4 * 22050);
    const std::vector<float> forward(fwd[0], fwd[0] + frames);
    EXPECT_EQ(forward.back(), 0.0f);
    for (int64_t beat = 1; beat < 4; ++beat) EXPECT_EQ(forward[beat * 22050 + 1000], forward[1000]) << beat;
    EXPECT_NE(forward[1000], 0.0f);
    float** back = plug->getDropBuffer(frames, channels, rate, true, false, true);
    ASSERT_EQ(frames, 4 * 22050);
    for (int64_t i = 0; i < frames; ++i) ASSERT_EQ(back[0][i], forward[frames - 1 - i]) << i;

    float** beat = plug->getDropBuffer(frames, channels, rate, false, false, true);
    EXPECT_EQ(frames, 22050);
    float peak = 0.0f;
    for (int64_t i = 0; i < frames; ++i) peak = std::max(peak, std::fabs(beat[0][i]));
    EXPECT_LE(peak, 1.0f);
}

TEST(FourBeats, LoopOfAShortHitHasNoTailAndFadesOut) {
    const int64_t B = 1000, F = 10;
    std::vector<float> hit(400, 0.5f), out(8000, 9.0f);
    ASSERT_EQ(renderFourBeats(hit.data(), 400, B, F, out.data(), 8000), 4000);
    EXPECT_EQ(out[0], 0.5f);
    EXPECT_EQ(out[399], 0.5f);
    EXPECT_EQ(out[400], 0.0f);
    EXPECT_EQ(out[3000], 0.5f);
    EXPECT_EQ(out[5000], 0.0f); // cleared beyond the loop
    // Hit longer than a beat: the tail wraps onto the start, faded in from step (not 0).
    std::vector<float> longHit(1500, 1.0f), loop(8000);
    ASSERT_EQ(renderFourBeats(longHit.data(), 1500, B, F, loop.data(), 8000), 4000);
    EXPECT_FLOAT_EQ(loop[0], 1.0f + 0.1f);
    EXPECT_FLOAT_EQ(loop[100], 2.0f);
    EXPECT_FLOAT_EQ(loop[600], 1.0f);
    // Renderings that do not fit give nothing.
    EXPECT_EQ(renderFourBeats(longHit.data(), 1500, 2500, F, loop.data(), 8000), 0);
    EXPECT_EQ(renderFourBeats(longHit.data(), 1500, 0, F, loop.data(), 8000), 0);
}

TEST(Normalize, OnlyEverAttenuates) {
    std::vector<float> loud = {0.5f, -2.0f, 1.0f}, soft = {0.8f, -0.3f};
    float* a[1] = {loud.data()};
    float* b[1] = {soft.data()};
    CPlug::normalizeBuffers(a, 3, 1);
    CPlug::normalizeBuffers(b, 2, 1);
    EXPECT_EQ(loud, (std::vector<float>{0.25f, -1.0f, 0.5f}));
    EXPECT_EQ(soft, (std::vector<float>{0.8f, -0.3f}));
}

TEST_F(FreezeFixture, WithoutATempoTheHitFreezesWithoutReverseBeat) {
    host.giveTime = false;
    start();
    record();
    plug->finishFreeze();
    EXPECT_EQ(plug->getFreezeState(), CPlug::kFreezeFrozen);
    EXPECT_EQ(plug->getReverseLength(), 0);
    plug->setParameter(kReverseReplay, 1.0f);
    EXPECT_EQ(plug->getParameter(kReverseReplay), 0.0f);
    int64_t frames = -1, channels = 0;
    float rate = 0.0f;
    plug->getDropBuffer(frames, channels, rate, true, false, false);
    EXPECT_EQ(frames, 0);
    plug->getDropBuffer(frames, channels, rate, false, false, true);
    EXPECT_EQ(frames, 0);
    plug->getDropBuffer(frames, channels, rate, false, false, false);
    EXPECT_EQ(frames, plug->getFrozenLength());
}

TEST_F(FreezeFixture, NothingFrozenExportsNothing) {
    start();
    int64_t frames = -1, channels = 0;
    float rate = 0.0f;
    plug->getDropBuffer(frames, channels, rate, false, false, false);
    EXPECT_EQ(frames, 0);
    editor.received.clear();
    plug->finishFreeze();
    EXPECT_EQ(plug->getFreezeState(), CPlug::kFreezeIdle);
    EXPECT_EQ(editor.only(kMsgFrozenReady).size(), 1u);
}

TEST_F(FreezeFixture, ANewSampleRateKeepsTheFrozenHitAtItsOwnRate) {
    start();
    recordAndFreeze();
    plug->setParameter(kReverseReplay, 1.0f);
    const std::vector<float> frozen(plug->getFrozenSamples(),
                                    plug->getFrozenSamples() + plug->getFrozenLength());
    const std::vector<float> reverse(plug->getReverseSamples(),
                                     plug->getReverseSamples() + plug->getReverseLength());
    plug->setSampleRate(96000.0f);
    plug->resume(); // the hit and its reverse beat are resampled
    EXPECT_EQ(plug->getCapacity(), 960000);
    EXPECT_EQ(plug->getFrozenRate(), 96000.0);
    EXPECT_EQ(plug->getRecordedRate(), 44100.0);
    // The same length in seconds, and the reverse beat still one beat.
    EXPECT_NEAR(static_cast<double>(plug->getFrozenLength()) / 96000.0, frozen.size() / 44100.0, 1.0 / 44100);
    EXPECT_EQ(plug->getReverseLength(), 48000);
    EXPECT_TRUE(plug->isReverseOn());
    // Replaying afterwards reads the new storage (AddressSanitizer would catch the old one).
    unlatch();
    std::vector<float> out = run(hitAt(8192, 10));
    for (float s : out) ASSERT_TRUE(std::isfinite(s));

    // Back at the rate it was recorded at: the hit and its reverse beat as they were.
    plug->setSampleRate(44100.0f);
    plug->resume();
    ASSERT_EQ(plug->getFrozenLength(), static_cast<int64_t>(frozen.size()));
    EXPECT_TRUE(std::equal(frozen.begin(), frozen.end(), plug->getFrozenSamples()));
    ASSERT_EQ(plug->getReverseLength(), static_cast<int64_t>(reverse.size()));
    EXPECT_TRUE(std::equal(reverse.begin(), reverse.end(), plug->getReverseSamples()));
    EXPECT_TRUE(plug->isReverseOn());
}
