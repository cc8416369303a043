/*
 * Checks CSamplePlayer on a short ramp whose values give away the position they were read from.
 * The fixture lends its data to the player, and each test sets pitch, loop or fade fields, calls
 * start and then renders. Since start puts the position back, one player can serve several cases
 * in a row. Output frames are filled beforehand with a value the ramp does not contain, which
 * separates silence the player wrote from frames it left alone.
 */
#include "engine/sample_player.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Returns the same factor for every frame and counts its starts, so the tests can tell whether the
// player started it and whether its factor reached the output.
struct CountingModulator final : IPlayerModulator {
    float nextFactor() override { return factor; }
    void start() override { ++starts; }
    float factor = 0.5f;
    int starts = 0;
};

// A player over a ramp data[i] = i + 1, one-shot at unit step.
struct SamplePlayerTest : ::testing::Test {
    SamplePlayerTest() : data(16) {
        // At a whole position p the output is p + 1. No sample is 0, so a zero in the output means
        // silence and not data.
        for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<float>(i + 1);
        player.data = data.data();
        player.length = static_cast<int64_t>(data.size());
    }

    // The fill of 99 lies outside the ramp's 1 to 16, so a frame still at 99 was not written.
    std::vector<float> render(int64_t frames, float fill = 99.0f) {
        std::vector<float> out(static_cast<size_t>(frames), fill);
        player.renderResampled(out.data(), frames);
        return out;
    }

    // The player holds a bare pointer into this vector. Declared first, it is destroyed after the
    // player, and it must not be resized while the player is in use.
    std::vector<float> data;
    CSamplePlayer player;
};

} // namespace

TEST_F(SamplePlayerTest, PitchGivesTheStep) {
    struct Case {
        float a, b, r, pitch, step;
    };
    // The step is a / b * pitch / r, so 880 over a reference of 440 gives 2. With a zero reference
    // or output rate the step falls back to 1, whatever the pitch, and setPitch still succeeds.
    for (Case c : {Case{48000, 44100, 1, 1, 48000.0f / 44100.0f}, Case{44100, 44100, 440, 880, 2.0f},
                   Case{44100, 44100, 0, 3, 1.0f}, Case{44100, 0, 1, 3, 1.0f}}) {
        CSamplePlayer p;
        p.sourceRate = c.a;
        p.outputRate = c.b;
        p.reference = c.r;
        EXPECT_TRUE(p.setPitch(c.pitch));
        EXPECT_FLOAT_EQ(p.step, c.step) << c.a << " " << c.b << " " << c.r;
    }
}

