/*
 * Checks how CCButtonMO and CMouseOverButton pick the strip frame they draw and when a click takes
 * effect. A test puts a button over a strip of frames, drives the pointer with move, press,
 * release and click, then compares the frame seen at a point with the expected index. The listener
 * log holds what the control's listener was told, and the editor log holds the begin and end of
 * edits with the control's tag. Both logs keep growing within a test unless cleared, so later
 * expectations include earlier clicks.
 */
#include "widget_fixture.h"

#include "widgets/ccbuttonmo.h"
#include "widgets/cmouseoverbutton.h"

using namespace VSTGUI;
using widgettest::Calls;

namespace {

class MouseOverButtonTest : public widgettest::WidgetTest {
protected:
    // A single button at (10, 10) to (30, 30) with a strip of `frames` frames.
    CCButtonMO* button(int frames, int32_t tag = 9, int64_t count = 1) {
        // The strip's file name carries its frame count, so strips of different lengths used in
        // one test do not overwrite each other.
        auto* b =
            new CCButtonMO(0, CRect(10, 10, 30, 30), &listener, tag,
                           strip("b" + std::to_string(frames) + ".png", 20, 20, frames), count, 0, 5, false);
        // Children are created here, before the root itself is added; with a count of 1 there are
        // none, as the root is the first button.
        b->addFlaggedChildViews(frame, nullptr);
        add(b);
        return b;
    }
};

// Each row sets up one combination of states on a new button and names the frame it must draw.
// With eight frames a lit button shows the unlit frame plus 4: 0 and 4 at rest, 2 and 6 hovered, 1
// and 5 pressed, 3 and 7 disabled.
TEST_F(MouseOverButtonTest, TheFrameFollowsTheLitStateTheHoverThePressAndTheDisabledState) {
    struct Case {
        int frames;
        // Goes to setGroupValue and swaps the order of the middle frames. With three frames,
        // scheme 1 has the hover at 1 and the lit picture at 2, while scheme 0 has the hover at 2
        // and the lit picture at 1.
        int64_t scheme;
        // Goes to setGroupFlag and makes the hover invisible: three frames under scheme 0 show 0
        // instead of 2 for an unlit hovered button.
        bool twoState;
        bool lit, hovered, pressed, disabled;
        // Also covers strips too short for the rule: an unlit hover under scheme 0 would ask for
        // frame 2, which a strip of two frames limits to 1.
        int shown;
    };
    // clang-format off
    const std::vector<Case> cases = {
        // frames scheme two   lit    hover  press  disabled  frame
        {3, 1, false, false, false, false, false, 0},
        {3, 1, false, false, true,  false, false, 1},
        {3, 1, false, true,  false, false, false, 2},
        {3, 1, false, true,  true,  false, false, 2},
        {3, 1, false, false, false, true,  false, 0},
        {3, 1, false, true,  false, true,  false, 2},
        {3, 1, false, true,  false, false, true,  2},
        {4, 1, false, false, false, false, false, 0},
        {4, 1, false, false, true,  false, false, 1},
        {4, 1, false, true,  false, false, false, 2},
        {4, 1, false, true,  true,  false, false, 3},
        {4, 1, false, false, false, true,  false, 0},
        {4, 1, false, false, false, false, true,  0},
        {3, 0, false, false, false, false, false, 0},
        {3, 0, false, false, true,  false, false, 2},
        {3, 0, false, true,  false, false, false, 1},
        {3, 0, false, true,  true,  false, false, 1},
        {3, 0, false, false, true,  true,  false, 1},
        {3, 0, false, false, false, false, true,  0},
        {4, 0, false, false, false, false, false, 0},
        {4, 0, false, false, true,  false, false, 2},
        {4, 0, false, true,  false, false, false, 1},
        {4, 0, false, true,  true,  false, false, 1},
        {4, 0, false, false, false, true,  false, 1},
        {4, 0, false, false, false, false, true,  3},
        {4, 0, false, true,  false, false, true,  3},
        {8, 0, false, false, false, false, false, 0},
        {8, 1, false, false, true,  false, false, 2},
        {8, 0, false, true,  false, false, false, 4},
        {8, 0, false, true,  true,  false, false, 6},
        {8, 0, false, false, true,  true,  false, 1},
        {8, 0, false, true,  true,  true,  false, 5},
        {8, 0, false, false, false, false, true,  3},
        {8, 0, false, true,  false, false, true,  7},
        {3, 0, true,  false, true,  false, false, 0},
        {3, 0, true,  true,  true,  false, false, 1},
        {3, 1, true,  true,  false, false, true,  2},
        // Strips of other sizes: the 3/4-frame rule, limited to the last frame.
        {2, 0, false, false, true,  false, false, 1},
        {2, 0, false, true,  false, false, false, 1},
        {5, 0, false, false, false, false, true,  0},
        {5, 0, false, false, true,  false, false, 2},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Names the row in a failure message, since the expectations below are shared by the whole
        // table.
        SCOPED_TRACE(testing::Message()
                     << c.frames << " frames, scheme " << c.scheme << (c.twoState ? " two" : "")
                     << (c.lit ? " lit" : "") << (c.hovered ? " hovered" : "")
                     << (c.pressed ? " pressed" : "") << (c.disabled ? " disabled" : ""));
        CCButtonMO* b = button(c.frames);
        b->setGroupValue(c.scheme);
        b->setGroupFlag(c.twoState);
        b->setValue(c.lit ? 1.f : 0.f);
        if (c.hovered) move(20, 20, 0);
        CPoint at(20, 20);
        if (c.pressed) b->onMouseDown(at, kLButton); // straight to the button: no hover with it
        if (c.disabled) b->setMouseEnabled(false);
        // The index the button computes and the picture it really draws are checked separately, so
        // a right index with a wrong blit still fails.
        EXPECT_EQ(b->getShownFrame(), c.shown);
        EXPECT_EQ(frameAt(20, 20), c.shown);
        CPoint away(100, 100);
        // Ends the press far from the button, so that it is finished without counting as a click.
        if (c.pressed) b->onMouseUp(away, kLButton);
        // Takes the pointer off the button before it goes, so the next row starts without a
        // leftover hover.
        move(200, 200, 0);
        // The next row places its button at the same spot, so this one must be gone or it could be
        // hit or drawn as well.
        frame->removeAll();
    }
}

// In mouse-over mode the press alone changes nothing; the lamp and the reports wait for the
// release. The release point has y equal to the bottom of the rectangle, 30, and still counts as
// inside.
TEST_F(MouseOverButtonTest, AMouseOverClickActsOnTheReleaseOverTheButton) {
    CCButtonMO* b = button(3);
    b->setGroupValue(1);
    EXPECT_EQ(frameAt(20, 20), 0);
    move(20, 20, 0);
    EXPECT_EQ(frameAt(20, 20), 1);
    press(20, 20);
    EXPECT_TRUE(listener.calls.empty());
    EXPECT_FALSE(b->isLit());
    release(29.5, 30); // the bottom edge belongs to the button here
    EXPECT_TRUE(b->isLit());
    EXPECT_EQ(listener.calls, (Calls{"begin", "value", "end"}));
    EXPECT_EQ(listener.values, std::vector<float>{1.f});
    EXPECT_EQ(editor.calls, (Calls{"begin 9", "end 9", "end 9"})); // one begin, two ends per click
    EXPECT_EQ(frameAt(20, 20), 2);
    // The second click turns the lamp off again, and its 0 is appended to the 1 of the first
    // click.
    click(20, 20);
    EXPECT_FALSE(b->isLit());
    EXPECT_EQ(listener.values, (std::vector<float>{1.f, 0.f}));
}

// The pointer goes to x 60, past the right edge at 30, before the release, so the press is dropped
// without a report or an edit, and the pressed state is cleared.
TEST_F(MouseOverButtonTest, APressThatLeavesTheButtonDoesNothing) {
    CCButtonMO* b = button(3);
    b->setGroupValue(1);
    move(20, 20, 0);
    press(20, 20);
    move(60, 20);
    release(60, 20);
    EXPECT_FALSE(b->isLit());
    EXPECT_TRUE(listener.calls.empty());
    EXPECT_TRUE(editor.calls.empty());
    EXPECT_FALSE(b->isPressed());
}

// A momentary button falls back after the click, so it reports its resting value 0 instead of
// switching between 1 and 0. The point of the test is that edits stay balanced however often it is
// clicked.
TEST_F(MouseOverButtonTest, MomentaryCancelButtonBracketsEachClickAlike) {
    CCButtonMO* b = button(3, 4);
    b->setGroupValue(1);
    b->setMomentaryGroup(true);
    b->setValue(0.f);
    const Calls oneClickFrame{"begin 4", "end 4", "end 4"};
    const Calls oneClickListener{"begin", "value", "end"};
    click(20, 20);
    EXPECT_EQ(editor.calls, oneClickFrame);
    EXPECT_EQ(listener.calls, oneClickListener);
    EXPECT_EQ(listener.values, std::vector<float>{0.f});
    // The frame saw one begin and two ends, yet the count is 0 and not -1: an end without an open
    // edit is not counted.
    EXPECT_EQ(b->getEditCount(), 0);
    // Pressed and released outside: the LED's release asks to end an edit that is not open, which
    // changes nothing.
    press(20, 20);
    release(80, 80);
    EXPECT_EQ(editor.calls, oneClickFrame);
    EXPECT_EQ(listener.calls, oneClickListener);
    EXPECT_EQ(b->getEditCount(), 0);
    // A further click gives the same counts as the first.
    editor.calls.clear();
    listener.calls.clear();
    click(20, 20);
    EXPECT_EQ(editor.calls, oneClickFrame);
    EXPECT_EQ(listener.calls, oneClickListener);
}

TEST_F(MouseOverButtonTest, ADisabledButtonShowsItsFrameAndIgnoresPresses) {
    CCButtonMO* b = button(4);
    b->setMouseEnabled(false);
    EXPECT_EQ(frameAt(20, 20), 3);
    click(20, 20);
    EXPECT_TRUE(listener.calls.empty());
    EXPECT_TRUE(editor.calls.empty());
    // Enabling brings back frame 0, the unlit picture, which also shows that the ignored click did
    // not light the button.
    b->setMouseEnabled(true);
    EXPECT_EQ(frameAt(20, 20), 0);
}

// With the mode off the button acts on the press, so a release outside can no longer cancel it.
// The edit then has one end, not the two of a mouse-over click.
TEST_F(MouseOverButtonTest, WithoutMouseOverModeThePressActs) {
    CCButtonMO* b = button(4);
    b->setMouseOverMode(false);
    press(20, 20);
    EXPECT_TRUE(b->isLit());
    EXPECT_EQ(listener.values, std::vector<float>{1.f});
    release(80, 80);
    EXPECT_TRUE(b->isLit());
    EXPECT_EQ(editor.calls, (Calls{"begin 9", "end 9"}));
}

TEST_F(MouseOverButtonTest, SetValueLightsAndRedraws) {
    CCButtonMO* b = button(4);
    // Draws the button once beforehand, so that the new pictures below depend on setValue asking
    // for a redraw.
    frame->idle();
    b->setValue(1.f);
    EXPECT_TRUE(b->isLit());
    EXPECT_EQ(frameAt(20, 20), 1);
    b->setValue(0.f);
    EXPECT_FALSE(b->isLit());
    EXPECT_EQ(frameAt(20, 20), 0);
}

// Settings made on the root must arrive at its children too. Buttons are 20 wide with a gap of 5,
// so they start 25 apart.
TEST_F(MouseOverButtonTest, GroupSettingsReachEveryChildButton) {
    CCButtonMO* b = button(4, 9, 3); // children at x 35 and 60
    ASSERT_EQ(b->getNumChildren(), 2);
    auto* child = dynamic_cast<CCButtonMO*>(b->getChild(1));
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->getFrameCount(), 4);
    EXPECT_EQ(child->getFrameHeight(), 20);
    EXPECT_TRUE(child->getMouseOverMode());
    EXPECT_EQ(child->getTag(), 9);
    b->setGroupValue(1);
    b->setGroupFlag(true);
    // Negative insets enlarge the area that takes the mouse: 10 - 2 = 8 and 30 + 2 = 32 across, 10
    // - 3 = 7 and 30 + 3 = 33 down. The child from 60 to 80 becomes 58 to 82 in the same way.
    b->insetGroup(-2, -3);
    EXPECT_EQ(b->getMouseableArea(), CRect(8, 7, 32, 33));
    EXPECT_EQ(child->getMouseableArea(), CRect(58, 7, 82, 33));
    b->setMouseOverMode(false);
    EXPECT_FALSE(child->getMouseOverMode());
    b->setGroupFlag(false);
    // The group starts with the root selected (value 0); a click on child 2 selects it.
    EXPECT_TRUE(b->isLit());
    click(70, 20);
    EXPECT_TRUE(child->isLit());
    EXPECT_FALSE(b->isLit());
    // The group reports the number of the selected button divided by 128, with the root as 0, so
    // the second child gives 2 / 128.
    EXPECT_EQ(listener.values.back(), 2.f / 128.f);
    EXPECT_EQ(frameAt(70, 20), 3); // scheme 1, lit and still hovered
    EXPECT_EQ(frameShown(20, 20), 0);
}

