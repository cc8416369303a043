// The editor's parameter and message path through an editor opened offscreen.

#include "open_editor.h"

#include "editor/controls/zem_label.h"
#include "scoped_env.h"
#include "temp_dir.h"
#include "plugin/param_table.h"
#include "widgets/clabel.h"
#include "widgets/ctexted1.h"
#include "widgets/ctextedai.h"
#include "widgets/ctowerfader.h"
#include "widgets/czemtexted.h"
#include "threads_label.h"

#include <string>
#include <thread>
#include <vector>

namespace editortest {
namespace {

using VSTGUI::CPoint;

// Follows values through an open editor in both directions. Inward, parameters and messages reach
// it through the plug-in or straight through its own setParameter, and the tests read the
// controls, labels and views that should follow. Outward, mouse events on the frame change
// parameters, and the tests read what the host was told and what the undo history holds. Values
// set on the test's own thread show at once, while those from another thread are only stored until
// the next idle. A hit restored into the plug-in shows in the editor after it is closed and opened
// again.
class EditorPath : public LiveEditor {};

// Both replay switches act alike, and a value counts as on from 0.5: 0.5 locks the knobs and hides
// FREEZE, 0.49 brings them back. On and off alternate so that each case has to change what the one
// before left.
TEST_F(EditorPath, ReplayShowsFreezeOrDisablesTheKnobs) {
    const struct {
        int32_t index;
        float value;
        bool replayOn;
    } cases[] = {{kReplay, 0.5f, true}, {kReplay, 0.49f, false}, {kReverseReplay, 0.75f, true},
                 {kReverseReplay, 0.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << " at " << c.value);
        gui()->setParameter(c.index, c.value);
        EXPECT_EQ(visible(kRowFreeze), !c.replayOn);
        EXPECT_EQ(visible(kRowFreezeLabel), !c.replayOn);
        for (int64_t row = kRowFirstKnob; row <= kRowLastDisabledKnob; ++row) {
            ASSERT_NE(control(row), nullptr) << row;
            EXPECT_EQ(control(row)->getMouseEnabled(), !c.replayOn) << row;
        }
        // The mask is shown exactly when FREEZE is hidden.
        EXPECT_EQ(visible(kRowMask), c.replayOn);
    }
}

// The position is the value times 128, counted from row 35: 3/128 lights row 38. From 4/128 on no
// label is lit, while a negative value or NaN falls back to the first one.
TEST_F(EditorPath, DistortionPositionLightsOneLabel) {
    const struct {
        float value;
        int64_t litRow; // -1: none
        bool direct; // straight into the editor, past the plug-in's own checks
    } cases[] = {{3.0f / 128, 38, false}, {0.0f, 35, false},   {1.0f / 128, 36, false},
                 {4.0f / 128, -1, false}, {1.0f, -1, false},   {std::nanf(""), 35, true},
                 {-0.5f, 35, true},       {2.0f / 128, 37, true}, {7.5f, -1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        if (c.direct)
            gui()->setParameter(kDistPost, c.value);
        else
            plug()->setParameter(kDistPost, c.value);
        for (int64_t row = 35; row <= 38; ++row) {
            auto* label = dynamic_cast<VSTGUI::CParamDisplay*>(control(row));
            ASSERT_NE(label, nullptr);
            // All four labels share one colour and differ in alpha alone, 255 for the lit one and
            // 127 for the rest.
            EXPECT_EQ(label->getFontColor(), VSTGUI::CColor(24, 42, 24, row == c.litRow ? 255 : 127)) << row;
        }
    }
}

// Times grow with the square of the value. Attack runs from 0.005001 to 0.75, so 0.5 gives
// 0.005001 + 0.744999 * 0.25 = 0.19125075; release does the same up to 1.5. Hold has no lower
// limit above zero: 0.5 gives 0.25, and 0 gives 0.
TEST_F(EditorPath, TheEnvelopeViewTakesTheShapedTimes) {
    CADSHRView* view = gui()->getEnvelopeView();
    ASSERT_NE(view, nullptr);
    const struct {
        int32_t index;
        float value;
        float time;
    } cases[] = {{kAttack, 1.0f, 0.75f},     {kAttack, 0.5f, 0.19125075f}, {kAttack, 0.0f, 0.005001f},
                 {kRelease, 1.0f, 1.5f},     {kRelease, 0.5f, 0.37875075f}, {kRelease, 0.0f, 0.005001f},
                 {kHold, 1.0f, 1.0f},        {kHold, 0.5f, 0.25f},          {kHold, 0.0f, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << " at " << c.value);
        plug()->setParameter(c.index, c.value);
        const float shown = c.index == kAttack ? view->attackTime : c.index == kRelease ? view->releaseTime
                                                                                         : view->holdTime;
        EXPECT_NEAR(shown, c.time, 1e-6f);
    }
}

// One label serves all bands and is rewritten when a frequency changes, even while it is hidden.
// Its text is the band's number counted from 1, then the plug-in's own display of frequency and
// gain.
TEST_F(EditorPath, BandFrequencyRefreshesTheBandTextGainDoesNot) {
    auto* info = dynamic_cast<CZemLabel*>(control(kRowBandInfo));
    ASSERT_NE(info, nullptr);
    EXPECT_FALSE(visible(kRowBandInfo));
    plug()->setParameter(eqParam(0, CParamEq::kFrequency), 0.3f); // band 1 frequency
    char frequency[64], gain[64];
    plug()->getParameterDisplay(eqParam(0, CParamEq::kFrequency), frequency);
    plug()->getParameterDisplay(eqParam(0, CParamEq::kGain), gain);
    const std::string first = std::string("1 - ") + frequency + ", " + gain;
    EXPECT_EQ(std::string(info->getText()), first);
    EXPECT_FALSE(visible(kRowBandInfo));
    // The plug-in now holds a new gain, but the label keeps the text built at the last frequency
    // change.
    plug()->setParameter(eqParam(0, CParamEq::kGain), 0.9f); // its gain: the text stays
    EXPECT_EQ(std::string(info->getText()), first);
    plug()->setParameter(eqParam(3, CParamEq::kFrequency), 0.6f); // band 4 frequency
    plug()->getParameterDisplay(eqParam(3, CParamEq::kFrequency), frequency);
    // Here the gain is read together with the frequency, so index 3 gives a text that begins with
    // "4 - ".
    plug()->getParameterDisplay(eqParam(3, CParamEq::kGain), gain);
    EXPECT_EQ(std::string(info->getText()), std::string("4 - ") + frequency + ", " + gain);
}

// The messages come on the test's own thread and so take effect without an idle. The start of a
// recording replaces the waiting rows with the recording label, and the beats become available
// only with the later frozen message.
TEST_F(EditorPath, MessagesShowTheRecordingStates) {
    gui()->setParameter(kMsgRecordingStarted, 1.0f);
    for (int64_t row : {kRowWaitingLabel, kRowCancel, kRowDotWalk}) EXPECT_FALSE(visible(row)) << row;
    EXPECT_TRUE(visible(kRowRecordingLabel));
    EXPECT_FALSE(gui()->areBeatsAvailable());
    gui()->setParameter(kMsgFrozenReady, 1.0f);
    EXPECT_TRUE(gui()->areBeatsAvailable());
    for (int64_t row = kRowDropBeat; row <= kRowReverseReplay; ++row) EXPECT_TRUE(visible(row)) << row;
    // Messages the editor sends or that carry nothing for it change nothing.
    const int32_t quiet[] = {kFirstMessage,    kFirstMessage + 1, kMsgArmRecording,     kMsgCancelRecording,
                             kMsgAskFrozen,    kMsgAskBeatRatio,  kNumQueueIndices + 1, -1};
    // The list includes indices outside the queue's range, -1 and one past its count, which must
    // be ignored as well.
    for (int32_t index : quiet) gui()->setParameter(index, 1.0f);
    // Neither the frozen message nor the quiet ones take the recording label away.
    EXPECT_TRUE(visible(kRowRecordingLabel));
    gui()->setParameter(kMsgBeatRatio, 0.25f);
    ASSERT_NE(gui()->getEnvelopeView(), nullptr);
    EXPECT_TRUE(gui()->getEnvelopeView()->isMarkerVisible());
}

TEST_F(EditorPath, AHostParameterSetsItsKnobAndLabel) {
    plug()->setParameter(kAttack, 0.3f);
    ASSERT_NE(control(21), nullptr);
    EXPECT_FLOAT_EQ(control(21)->getValue(), 0.3f);
    char display[64];
    plug()->getParameterDisplay(kAttack, display);
    const CZemEditor::ControlRecord* rec = gui()->getRecord(21);
    ASSERT_NE(rec, nullptr);
    ASSERT_NE(rec->valueLabel, nullptr);
    // The label beside the knob carries the text the plug-in gives for the parameter, so editor
    // and host show the same wording.
    EXPECT_EQ(std::string(rec->valueLabel->getText()), display);
    // Levels and the lamp.
    gui()->setParameter(kMsgInputLevel, 0.4f);
    gui()->setParameter(kMsgOutputLevel, 0.7f);
    EXPECT_FLOAT_EQ(control(kRowInputMeter)->getValue(), 0.4f);
    EXPECT_FLOAT_EQ(control(kRowOutputMeter)->getValue(), 0.7f);
}

// The audio thread must not touch controls. It leaves levels and the lamp's state for the editor,
// and idle carries them over, which is why the same checks are made before and after it.
TEST_F(EditorPath, AudioBlocksMoveTheMetersAndLightTheFaderAtTheNextIdle) {
    auto* fader = dynamic_cast<CTowerFader*>(control(kRowThreshold));
    ASSERT_NE(fader, nullptr);
    ASSERT_NE(fader->highlightBitmap, nullptr);
    const float inputBefore = control(kRowInputMeter)->getValue();
    const float outputBefore = control(kRowOutputMeter)->getValue();
    // A short burst, processed on a thread of its own as a host's audio thread would.
    std::vector<float> in(512, 0.0f), outL(512), outR(512);
    for (std::size_t i = 37; i < 101; ++i) in[i] = i % 2 ? -0.9f : 0.9f;
    std::thread([&] {
        float* inputs[2] = {in.data(), in.data()};
        float* outputs[2] = {outL.data(), outR.data()};
        // Joining before the first check keeps the test free of races: the block is done, and
        // whatever has not moved yet is waiting for idle.
        plug()->processReplacing(inputs, outputs, 512);
    }).join();
    EXPECT_EQ(control(kRowInputMeter)->getValue(), inputBefore); // stored only
    EXPECT_FALSE(fader->highlighted);
    idle();
    EXPECT_GT(control(kRowInputMeter)->getValue(), inputBefore);
    EXPECT_GT(control(kRowOutputMeter)->getValue(), outputBefore);
    EXPECT_TRUE(fader->highlighted);
}
THREADS_LABEL(EditorPath, AudioBlocksMoveTheMetersAndLightTheFaderAtTheNextIdle);

TEST_F(EditorPath, WhileClosedNothingChanges) {
    gui()->close();
    // Messages that reach a closed editor are dropped, not kept for later: neither this level nor
    // the end of the recording shows up afterwards. The attack value below survives because the
    // plug-in itself holds it.
    gui()->setParameter(kMsgInputLevel, 0.9f);
    gui()->setParameter(kMsgRecordingFinished, 1.0f);
    plug()->setParameter(kAttack, 0.8f);
    EXPECT_FALSE(gui()->isFreezeDone());
    open();
    // The opening reads every value again.
    EXPECT_FLOAT_EQ(control(21)->getValue(), 0.8f);
    EXPECT_NE(control(kRowInputMeter)->getValue(), 0.9f);
}

// Walks through the buttons in order, each step building on the state left by the last. What
// Cancel does depends on the past: with no hit frozen it returns to idle and the drop areas stay
// hidden, with one it returns to that hit.
TEST_F(EditorPath, ValueChangedRows) {
    // FREEZE arms the engine and shows the waiting label.
    click(kRowFreeze);
    EXPECT_EQ(plug()->getFreezeState(), CPlug::kFreezeArmed);
    EXPECT_TRUE(visible(kRowWaitingLabel));
    EXPECT_TRUE(visible(kRowCancel));
    // Cancel before any freeze: back to idle, drop areas stay hidden.
    gui()->valueChanged(control(kRowCancel));
    EXPECT_EQ(plug()->getFreezeState(), CPlug::kFreezeIdle);
    EXPECT_FALSE(visible(kRowWaitingLabel));
    for (int64_t row = kRowDropBeat; row <= kRowReverseReplay; ++row) EXPECT_FALSE(visible(row)) << row;
    // Cancel after a freeze shows them again.
    ASSERT_TRUE(restoreHit(*plug(), testHit(6000), 120.0f));
    // The hit went straight into the plug-in, so the open editor does not show it; the new opening
    // reads the freeze state and brings up the drop areas.
    gui()->close();
    open();
    EXPECT_TRUE(visible(kRowDropBeat));
    // Arming again hides the drop areas, but the earlier hit is kept until a new one replaces it,
    // so Cancel can bring it back.
    gui()->valueChanged(control(kRowFreeze));
    EXPECT_FALSE(visible(kRowDropBeat));
    gui()->valueChanged(control(kRowCancel));
    EXPECT_EQ(plug()->getFreezeState(), CPlug::kFreezeFrozen);
    for (int64_t row = kRowDropBeat; row <= kRowReverseReplay; ++row) EXPECT_TRUE(visible(row)) << row;
    // The logo opens the about box as a modal view; row 41 removes it.
    gui()->valueChanged(control(kRowLogo));
    ASSERT_NE(gui()->getAboutView(), nullptr);
    EXPECT_NE(frame()->getModalView(), nullptr);
    EXPECT_FALSE(gui()->isAboutClosed());
    gui()->valueChanged(control(kRowAboutClose));
    EXPECT_EQ(frame()->getModalView(), nullptr);
}

TEST_F(EditorPath, DraggingADropAreaOutExportsItsBeatAndStartsADragOfTheFile) {
    TempDir scratch;
    ASSERT_TRUE(scratch.valid());
    const std::string home = scratch.makeDirs("home");
    // The export goes below the home folder. Pointing HOME at a scratch folder keeps the test's
    // files out of the user's documents, and the expected path rests on it alone.
    const ScopedEnv homeEnv("HOME", home.c_str());
    const ScopedEnv configEnv("XDG_CONFIG_HOME", nullptr);

    ASSERT_TRUE(restoreHit(*plug(), testHit(6000), 120.0f));
    gui()->close();
    open();
    const std::string folder = home + "/Documents/ZEM/bongrove/";
    // The number at the end of a name counts exports across all four areas, not for each one, so
    // the cases must run in this order.
    const struct {
        int64_t row;
        const char* name;
    } cases[] = {{kRowDropBeat, "bongrovedrop1.wav"},
                 {kRowDropFourBeats, "bongrovedrop(4Beats)2.wav"},
                 {kRowDropReverseBeat, "bongrovedrop3.wav"},
                 {kRowDropFourReverseBeats, "bongrovedrop(4Beats)4.wav"}};
    int32_t drags = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        ASSERT_TRUE(visible(c.row));
        // Pressed, then carried out of the area with the button held.
        const CPoint at = centre(c.row);
        press(at);
        // Leaving the area with the button held is what starts the export; the release comes after
        // the drag has been recorded.
        moveTo(CPoint(at.x, at.y - 40));
        release(CPoint(at.x, at.y - 40));
        const auto& drag = frame()->getRecordedDrag();
        ASSERT_EQ(drag.count, ++drags);
        EXPECT_EQ(drag.offset, CPoint(200, 200));
        ASSERT_EQ(drag.data.size(), 1u);
        EXPECT_EQ(drag.types[0], VSTGUI::CDropSource::kFilePath);
        const std::string expected = folder + c.name;
        // The path is handed over with its closing zero byte, so the data is one byte longer than
        // the name.
        EXPECT_EQ(std::string(drag.data[0].begin(), drag.data[0].end()), expected + std::string(1, '\0'));
        EXPECT_FALSE(readWholeFile(expected).empty());
    }
    // The counter file holds the number for the next export: 5 after four of them.
    EXPECT_EQ(readWholeFile(folder + "dontdelete."), "5");
    // A press released inside the area exports nothing.
    const CPoint at = centre(kRowDropBeat);
    press(at);
    // Without a move out of the area the count of drags stays where the loop left it.
    release(at);
    EXPECT_EQ(frame()->getRecordedDrag().count, drags);
}

// However many moves a drag has, the host sees one begin and one end, with automation in between,
// and the history gains one step.
TEST_F(EditorPath, AKnobDragIsOneHostGestureAndOneUndoStep) {
    ASSERT_NE(control(21), nullptr);
    const float before = plug()->getParameter(kAttack);
    const CPoint c = centre(21);
    press(c);
    moveTo(CPoint(c.x, c.y - 20));
    moveTo(CPoint(c.x, c.y - 40));
    release(CPoint(c.x, c.y - 40));
    idle();
    const auto begins = host().of(audioMasterBeginEdit);
    const auto ends = host().of(audioMasterEndEdit);
    ASSERT_EQ(begins.size(), 1u);
    EXPECT_EQ(begins[0].index, kAttack);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].index, kAttack);
    EXPECT_FALSE(host().of(audioMasterAutomate).empty());
    const float after = plug()->getParameter(kAttack);
    EXPECT_NE(after, before);
    EXPECT_EQ(undoFlags(), "10");
    EXPECT_TRUE(visible(kRowUndo));
    EXPECT_FALSE(visible(kRowRedo));

