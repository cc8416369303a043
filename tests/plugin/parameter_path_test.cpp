// The parameter and message path: what reaches the engine, and what the editor receives.

#include "plug_fixture.h"
#include "plugin/param_table.h"

#include <cmath>

// Sends normalised values and messages through setParameter, then compares the engine's getters,
// the stored values and what the recorder in the editor's place was told. The fixture gives each
// test a new plug-in and recorder. Apart from the beat ratio test no block is run, so changes are
// made within the call itself and can be read straight after it. Tests that count messages clear
// the recorder after start, so that only their own calls are counted.
TEST_F(PlugFixture, DistortionSwitchesOnAboveOnePercent) {
    plug->setParameter(kDistortion, 0.01f);
    EXPECT_FALSE(plug->isDistortionOn());
    plug->setParameter(kDistortion, 0.02f);
    EXPECT_TRUE(plug->isDistortionOn());
    EXPECT_FLOAT_EQ(plug->getDrive(), 0.3f);
}

// Each side stays at full level over its half of the range and falls in a straight line over the
// other: at 0.25 dry is 1 and wet is 2 * 0.25 = 0.5. The targets are read, not the smoothed gains,
// so no block has to run first.
TEST_F(PlugFixture, DryWetTargets) {
    const struct {
        float value, dry, wet;
    } cases[] = {
        {0.25f, 1.0f, 0.5f}, {0.75f, 0.5f, 1.0f}, {0.5f, 1.0f, 1.0f}, {0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 1.0f}};
    for (const auto& c : cases) {
        plug->setParameter(kDryWet, c.value);
        EXPECT_FLOAT_EQ(plug->getDryTarget(), c.dry) << c.value;
        EXPECT_FLOAT_EQ(plug->getWetTarget(), c.wet) << c.value;
    }
}

// The position is the value times 128. Multiples of 1/128 are exact in a float, so no rounding can
// drop 3/128 to 2. The lowpass type changes only at the full 1.0.
TEST_F(PlugFixture, DistortionPositionAndLowpassTypeDecoding) {
    const struct {
        int index;
        float value;
        int64_t decoded;
    } cases[] = {
        {kDistPost, 0.0f, 0},
        {kDistPost, 1.0f / 128.0f, 1},
        {kDistPost, 2.0f / 128.0f, 2},
        {kDistPost, 3.0f / 128.0f, 3},
        {kDistPost, 1.0f, 128},
        {kLpType, 0.99f, 0},
        {kLpType, 1.0f, 1},
        {kLpType, 0.0f, 0},
    };
    for (const auto& c : cases) {
        plug->setParameter(c.index, c.value);
        const int64_t got = c.index == kDistPost ? plug->getDistortionPosition() : plug->getLowpassType();
        EXPECT_EQ(got, c.decoded) << c.index << " at " << c.value;
    }
}

TEST_F(PlugFixture, ReverseReplayWithoutReverseBeatIsRefused) {
    start();
    editor.received.clear();
    plug->setParameter(kReverseReplay, 1.0f);
    EXPECT_EQ(plug->getParameter(kReverseReplay), 0.0f);
    EXPECT_FALSE(plug->isReplayOn());
    const auto told = editor.only(kReverseReplay);
    // The loop below would pass on an empty list, so at least one answer is required. An echo of
    // the requested 1 before the correction would fail too.
    ASSERT_FALSE(told.empty());
    for (const auto& t : told) EXPECT_EQ(t.second, 0.0f);
}

TEST_F(PlugFixture, ReplayTurnsReverseReplayOffAndTheEditorHearsItFirst) {
    start();
    editor.received.clear();
    plug->setParameter(kReplay, 1.0f);
    // Exactly two messages are allowed, and received has the same order as these indices, so entry
    // 0 is the switch-off in both.
    const auto order = editor.indices();
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0], kReverseReplay);
    EXPECT_EQ(order[1], kReplay);
    EXPECT_EQ(editor.received[0].second, 0.0f);
    EXPECT_EQ(editor.received[1].second, 1.0f);
    EXPECT_TRUE(plug->isReplayOn());
    EXPECT_FALSE(plug->isReverseOn());
}

