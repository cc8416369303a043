// Block processing: the detector and the latching trigger, the lamp, the dry path and the reverb's
// first arrival.

#include "plug_fixture.h"

#include <cmath>

namespace {
std::vector<float> lampSequence(const EditorRecorder& editor) {
    std::vector<float> out;
    for (const auto& r : editor.only(kMsgTriggerLamp)) out.push_back(r.second);
    return out;
}
} // namespace

TEST_F(PlugFixture, DetectorValueEqualToThresholdDoesNotFireJustAboveDoes) {
    start();
    plug->setParameter(kThresh, 0.5f);
    std::vector<float> block(512, 0.0f);
    for (std::size_t i = 100; i < 512; ++i) block[i] = 0.5f;
    run(block);
    EXPECT_FALSE(plug->isLatched());
    EXPECT_EQ(lampSequence(editor).back(), 0.0f);

    // A step just above the threshold fires at the sample where it starts.
    editor.received.clear();
    std::vector<float> above(512, 0.5f);
    for (std::size_t i = 300; i < 512; ++i) above[i] = std::nextafter(0.5f, 1.0f);
    plug->setParameter(kDryWet, 1.0f);
    std::vector<float> out = run(above);
    EXPECT_TRUE(plug->isLatched());
    EXPECT_EQ(lampSequence(editor).back(), 1.0f);
}

TEST_F(PlugFixture, LampFollowsLatchAndUnlatch) {
    start();
    plug->setParameter(kThresh, 0.3f);
    std::vector<float> loud(512, 0.6f), quiet(512, 0.0f);
    run(loud);  // fires, peak stays above
    run(loud);  // still latched, fires nothing
    run(quiet); // the detector falls slowly (1 Hz): still above the threshold
    EXPECT_TRUE(plug->isLatched());
    // Let the detector fall below the threshold: the first such block still shows 1, the next 0.
    for (int i = 0; i < 200 && plug->isLatched(); ++i) run(quiet);
    ASSERT_FALSE(plug->isLatched());
    run(quiet);
    const std::vector<float> lamps = lampSequence(editor);
    ASSERT_GE(lamps.size(), 5u);
    EXPECT_EQ(lamps[0], 1.0f);
    EXPECT_EQ(lamps[1], 1.0f);
    EXPECT_EQ(lamps[lamps.size() - 2], 1.0f);
    EXPECT_EQ(lamps.back(), 0.0f);
}

TEST_F(PlugFixture, SilenceInGivesExactSilenceOut) {
    start();
    std::vector<float> silence(44100, 0.0f), right;
    const std::vector<float> out = run(silence, 512, &right);
    for (std::size_t i = 0; i < out.size(); ++i) {
        ASSERT_EQ(out[i], 0.0f) << i;
        ASSERT_EQ(right[i], 0.0f) << i;
    }
}

TEST_F(PlugFixture, ReverbLeavesTheFirst175SamplesAfterAHitSilent) {
    start();
    // Only the processed signal: dry 0, wet 1 at once (as a program load would).
    host.time.tempo = 120.0;
    load(kDryWet, 1.0f);
    const std::size_t at = 700;
    std::vector<float> in(2048, 0.0f);
    in[at] = 0.9f;
    const std::vector<float> out = run(in);
    for (std::size_t i = 0; i < at + 176; ++i) ASSERT_EQ(out[i], 0.0f) << i - at;
    float energy = 0.0f;
    for (std::size_t i = at + 176; i < out.size(); ++i) energy += out[i] * out[i];
    EXPECT_GT(energy, 0.0f);
}

TEST_F(PlugFixture, LongRunOfHitsAndSilenceStaysFiniteWithoutDenormals) {
    start();
    plug->setParameter(kDistortion, 0.7f);
    plug->setParameter(kDistPost, 2.0f / 128.0f);
    std::vector<float> in(44100 * 6, 0.0f);
    for (std::size_t beat = 0; beat < 6; ++beat)
        for (std::size_t i = 0; i < 200; ++i)
            in[beat * 22050 + i] = 0.95f * std::sin(0.3f * static_cast<float>(i));
    in.resize(in.size() + 44100 * 20, 0.0f); // a long tail of silence
    std::vector<float> right;
    const std::vector<float> out = run(in, 512, &right);
    for (std::size_t i = 0; i < out.size(); ++i) {
        ASSERT_TRUE(std::isfinite(out[i])) << i;
        ASSERT_NE(std::fpclassify(out[i]), FP_SUBNORMAL) << i;
        ASSERT_EQ(out[i], right[i]) << i;
    }
    EXPECT_EQ(out.back(), 0.0f);
}

TEST_F(PlugFixture, MoreFramesThanTheBlockSizeAreProcessedInPieces) {
    start(44100.0f, 64);
    std::vector<float> in(1000, 0.01f);
    float* inputs[2] = {in.data(), in.data()};
    std::vector<float> l(1000, 7.0f), r(1000, 7.0f);
    float* outputs[2] = {l.data(), r.data()};
    plug->processReplacing(inputs, outputs, 1000);
    for (std::size_t i = 0; i < 1000; ++i) ASSERT_TRUE(std::isfinite(l[i]) && l[i] != 7.0f) << i;
}

TEST_F(PlugFixture, ProcessingBeforeTheHostIsReadyWritesSilence) {
    std::vector<float> in(256, 0.5f), l(256, 3.0f), r(256, 3.0f);
    float* inputs[2] = {in.data(), in.data()};
    float* outputs[2] = {l.data(), r.data()};
    plug->processReplacing(inputs, outputs, 256);
    for (std::size_t i = 0; i < 256; ++i) ASSERT_TRUE(l[i] == 0.0f && r[i] == 0.0f);
}

TEST_F(PlugFixture, OneWorkChannelStillWritesBothOutputs) {
    start();
    VstSpeakerArrangement mono{};
    mono.numChannels = 1;
    ASSERT_TRUE(plug->setSpeakerArrangement(&mono, &mono));
    std::vector<float> in = hitAt(2048, 100), right;
    const std::vector<float> out = run(in, 512, &right);
    EXPECT_EQ(out, right);
}

// Nothing recursive of the old rate goes on at a new one: right after the change, silence in gives
// silence out even while the chain was ringing from a hit.
TEST_F(PlugFixture, RateChangeStartsTheChainFromSilence) {
    start(44100.0f);
    load(kDryWet, 1.0f);
    const std::vector<float> ringing = run(hitAt(4096, 100));
    ASSERT_NE(ringing.back(), 0.0f);
    plug->setSampleRate(96000.0f);
    plug->resume();
    const std::vector<float> out = run(std::vector<float>(4096, 0.0f));
    for (std::size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], 0.0f) << i;
}