    // The undo button: no host bracket, no new entry; the value goes back quietly.
    host().calls.clear();
    pressUndo();
    idle();
    EXPECT_FLOAT_EQ(plug()->getParameter(kAttack), before);
    EXPECT_FLOAT_EQ(control(21)->getValue(), before);
    EXPECT_TRUE(host().of(audioMasterBeginEdit).empty());
    EXPECT_TRUE(host().of(audioMasterEndEdit).empty());
    EXPECT_TRUE(host().of(audioMasterAutomate).empty());
    EXPECT_EQ(host().of(audioMasterUpdateDisplay).size(), 1u);
    EXPECT_EQ(undoFlags(), "01");
    // The undo sets the parameter through the plug-in too, and this must not be taken for a new
    // edit: nothing is left pending, and the step moves from the undo side to the redo side.
    EXPECT_EQ(gui()->getUndoHistory().getPendingCount(), 0);
    EXPECT_FALSE(visible(kRowUndo));
    EXPECT_TRUE(visible(kRowRedo));
    pressRedo();
    EXPECT_FLOAT_EQ(plug()->getParameter(kAttack), after);
    EXPECT_EQ(undoFlags(), "10");
}

TEST_F(EditorPath, AnEqualiserHandleDragIsOneQuietUndoStepOfTwoEntries) {
    CParamEqView2* eq = gui()->getEqualiserView();
    ASSERT_NE(eq, nullptr);
    // Band 2's handle: a left drag moves its frequency (32) and gain (33) in one bracket each.
    const int32_t frequency = 32, gain = 33;
    const float frequencyBefore = plug()->getParameter(frequency), gainBefore = plug()->getParameter(gain);
    // Bands count from 0, so index 1 is band 2. The handle's point is relative to its page and
    // serves as a frame position without any offset.
    const CPoint from = eq->band(1).handlePoint; // page 0 lies at the frame's origin
    press(from);
    moveTo(CPoint(from.x + 20, from.y - 10));
    moveTo(CPoint(from.x + 40, from.y - 20));
    release(CPoint(from.x + 40, from.y - 20));
    idle();
    const float frequencyAfter = plug()->getParameter(frequency), gainAfter = plug()->getParameter(gain);
    EXPECT_NE(frequencyAfter, frequencyBefore);
    EXPECT_NE(gainAfter, gainBefore);
    // Parameters beyond the host's eleven: no automation, no host bracket, one display update.
    EXPECT_TRUE(host().of(audioMasterAutomate).empty());
    EXPECT_TRUE(host().of(audioMasterBeginEdit).empty());
    EXPECT_TRUE(host().of(audioMasterEndEdit).empty());
    EXPECT_EQ(host().of(audioMasterUpdateDisplay).size(), 1u);
    EXPECT_EQ(undoFlags(), "10");
    // The argument picks the side, false for undo and true for redo. Both parameters belong to the
    // same step, so one press of the button takes them back together.
    EXPECT_EQ(gui()->getUndoHistory().entryCount(false), 2);
    EXPECT_TRUE(visible(kRowUndo));

    pressUndo();
    EXPECT_FLOAT_EQ(plug()->getParameter(frequency), frequencyBefore);
    EXPECT_FLOAT_EQ(plug()->getParameter(gain), gainBefore);
    // The view has to follow the undo as well; otherwise the handle would stay where the drag left
    // it.
    EXPECT_FLOAT_EQ(eq->band(1).frequencyValue, frequencyBefore);
    EXPECT_EQ(undoFlags(), "01");
    EXPECT_EQ(gui()->getUndoHistory().entryCount(true), 2);
    pressRedo();
    EXPECT_FLOAT_EQ(plug()->getParameter(frequency), frequencyAfter);
    EXPECT_FLOAT_EQ(plug()->getParameter(gain), gainAfter);
    EXPECT_FLOAT_EQ(eq->band(1).frequencyValue, frequencyAfter);
    EXPECT_EQ(undoFlags(), "10");
    EXPECT_TRUE(host().of(audioMasterBeginEdit).empty());
    EXPECT_TRUE(host().of(audioMasterAutomate).empty());
}