TEST_F(SamplePlayerTest, AStandingOrBackwardStepIsRefused) {
    player.setPitch(2.0f);
    for (float pitch : {0.0f, -1.0f}) {
        EXPECT_FALSE(player.setPitch(pitch));
        EXPECT_EQ(player.step, 2.0f);
        EXPECT_EQ(player.getPitch(), 2.0f);
    }
    // Written straight to the field, past the check in setPitch. A zero step never reaches the
    // end, so the remaining length and the fade layout have to handle it without a usable
    // quotient.
    player.step = 0.0f;
    EXPECT_EQ(player.remainingFrames(), 1);
    const float window[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    player.fadeWindow = window;
    player.fadeLength = 4;
    EXPECT_FALSE(player.updateFadeLayout());
}

TEST_F(SamplePlayerTest, OneShotInterpolatesAndEndsInSilence) {
    player.setPitch(0.5f);
    ASSERT_TRUE(player.start());
    const std::vector<float> first = render(8);
    // Half a sample per frame on a linear ramp: frame 3 reads position 1.5, midway between 2 and
    // 3, and gives 2.5.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(first[i], 1.0f + 0.5f * i) << i;
    // 16 samples at half speed last 32 frames; the last one holds its value; then silence and the
    // frames after those to render are left alone.
    const std::vector<float> rest = render(40);
    // Eight frames came before, so this is frame 29 at position 14.5. Frame 31, at 15.5, has no
    // next sample to blend with and holds 16.
    EXPECT_EQ(rest[21], 15.5f);
    EXPECT_EQ(rest[22], 16.0f);
    EXPECT_EQ(rest[23], 16.0f);
    // 24 frames of sound and the one silent frame that ends it.
    EXPECT_EQ(player.renderedFrames(), 25);
    EXPECT_EQ(rest[24], 0.0f);
    EXPECT_EQ(rest[25], 99.0f);
}

TEST_F(SamplePlayerTest, StoppedLoopsNeverReadPastTheData) {
    struct Case {
        int64_t loopCount;
        int64_t loopEnd;
        int64_t loopLength;
        int64_t loops; // how often the position jumps back
    };
    // No loops, two loops, a loop end beyond the 16 samples, and an endless loop of length 0. Only
    // the second may jump; it plays 16 + 2 * 8 = 32 frames.
    for (Case c : {Case{0, 12, 8, 0}, Case{2, 12, 8, 2}, Case{1, 40, 8, 0}, Case{-1, 12, 0, 0}}) {
        player.mode = CSamplePlayer::kLooping;
        player.loopCount = c.loopCount;
        player.loopEnd = c.loopEnd;
        player.loopLength = c.loopLength;
        player.step = 1.0f;
        ASSERT_TRUE(player.start());
        const std::vector<float> out = render(64);
        int64_t jumps = 0;
        // The ramp only rises, so a fall to a value other than 0 is a jump back; the fall to 0 is
        // the end of the sound.
        for (int i = 1; i < 64; ++i) jumps += out[i] < out[i - 1] && out[i] != 0.0f ? 1 : 0;
        EXPECT_EQ(jumps, c.loops) << c.loopCount;
        // Once the position has run past the data, the player is silent.
        EXPECT_EQ(out[63], 0.0f) << c.loopCount;
    }
}

TEST_F(SamplePlayerTest, LoopingJumpsBackByTheLoopLength) {
    player.mode = CSamplePlayer::kLooping;
    player.loopCount = -1;
    player.loopEnd = 11;
    player.loopLength = 8;
    ASSERT_TRUE(player.start());
    const std::vector<float> out = render(30);
    // Positions 0..11, then 4..11 for ever.
    for (int i = 0; i < 30; ++i) {
        // The loop end itself is still played. After position 11 comes 12 - 8 = 4, so frame 12
        // gives 5.
        const int pos = i < 12 ? i : 4 + (i - 12) % 8;
        ASSERT_EQ(out[i], static_cast<float>(pos + 1)) << i;
    }
}

TEST_F(SamplePlayerTest, NegativeStartIsRefused) {
    player.startPosition = -3.0f;
    EXPECT_FALSE(player.start());
    EXPECT_FALSE(player.isPlaying());
    player.startPosition = 4.0f;
    EXPECT_TRUE(player.start());
    EXPECT_EQ(render(1)[0], 5.0f);
}

TEST_F(SamplePlayerTest, FadeWindowShapesTheOneShot) {
    std::vector<float> window(8);
    // The window only rises, so each factor shows which entry was used.
    for (int i = 0; i < 8; ++i) window[i] = 0.125f * static_cast<float>(i + 1);
    player.fadeWindow = window.data();
    player.fadeLength = 8;
    ASSERT_TRUE(player.setPitch(1.0f));
    EXPECT_FALSE(player.isShorterThanFade());
    EXPECT_EQ(player.halfFadeLength(), 4);
    EXPECT_EQ(player.fadeOutPosition(), 16 - 4 - 1);
    ASSERT_TRUE(player.start());
    const std::vector<float> out = render(17);
    // Frames 0 to 4 take the window entry of their own index, and 5 to 11 pass unscaled. After
    // that the entry is k - 7: frame 12 gives 13 * 0.75 = 9.75, and frame 15 would need entry 8,
    // past the window, so it is 0.
    for (int k = 0; k < 16; ++k) {
        float expected = data[k];
        if (k <= 4)
            expected *= window[k];
        else if (k > 11)
            expected = k + 4 - 11 < 8 ? expected * window[k + 4 - 11] : 0.0f;
        ASSERT_EQ(out[k], expected) << k;
    }
    EXPECT_EQ(out[16], 0.0f);

    // A sound shorter than the window plays the window over a wrapping loop.
    player.fadeLength = 8;
    player.length = 6;
    player.loopEnd = 6;
    player.loopLength = 6;
    // Length and loop were written directly, so the fade layout has to be worked out again before
    // start.
    player.updateFadeLayout();
    EXPECT_TRUE(player.isShorterThanFade());
    ASSERT_TRUE(player.start());
    const std::vector<float> shortOut = render(12);
    // The data wraps after six samples while the window runs on: frame 6 is data[0] * window[6] =
    // 0.875.
    for (int k = 0; k < 8; ++k) ASSERT_EQ(shortOut[k], data[k % 6] * window[k]) << k;
    EXPECT_EQ(shortOut[8], 0.0f);
    EXPECT_EQ(shortOut[9], 99.0f);
}

TEST_F(SamplePlayerTest, ModulatorsAndSilentModes) {
    CountingModulator amp, companion;
    player.amplitudeModulator = &amp;
    player.companion = &companion;
    ASSERT_TRUE(player.start());
    EXPECT_EQ(amp.starts, 1);
    EXPECT_EQ(companion.starts, 1);
    const std::vector<float> out = render(4);
    // One factor of 0.5 and not 0.25: the companion is started with the player but does not scale
    // the output.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(out[i], 0.5f * (i + 1));

    // A mode without playback still writes zeros, so the fill of 99 does not survive.
    player.mode = 7;
    const std::vector<float> silent = render(4);
    for (float v : silent) EXPECT_EQ(v, 0.0f);

    // Step modulation scales each advance.
    const float steps[4] = {2.0f, 2.0f, 0.5f, 0.5f};
    CSamplePlayer modulated;
    modulated.data = data.data();
    modulated.length = 16;
    modulated.stepModulation = steps;
    ASSERT_TRUE(modulated.start());
    std::vector<float> m(4);
    modulated.renderResampled(m.data(), 4);
    // The first frame is read before any advance. Steps of 2, 2 and 0.5 then lead to positions 2,
    // 4 and 4.5; the fourth factor only moves the position after the last frame.
    EXPECT_EQ(m, (std::vector<float>{1.0f, 3.0f, 5.0f, 5.5f}));
}