TEST_F(MouseOverButtonTest, LeavingTheContainerClearsTheHover) {
    CCButtonMO* b = button(3);
    // The extra reference keeps the button alive after the frame gives up its own, so its hover
    // state can still be read; the forget at the end pairs with it.
    b->remember();
    move(20, 20, 0);
    EXPECT_TRUE(b->isHovered());
    frame->removeView(b, true);
    EXPECT_FALSE(b->isHovered());
    b->forget();
}

// The two frames stand for hovered or not, so a click reports a value but leaves the picture as it
// was.
TEST_F(MouseOverButtonTest, MouseOverButtonShowsTheLowerHalfWhileHovered) {
    auto* b = add(new CMouseOverButton(CRect(10, 10, 30, 30), &listener, 2, strip("logo.png", 20, 20, 2)));
    b->setMomentaryGroup(false);
    EXPECT_EQ(frameAt(20, 20), 0);
    move(20, 20, 0);
    EXPECT_EQ(frameAt(20, 20), 1);
    click(20, 20);
    EXPECT_EQ(listener.values, std::vector<float>{0.f});
    EXPECT_EQ(frameAt(20, 20), 1); // the lit state does not change the picture
    move(100, 100, 0);
    EXPECT_EQ(frameAt(20, 20), 0);
}

} // namespace