TEST_F(EditorPath, AReplayClickIsQuietAndUndoable) {
    ASSERT_TRUE(restoreHit(*plug(), testHit(6000), 120.0f));
    // The replay button appears only with a frozen hit, and the editor learns of the restored one
    // when it opens.
    gui()->close();
    open();
    ASSERT_TRUE(visible(kRowReplay));
    click(kRowReplay);
    idle();
    EXPECT_TRUE(plug()->isReplayOn());
    EXPECT_TRUE(host().of(audioMasterAutomate).empty());
    EXPECT_TRUE(host().of(audioMasterBeginEdit).empty());
    EXPECT_TRUE(host().of(audioMasterEndEdit).empty());
    EXPECT_EQ(host().of(audioMasterUpdateDisplay).size(), 1u);
    EXPECT_TRUE(visible(kRowUndo));
    // A single undo turns replay off and empties the undo side, so the click did not add a second
    // step for anything it changed along with it.
    gui()->undo();
    EXPECT_FALSE(plug()->isReplayOn());
    EXPECT_FALSE(visible(kRowUndo)); // one step only
}

// Compares the pixel at the button's centre before and after the button appears. Were the button
// drawn beneath page 0, which covers the frame, the pixel would stay the same.
TEST_F(EditorPath, TheUndoButtonLiesAbovePageZeroAndUndoes) {
    ASSERT_NE(control(kRowUndo), nullptr);
    frame()->setDirty(true);
    idle();
    const CPoint c = centre(kRowUndo);
    const guitest::Pixel hidden = guitest::pixelAt(frame()->getBackingSurface(), static_cast<int>(c.x), static_cast<int>(c.y));
    // Set outside the bracket, this is the value the undo must return to. The bracket is opened
    // and closed by the control's row, not by the parameter's index.
    plug()->setParameter(kAttack, 0.1f);
    gui()->beginEdit(kRowAttack);
    plug()->setParameter(kAttack, 0.6f);
    gui()->endEdit(kRowAttack);
    ASSERT_TRUE(visible(kRowUndo));
    // The button is already visible, but the backing surface shows it only once idle has drawn.
    idle();
    const guitest::Pixel shown = guitest::pixelAt(frame()->getBackingSurface(), static_cast<int>(c.x), static_cast<int>(c.y));
    EXPECT_FALSE(shown == hidden);
    click(kRowUndo);
    EXPECT_FLOAT_EQ(plug()->getParameter(kAttack), 0.1f);
}

