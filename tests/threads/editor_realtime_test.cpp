// The editor's own edits while audio blocks run in real time on a thread of their own, and after the
// host stopped the blocks with the plug-in still resumed: the editor shows each edit at once, undo
// and redo give the values the user set, and nothing the engine said before a user's action about
// the same state undoes that action in the editor.

#include "realtime_editor.h"

#include "editor/controls/zem_label.h"
#include "widgets/clabel.h"
#include "widgets/cled.h"
#include "widgets/ctexted1.h"
#include "widgets/ctextedai.h"
#include "widgets/czemtexted.h"

#include <functional>
#include <string>

namespace editortest {
namespace {

using VSTGUI::CButtonState;
using VSTGUI::CPoint;

constexpr int kIdleMs = 16;

class EditorRealtime : public RealtimeEditor {
protected:
    // Blocks of 2048 frames at 44.1 kHz: each lasts three idles.
    void SetUp() override {
        RealtimeEditor::SetUp();
        if (HasFatalFailure()) return;
        restart(44100.0f, 2048);
    }
    void idles(int n) {
        for (int i = 0; i < n; ++i) {
            idle();
            std::this_thread::sleep_for(std::chrono::milliseconds(kIdleMs));
        }
    }
    // A drag with the left button: one move per idle (each idle applies what other threads stored,
    // then takes the move, as a host's idle does), the last move and the release together.
    void drag(CPoint from, CPoint by) {
        frame()->platformOnMouseMoved(from, CButtonState(0));
        press(from);
        for (int i = 1; i <= 4; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(kIdleMs));
            idle();
            moveTo(CPoint(from.x + by.x * i / 4, from.y + by.y * i / 4));
        }
        release(from + by);
        idles(1);
    }
    void clickAt(CPoint at) {
        press(at);
        release(at);
    }
    std::string valueLabel(int64_t row) const {
        const CZemEditor::ControlRecord* rec = gui()->getRecord(row);
        return rec && rec->valueLabel ? rec->valueLabel->getText() : std::string();
    }
    std::string display(int32_t parameter) {
        char text[128] = {};
        plug()->getParameterDisplay(parameter, text);
        return text;
    }
};

// Each edit, then undo and redo, with blocks three idles long: undo gives the values before the
// edit, redo those after it, as the plug-in stores them.
TEST_F(EditorRealtime, UndoAndRedoGiveTheValuesTheUserSet) {
    ASSERT_TRUE(restoreHit(*plug(), testHit(24000), 120.0f));
    gui()->close();
    open();
    startBlocks(kIdleMs);
    ASSERT_TRUE(visible(kRowReplay));
    auto* group = dynamic_cast<CLed*>(control(kRowDistPos));
    ASSERT_NE(group, nullptr);
    ASSERT_GE(group->getNumChildren(), 2);

    struct Edit {
        const char* name;
        std::vector<int32_t> parameters;
        std::function<void()> make;
    };
    const Edit edits[] = {
        {"knob drag", {kAttack}, [&] { drag(centre(21), CPoint(0, -40)); }},
        {"envelope drag", {kRelease}, [&] { drag(envelopeHandle(CADSHRView::kReleaseHandle), CPoint(-60, 0)); }},
        {"equaliser drag", {32, 33}, [&] { drag(bandHandle(1), CPoint(40, -20)); }},
        {"low-pass type", {kLpType}, [&] { click(kRowLowpassType); }},
        {"replay", {kReplay}, [&] { click(kRowReplay); }},
        {"distortion position", {kDistPost}, [&] {
             const VSTGUI::CRect r = group->getChild(1)->getViewSize();
             clickAt(CPoint(std::floor((r.left + r.right) / 2), std::floor((r.top + r.bottom) / 2)));
         }},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        std::vector<float> before, after;
        for (int32_t p : edit.parameters) before.push_back(plug()->getParameter(p));
        edit.make();
        idles(2);
        for (int32_t p : edit.parameters) after.push_back(plug()->getParameter(p));
        EXPECT_NE(after, before);
        pressUndo();
        idles(2);
        for (std::size_t i = 0; i < before.size(); ++i)
            EXPECT_FLOAT_EQ(plug()->getParameter(edit.parameters[i]), before[i]) << "undo " << edit.parameters[i];
        pressRedo();
        idles(2);
        for (std::size_t i = 0; i < after.size(); ++i)
            EXPECT_FLOAT_EQ(plug()->getParameter(edit.parameters[i]), after[i]) << "redo " << edit.parameters[i];
        // A pause between the edits: none is merged into the one before.
        idles(35);
    }
    // The engine ends as the values: blocks have applied every change.
    idleWhileBlocks(2, kIdleMs);
    EXPECT_EQ(plug()->getLowpassType(), static_cast<int64_t>(plug()->getParameter(kLpType)));
    EXPECT_EQ(plug()->isReplayOn(), plug()->getParameter(kReplay) > 0.5f);
}

// The host stopped the blocks and keeps the plug-in resumed: a knob drag shows its value in the
// knob's label and the envelope view at once.
TEST_F(EditorRealtime, WithBlocksStoppedAKnobDragShowsItsValueAtOnce) {
    startBlocks(kIdleMs);
    stopBlocks();
    const float before = plug()->getParameter(kAttack);
    drag(centre(21), CPoint(0, -40));
    const float after = plug()->getParameter(kAttack);
    ASSERT_NE(after, before);
    EXPECT_FLOAT_EQ(control(21)->getValue(), after);
    EXPECT_EQ(valueLabel(21), display(kAttack));
    CADSHRView* view = gui()->getEnvelopeView();
    EXPECT_FLOAT_EQ(view->handle(CADSHRView::kAttackHandle).firstValue, after);
    EXPECT_FLOAT_EQ(view->attackTime, 0.744999f * after * after + 0.005001f);
}

// Opened after the blocks stopped, with a frozen hit: the drop areas and replay buttons show.
TEST_F(EditorRealtime, OpenedWithBlocksStoppedItShowsTheFrozenHit) {
    ASSERT_TRUE(restoreHit(*plug(), testHit(24000), 120.0f));
    startBlocks(kIdleMs);
    stopBlocks();
    gui()->close();
    open();
    idles(2);
    for (int64_t row = kRowDropBeat; row <= kRowReverseReplay; ++row) EXPECT_TRUE(visible(row)) << row;
    EXPECT_TRUE(gui()->areBeatsAvailable());
    // Replay switched on shows at once too.
    click(kRowReplay);
    EXPECT_FALSE(visible(kRowFreeze));
    EXPECT_TRUE(visible(kRowMask));
}

// FREEZE, then cancel, with the blocks stopped: no recording label, the waiting label gone.
TEST_F(EditorRealtime, FreezeThenCancelWithBlocksStoppedLeavesNoRecordingLabel) {
    startBlocks(kIdleMs);
    stopBlocks();
    click(kRowFreeze);
    idles(1);
    EXPECT_TRUE(visible(kRowWaitingLabel));
    EXPECT_EQ(plug()->getFreezeState(), CPlug::kFreezeArmed);
    click(kRowCancel);
    idles(2);
    EXPECT_FALSE(visible(kRowRecordingLabel));
    EXPECT_FALSE(visible(kRowWaitingLabel));
    EXPECT_EQ(plug()->getFreezeState(), CPlug::kFreezeIdle);
}

// The ordering rule. A recording start (61) the engine sent before a cancel click, and a frozen hit
// (64) sent before a FREEZE click, are not shown after the click.
TEST_F(EditorRealtime, MessagesSentBeforeAUsersActionDoNotUndoIt) {
    ASSERT_TRUE(restoreHit(*plug(), testHit(24000), 120.0f));
    gui()->close();
    open();
    startBlocks(kIdleMs);
    click(kRowFreeze);
    std::thread([&] { gui()->setParameter(kMsgRecordingStarted, 1.0f); }).join();
    click(kRowCancel);
    idles(3);
    EXPECT_FALSE(visible(kRowRecordingLabel));
    EXPECT_FALSE(visible(kRowWaitingLabel));

    std::thread([&] { gui()->setParameter(kMsgFrozenReady, 1.0f); }).join();
    click(kRowFreeze);
    idles(3);
    for (int64_t row = kRowDropBeat; row <= kRowReverseReplay; ++row) EXPECT_FALSE(visible(row)) << row;
    EXPECT_TRUE(visible(kRowWaitingLabel));
    // Cancelled again: a hit was frozen, so its drop areas come back.
    click(kRowCancel);
    idles(1);
    for (int64_t row = kRowDropBeat; row <= kRowReverseReplay; ++row) EXPECT_TRUE(visible(row)) << row;
}

// A host's change queued before the user's edit of the same parameter reaches the editor only after
// it: the editor ends with the user's value, as the engine does.
TEST_F(EditorRealtime, AHostChangeQueuedBeforeAnEditNeverShowsAfterIt) {
    startBlocks(kIdleMs);
    stopBlocks();
    std::thread([&] { plug()->setParameter(kAttack, 0.3f); }).join();
    plug()->setParameter(kAttack, 0.7f); // on the editor's thread
    EXPECT_FLOAT_EQ(control(21)->getValue(), 0.7f);
    audio->start();
    blocksRunning = true;
    idleWhileBlocks(3, kIdleMs);
    EXPECT_FLOAT_EQ(control(21)->getValue(), 0.7f);
    EXPECT_FLOAT_EQ(plug()->getParameter(kAttack), 0.7f);
}

// Replay, then reverse replay, clicked within one block: the editor, the stored values and the engine
// agree on reverse replay.
TEST_F(EditorRealtime, ReplaySwitchesClickedWithinOneBlockAgree) {
    ASSERT_TRUE(restoreHit(*plug(), testHit(24000), 120.0f));
    gui()->close();
    open();
    startBlocks(kIdleMs);
    stopBlocks();
    ASSERT_GT(plug()->getReverseLength(), 0);
    click(kRowReplay);
    click(kRowReverseReplay);
    EXPECT_FLOAT_EQ(plug()->getParameter(kReplay), 0.0f);
    EXPECT_FLOAT_EQ(plug()->getParameter(kReverseReplay), 1.0f);
    EXPECT_FALSE(visible(kRowFreeze));
    audio->start();
    blocksRunning = true;
    idleWhileBlocks(3, kIdleMs);
    EXPECT_FLOAT_EQ(plug()->getParameter(kReplay), 0.0f);
    EXPECT_FLOAT_EQ(plug()->getParameter(kReverseReplay), 1.0f);
    EXPECT_TRUE(plug()->isReplayOn());
    EXPECT_TRUE(plug()->isReverseOn());
    EXPECT_FALSE(visible(kRowFreeze));
    EXPECT_FLOAT_EQ(control(kRowReverseReplay)->getValue(), 1.0f);
}

} // namespace
} // namespace editortest