TEST_F(PlugFixture, EngineMessagesAreNotPassedOn) {
    start();
    editor.received.clear();
    plug->setParameter(kMsgAskFrozen, 1.0f); // nothing frozen
    plug->setParameter(kMsgArmRecording, 1.0f);
    // Cancelling has to follow arming, as the idle state is checked after both.
    plug->setParameter(kMsgCancelRecording, 1.0f);
    EXPECT_TRUE(editor.received.empty());
    EXPECT_EQ(plug->getFreezeState(), CPlug::kFreezeIdle);
    // The fixture's host offers a tempo, but the beat length is not known until a block has run.
    plug->setParameter(kMsgAskBeatRatio, 1.0f); // no tempo yet: nothing to tell
    EXPECT_TRUE(editor.received.empty());
}

TEST_F(PlugFixture, ProgramWithReplayButNoReverseKeepsReplayingForwards) {
    start();
    plug->setParameter(kReplay, 1.0f);
    // Loading the stored 0 for reverse must not undo the replay that the other switch asks for.
    ASSERT_TRUE(plug->isReplayOn());
    // kReplay = 1.0 and kReverseReplay = 0.0 are one state: forwards, as stored and as the editor shows.
    plug->setProgram(0);
    EXPECT_TRUE(plug->isReplayOn());
    EXPECT_FALSE(plug->isReverseOn());
    EXPECT_EQ(plug->getParameter(kReplay), 1.0f);
    EXPECT_EQ(plug->getParameter(kReverseReplay), 0.0f);
}

TEST_F(PlugFixture, EqualiserStateIsStoredAndToldButNotApplied) {
    start();
    editor.received.clear();
    plug->setParameter(eqParam(1, CParamEq::kState), 0.5f);
    EXPECT_EQ(plug->getParameter(eqParam(1, CParamEq::kState)), 0.5f);
    // One change is told once, with no second echo.
    ASSERT_EQ(editor.only(eqParam(1, CParamEq::kState)).size(), 1u);
}

TEST_F(PlugFixture, GetParameterAnswersStoredNormalisedValues) {
    start();
    plug->setParameter(kAttack, 0.3f);
    EXPECT_FLOAT_EQ(plug->getParameter(kAttack), 0.3f);
    // Messages and the secondary range keep no stored value, so they answer 0.
    EXPECT_EQ(plug->getParameter(kFirstMessage), 0.0f);
    EXPECT_EQ(plug->getParameter(kFirstSecondaryIndex + 10), 0.0f);
}

TEST_F(PlugFixture, BeatRatioAtOneHundredTwentyBeatsPerMinute) {
    start();
    editor.received.clear();
    std::vector<float> silence(512, 0.0f);
    // One silent block is enough to pick up the host's 120 beats per minute: 60 / 120 = 0.5 s. The
    // ratio is then told without being asked for.
    run(silence);
    EXPECT_FLOAT_EQ(plug->getBeatLength(), 0.5f);
    const auto ratio = editor.only(kMsgBeatRatio);
    ASSERT_EQ(ratio.size(), 1u);
    EXPECT_NEAR(ratio[0].second, 1.303f, 0.001f);
    plug->setParameter(kMsgAskBeatRatio, 1.0f);
    // The recorder was not cleared, so 2 is the block's message plus the answer to this request.
    EXPECT_EQ(editor.only(kMsgBeatRatio).size(), 2u);
}

TEST_F(PlugFixture, CopyParametersGoesThroughThePath) {
    start();
    plug->setParameter(kThresh, 0.1f);
    plug->setParameter(kDamping, 0.2f);
    // Copies two neighbouring indices, which relies on kDamping following kThresh and the band's
    // gain following its frequency.
    plug->copyParameters(kThresh, eqParam(0, CParamEq::kFrequency), 2);
    EXPECT_FLOAT_EQ(plug->getParameter(eqParam(0, CParamEq::kFrequency)), 0.1f);
    EXPECT_FLOAT_EQ(plug->getParameter(eqParam(0, CParamEq::kGain)), 0.2f);
}