// If idle applied the stored 0.9 after the user's 0.2, the knob would jump back to an old value. A
// newer edit on the editor's thread therefore has to win over the value still waiting.
TEST_F(EditorPath, AValueFromAnotherThreadWaitsForIdleAndNeverBeatsANewerEdit) {
    std::thread([&] { gui()->setParameter(kAttack, 0.9f); }).join();
    EXPECT_NE(control(21)->getValue(), 0.9f); // stored only
    // The user edits the same parameter before the next idle.
    plug()->setParameter(kAttack, 0.2f);
    idle();
    EXPECT_FLOAT_EQ(control(21)->getValue(), 0.2f);
    // A value from another thread alone is applied at the next idle; 63 raises freeze done only.
    std::thread([&] {
        gui()->setParameter(kDensity, 0.7f);
        gui()->setParameter(kMsgRecordingFinished, 1.0f);
    }).join();
    EXPECT_TRUE(gui()->isFreezeDone());
    idle();
    // The flag is raised at once by the other thread and cleared by the idle that acts on it.
    EXPECT_FALSE(gui()->isFreezeDone());
    EXPECT_FLOAT_EQ(control(29)->getValue(), 0.7f);
}
THREADS_LABEL(EditorPath, AValueFromAnotherThreadWaitsForIdleAndNeverBeatsANewerEdit);

// The two replay switches affect each other, so their order matters. No fixed result is expected:
// after one idle the rows have to agree with the engine, whichever state it ended in.
TEST_F(EditorPath, ReplaySwitchesFromAnotherThreadEndAsTheEngine) {
    ASSERT_TRUE(restoreHit(*plug(), testHit(24000), 120.0f));
    gui()->close();
    open();
    // Without a reversed hit the reverse switch would have nothing to play, and the cases would
    // not test it.
    ASSERT_GT(plug()->getReverseLength(), 0);
    const struct {
        std::vector<std::pair<int32_t, float>> sets;
    } cases[] = {{{{kReverseReplay, 1.0f}, {kReplay, 1.0f}}},
                 {{{kReplay, 1.0f}, {kReverseReplay, 1.0f}}},
                 {{{kReplay, 1.0f}, {kReverseReplay, 0.0f}}},
                 {{{kReplay, 0.0f}}}};
    // The plug-in is not reset between cases, so each starts from the state the last one left.
    for (const auto& c : cases) {
        std::thread([&] {
            for (const auto& s : c.sets) plug()->setParameter(s.first, s.second);
        }).join();
        idle();
        SCOPED_TRACE(plug()->isReplayOn());
        EXPECT_EQ(visible(kRowFreeze), !plug()->isReplayOn());
        EXPECT_EQ(visible(kRowMask), plug()->isReplayOn());
    }
}
THREADS_LABEL(EditorPath, ReplaySwitchesFromAnotherThreadEndAsTheEngine);

} // namespace
} // namespace editortest
