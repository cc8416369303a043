/*
 * Checks an LED that stands alone or is the root of a group whose further LEDs are its children.
 * One float stands for the whole group: setValue decides from it which LEDs are lit, and in the
 * normal mode LED n belongs to n / 128. Children have no listener of their own, so a click on one
 * is passed to the root, which changes the pattern and reports. Root and children are separate
 * views in the frame, so the order in which they are added and removed matters. Further modes
 * change the numbering, the click handling or the drawing.
 */
#include "widget_fixture.h"

#include "widgets/cled.h"

#include <cmath>
#include <limits>

using namespace VSTGUI;
using widgettest::Calls;

namespace {

// An LED that counts its drawings.
class CountingLed : public CLed {
public:
    using CLed::CLed;
    void draw(CDrawContext* context) override {
        ++draws;
        CLed::draw(context);
    }
    int draws = 0;
};

class LedTest : public widgettest::WidgetTest {
protected:
    // A group of `count` LEDs, 20 × 20, laid out to the right with a gap of 5 from (10, 10): LED i
    // covers x 10 + 25 i to 30 + 25 i. Children lie beneath the root in the frame.
    template <class T = CLed>
    T* group(int64_t count, CBitmap* bitmap, int32_t tag = 7, IControlListener* l = nullptr) {
        T* led = new T(0, CRect(10, 10, 30, 30), l ? l : &listener, tag, bitmap, count, 0, 5, false);
        // The order sets who lies on top: flagged children go in before the root and therefore
        // beneath it, and the second call adds the children that are not flagged.
        led->addFlaggedChildViews(frame, nullptr);
        add(led);
        led->addChildViews(frame, nullptr);
        return led;
    }
    static std::vector<bool> litPattern(const CLed* led) {
        // Entry 0 is the root and child i stands at i + 1, so an entry's place is the LED's
        // number.
        std::vector<bool> lit{led->isLit()};
        for (int64_t i = 0; i < led->getNumChildren(); ++i) lit.push_back(led->getChild(i)->isLit());
        return lit;
    }
    static double centreX(int n) { return 20 + 25 * n; }
};

// The value is multiplied by 128 and cut. For a single LED 0.00781 gives 0.9997 and stays dark,
// while 0.0079 gives 1.01 and lights.
TEST_F(LedTest, SetValueLightsThePatternAndGetValueReadsItBack) {
    struct Case {
        const char* name;
        int64_t count;
        bool momentary;
        float v;
        std::vector<bool> lit;
        float reported;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // In a group the cut product is the LED number: 3 / 128 lights LED 3. 0.5 gives 64, which no
    // LED has, so the group goes dark but still reports 0.5. NaN counts as 0, which is dark for a
    // single LED and the root for a group.
    const std::vector<Case> cases = {
        {"single 0.00781 stays dark", 1, false, 0.00781f, {false}, 0.f},
        {"single 0.0079 lights", 1, false, 0.0079f, {true}, 1.f},
        {"single 1.0", 1, false, 1.f, {true}, 1.f},
        {"single NaN is dark", 1, false, nan, {false}, 0.f},
        {"single far beyond the range", 1, false, 1e30f, {true}, 1.f},
        {"group 0 lights the root", 4, false, 0.f, {true, false, false, false}, 0.f},
        {"group 3/128 lights LED 3", 4, false, 3.f / 128.f, {false, false, false, true}, 3.f / 128.f},
        {"group 2/128 lights LED 2", 4, false, 2.f / 128.f, {false, false, true, false}, 2.f / 128.f},
        {"group 0.5 has no LED", 4, false, 0.5f, {false, false, false, false}, 0.5f},
        {"group NaN lights the root", 4, false, nan, {true, false, false, false}, 0.f},
        {"momentary only darkens", 1, true, 1.f, {false}, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLed* led = group(c.count, strip((std::string(c.name) + ".png"), 20, 20, 2));
        // A momentary LED is lit only while it is pressed, so setValue(1) must not light it.
        if (c.momentary) led->setMomentaryGroup(false);
        led->setValue(c.v);
        EXPECT_EQ(litPattern(led), c.lit);
        EXPECT_FLOAT_EQ(led->getValue(), c.reported);
        // Children mirror their lamp in their value; their own report is value / 127.99.
        for (int64_t i = 0; i < led->getNumChildren(); ++i)
            EXPECT_FLOAT_EQ(led->getChild(i)->getValue(),
                            c.lit[static_cast<size_t>(i + 1)] ? 1.f / 127.99f : 0.f);
        // The next group is laid out at the same place, so the old one has to leave the frame
        // first.
        frame->removeAll();
    }
}

// The comparison is with the value last passed to setValue, so repeating 1 asks for no redraw.
TEST_F(LedTest, ASingleLedIsMarkedDirtyOnlyWhenTheValueGivenChanges) {
    CLed* led = group(1, strip("s.png", 20, 20, 2));
    led->setValue(1.f);
    EXPECT_TRUE(led->isDirty());
    frame->idle();
    EXPECT_FALSE(led->isDirty());
    led->setValue(1.f);
    EXPECT_FALSE(led->isDirty());
    led->setValue(std::numeric_limits<float>::quiet_NaN());
    frame->idle();
    led->setValue(std::numeric_limits<float>::quiet_NaN()); // a NaN never equals the last one
    EXPECT_TRUE(led->isDirty());
}

// Clicking LED n reports n / 128 once and moves the light there; exactly one LED is lit after each
// step.
TEST_F(LedTest, ClicksOnAFourLedGroupSelectAndReport) {
    CLed* led = group(4, strip("g.png", 20, 20, 2));
    led->setValue(0.f);
    struct Step {
        int led;
        float reported;
        std::vector<bool> lit;
    };
    const std::vector<Step> steps = {
        {2, 2.f / 128.f, {false, false, true, false}}, {3, 3.f / 128.f, {false, false, false, true}},
        {0, 0.f, {true, false, false, false}},         {1, 1.f / 128.f, {false, true, false, false}},
        {1, 1.f / 128.f, {false, true, false, false}}, // a click on the selected LED keeps it
    };
    for (const Step& s : steps) {
        // Only the values are cleared for each click. The editor's calls pile up, so the five
        // clicks give ten entries at the end.
        listener.values.clear();
        click(centreX(s.led), 20);
        EXPECT_EQ(listener.values, std::vector<float>{s.reported}) << "LED " << s.led;
        EXPECT_EQ(litPattern(led), s.lit) << "LED " << s.led;
    }
    // Children carry the root's tag: the frame sees every click's bracket under it, and the
    // clicks ran no editor idle inside the events.
    EXPECT_EQ(editor.calls, (Calls{"begin 7", "end 7", "begin 7", "end 7", "begin 7", "end 7", "begin 7",
                                   "end 7", "begin 7", "end 7"}));
}

// The root and its children point at each other but are owned by the frame, which can drop either
// first. Whichever goes has to clear the other's pointer.
TEST_F(LedTest, RootAndChildrenThatOutliveEachOtherTouchNoFreedLed) {
    CLed* led = group(4, strip("g.png", 20, 20, 2));
    // A child that goes first leaves an empty place in its root.
    frame->removeView(led->getChild(0));
    EXPECT_EQ(led->getChild(0), nullptr);
    // Both calls walk over the children, so they have to step over the empty place. The second
    // moves the light from LED 1, which is gone, to LED 2.
    led->setValue(1.f / 128.f);
    led->setValue(2.f / 128.f);
    EXPECT_FALSE(led->isLit());
    EXPECT_TRUE(led->getChild(1)->isLit());
    EXPECT_FALSE(led->getChild(2)->isLit());
    // Changing the visibility also walks over the children and meets the empty place.
    led->setVisible(false);
    led->setVisible(true);
    // A root that goes first leaves its children without a root: a click on one reports nothing.
    CLed* child = led->getChild(1);
    frame->removeView(led);
    EXPECT_EQ(child->getParentLed(), nullptr);
    listener.values.clear();
    editor.calls.clear();
    click(centreX(2), 20);
    click(centreX(3), 20);
    EXPECT_TRUE(listener.values.empty());
    frame->idle();
}

// The pitch is the LED's size plus the gap, 20 + 55 = 75, so at angle 0 the children start at 85,
// 160 and 235. Angle 90 points down, since y grows downwards.
TEST_F(LedTest, ChildrenAreLaidOutAlongTheAngle) {
    struct Case {
        int64_t angle;
        std::vector<CRect> rects;
    };
    const std::vector<Case> cases = {
        {0, {CRect(85, 10, 105, 30), CRect(160, 10, 180, 30), CRect(235, 10, 255, 30)}},
        {90, {CRect(10, 85, 30, 105), CRect(10, 160, 30, 180), CRect(10, 235, 30, 255)}},
        // cos and sin of the single-precision angle are not exactly 0: truncation toward zero
        // keeps the other axis in place.
        {180, {CRect(-65, 10, -45, 30), CRect(-140, 10, -120, 30), CRect(-215, 10, -195, 30)}},
        {270, {CRect(10, -65, 30, -45), CRect(10, -140, 30, -120), CRect(10, -215, 30, -195)}},
    };
    for (const Case& c : cases) {
        CLed led(0, CRect(10, 10, 30, 30), &listener, 4, nullptr, 4, c.angle, 55, false);
        ASSERT_EQ(led.getNumChildren(), 3);
        for (int64_t i = 0; i < 3; ++i) {
            CLed* child = led.getChild(i);
            EXPECT_EQ(child->getViewSize(), c.rects[static_cast<size_t>(i)]) << c.angle << " child " << i;
            EXPECT_EQ(child->getTag(), 4);
            // Children are numbered from 1, because 0 is the root, while getChild counts from 0.
            EXPECT_EQ(child->getIndex(), i + 1);
            EXPECT_EQ(child->getListener(), nullptr);
        }
        EXPECT_EQ(led.getChild(3), nullptr);
        EXPECT_EQ(led.getChild(-1), nullptr);
        // These children were never added to a container, so nobody else releases them.
        for (int64_t i = 0; i < 3; ++i) led.getChild(i)->forget();
    }
}

TEST_F(LedTest, MoveChildAndSetItemBitmapPlaceItems) {
    CBitmap* tall = strip("tall.png", 30, 15, 4);
    CLed* led = group(3, strip("m.png", 20, 20, 2));
    // The number counts from 1 and the offset starts at the root's corner: child 2 is getChild(1)
    // and moves to (10 + 0, 10 + 40), keeping its size.
    led->moveChild(2, 0, 40);
    EXPECT_EQ(led->getChild(1)->getViewSize(), CRect(10, 50, 30, 70));
    EXPECT_EQ(led->getChild(1)->getMouseableArea(), CRect(10, 50, 30, 70));
    led->moveChild(3, 5, 5); // no third child: ignored
    // Number 0 would be the root, which moveChild does not move.
    led->moveChild(0, 5, 5);
    EXPECT_EQ(led->getViewSize(), CRect(10, 10, 30, 30));

    // Here 0 does mean the root. The item takes the size of one frame: the strip is 30 wide and 60
    // high, and four frames make 15 rows each.
    led->setItemBitmap(1, tall, 4);
    EXPECT_EQ(led->getChild(0)->getBackground(), tall);
    EXPECT_EQ(led->getChild(0)->getViewSize(), CRect(35, 10, 65, 25));
    // Counted as a single frame, the strip gives its full height of 60, so the root ends at y 70.
    led->setItemBitmap(0, tall, 0); // no frames counts as one
    EXPECT_EQ(led->getViewSize(), CRect(10, 10, 40, 70));
    // Without a bitmap there is no size to take, so the item shrinks to an empty rectangle.
    led->setItemBitmap(2, nullptr, 2);
    EXPECT_EQ(led->getChild(1)->getViewSize(), CRect(0, 0, 0, 0));
    led->setItemBitmap(3, tall, 1); // beyond the children: ignored
}

// The edit stays open for as long as the button is held. The value reported on the press is 0
// although the lamp is lit, and the release sends no value.
TEST_F(LedTest, MomentaryLedReportsOnThePressAndClosesTheEditOnTheRelease) {
    for (int32_t button : {kLButton, kRButton}) {
        SCOPED_TRACE(button);
        CLed* led = group(1, strip("mom.png", 20, 20, 2), 5);
        led->setMomentaryGroup(false);
        press(20, 20, button);
        EXPECT_EQ(listener.calls, (Calls{"begin", "value"}));
        EXPECT_EQ(listener.values, std::vector<float>{0.f});
        EXPECT_EQ(editor.calls, Calls{"begin 5"});
        EXPECT_TRUE(led->isLit());
        release(20, 20, button);
        EXPECT_EQ(listener.calls, (Calls{"begin", "value", "end"}));
        EXPECT_EQ(editor.calls, (Calls{"begin 5", "end 5"}));
        EXPECT_FALSE(led->isLit());
        // The second click brackets its edit the same way.
        click(20, 20, button);
        EXPECT_EQ(listener.calls, (Calls{"begin", "value", "end", "begin", "value", "end"}));
        frame->removeAll();
        listener.calls.clear();
        listener.values.clear();
        editor.calls.clear();
    }
}

// The root borrows the child's number as its value for the length of one report and then takes its
// own back, so a listener has to read the value during the call.
TEST_F(LedTest, MomentaryGroupChildReportsItsNumberThroughTheRoot) {
    for (int32_t button : {kLButton, kRButton}) {
        SCOPED_TRACE(button);
        CLed* led = group(3, strip("momg.png", 20, 20, 2), 6);
        led->setMomentaryGroup(true);
        const float rootValue = led->getValue();
        press(centreX(2), 20, button);
        // One report through the root's listener, with the root's value at 2/128 for that call.
        EXPECT_EQ(listener.calls, Calls{"value"});
        EXPECT_EQ(listener.values, std::vector<float>{2.f / 128.f});
        EXPECT_EQ(led->getValue(), rootValue);
        EXPECT_TRUE(led->getChild(1)->isLit());
        // For a child the edit bracket opens and closes within the press, so the release adds
        // nothing but the darkening of the lamp.
        EXPECT_EQ(editor.calls, (Calls{"begin 6", "end 6"}));
        release(centreX(2), 20, button);
        EXPECT_EQ(listener.calls, Calls{"value"});
        EXPECT_EQ(editor.calls, (Calls{"begin 6", "end 6"}));
        EXPECT_FALSE(led->getChild(1)->isLit());
        // The root itself is a momentary LED: 0.0 on the press, the edit closed on the release.
        press(20, 20, button);
        EXPECT_EQ(listener.values, (std::vector<float>{2.f / 128.f, 0.f}));
        EXPECT_EQ(editor.calls, (Calls{"begin 6", "end 6", "begin 6"}));
        release(20, 20, button);
        EXPECT_EQ(editor.calls, (Calls{"begin 6", "end 6", "begin 6", "end 6"}));
        EXPECT_EQ(listener.calls, (Calls{"value", "begin", "value", "end"}));
        frame->removeAll();
        listener.calls.clear();
        listener.values.clear();
        editor.calls.clear();
    }
}

// The right button opens and closes an edit without a value in between, and the lamp keeps its
// state.
TEST_F(LedTest, RightClickOnAToggleGivesOnlyTheEditBracket) {
    CLed* led = group(1, strip("t.png", 20, 20, 2), 3);
    led->setValue(0.f);
    click(20, 20, kRButton);
    EXPECT_EQ(listener.calls, (Calls{"begin", "end"}));
    EXPECT_FALSE(led->isLit());
    EXPECT_EQ(led->getLastClickButtons(), kRButton);
    click(20, 20, kLButton | kShift); // the press passes only the button bits
    EXPECT_EQ(led->getLastClickButtons(), kLButton);
    EXPECT_EQ(listener.calls, (Calls{"begin", "end", "begin", "value", "end"}));
    EXPECT_TRUE(led->isLit());
    EXPECT_EQ(listener.values, std::vector<float>{1.f});
}

TEST_F(LedTest, ModifierBranchesOfHandleClick) {
    CLed* led = group(1, strip("mod.png", 20, 20, 2), 3);
    led->setValue(0.f);
    CPoint p(20, 20);
    // handleClick is called directly, so the calls recorded come from it alone, with no mouse
    // event around it.
    led->handleClick(p, kLButton | kAlt); // only the editor's idle processing
    EXPECT_FALSE(led->isLit());
    EXPECT_EQ(editor.calls, Calls{"idle"});
    EXPECT_TRUE(listener.calls.empty());
    led->setDefaultValue(1.f);
    led->handleClick(p, kLButton | kControl); // back to the default: lit, reported once
    EXPECT_TRUE(led->isLit());
    EXPECT_EQ(listener.values, std::vector<float>{1.f});
    // The LED is already at its default, and an unchanged value must not be reported again.
    led->handleClick(p, kLButton | kControl); // no change: no report
    EXPECT_EQ(listener.values, std::vector<float>{1.f});
}

// The children's states depend on the bitmap: without one a click on the root lights the root but
// does not darken the child that was lit before.
TEST_F(LedTest, AGroupWithoutBitmapLightsTheRootAndLeavesTheChildren) {
    CLed* led = group(3, nullptr);
    led->setValue(2.f / 128.f);
    click(20, 20);
    EXPECT_EQ(litPattern(led), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(listener.values.size(), 1u);
    // A child without a bitmap hands the click to the root, which selects it.
    click(centreX(1), 20);
    EXPECT_EQ(litPattern(led), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(listener.values.back(), 1.f / 128.f);
}

TEST_F(LedTest, ADrawnGroupShowsEachLedsFrameAndIsCleanAfterOneIdle) {
    // Only the root is of the counting type, so `draws` leaves the children's drawings out.
    CountingLed* led = group<CountingLed>(4, strip("d.png", 20, 20, 2));
    led->setValue(2.f / 128.f);
    EXPECT_EQ(frameAt(20, 20), 0);
    EXPECT_EQ(frameShown(static_cast<int>(centreX(1)), 20), 0);
    EXPECT_EQ(frameShown(static_cast<int>(centreX(2)), 20), 1);
    EXPECT_EQ(frameShown(static_cast<int>(centreX(3)), 20), 0);
    // One drawing covers the whole change, and the idle call after it must not ask for another.
    EXPECT_EQ(led->draws, 1);
    EXPECT_FALSE(led->isDirty());
    frame->idle();
    EXPECT_EQ(led->draws, 1);
    led->setValue(0.f);
    EXPECT_EQ(frameAt(20, 20), 1);
    EXPECT_EQ(frameShown(static_cast<int>(centreX(2)), 20), 0);
    EXPECT_EQ(led->draws, 2);
    // Draw type 2 draws the background whole: the strip's top frame.
    CLed* whole =
        add(new CLed(2, CRect(200, 200, 220, 220), nullptr, 1, strip("w.png", 20, 20, 2), 1, 0, 0, false));
    // The LED is lit, yet its frame stays 0, because this draw type does not look at the state.
    whole->setValue(1.f);
    EXPECT_EQ(frameAt(210, 210), 0);
}

TEST_F(LedTest, WholeFrameRedrawMarksTheFrame) {
    CountingLed* led = group<CountingLed>(1, strip("wf.png", 20, 20, 2));
    CLed* other =
        add(new CLed(0, CRect(200, 10, 220, 30), nullptr, 2, strip("o.png", 20, 20, 2), 1, 0, 0, false));
    frame->idle();
    led->wholeFrameRedraw = true;
    // With wholeFrameRedraw the request goes to the frame instead of the LED, so the LED's own
    // flag, read by naming CControl outright, stays false.
    led->setDirty(true);
    EXPECT_FALSE(led->CControl::isDirty());
    const int before = led->draws;
    frame->idle();
    EXPECT_EQ(led->draws, before + 1); // drawn as part of the whole frame
    EXPECT_FALSE(other->isDirty());
}

TEST_F(LedTest, VisibilityAndTransparencyReachTheChildren) {
    CLed* led = group(3, strip("v.png", 20, 20, 2));
    led->setVisible(false);
    led->setTransparency(true);
    for (int64_t i = 0; i < 2; ++i) {
        EXPECT_FALSE(led->getChild(i)->isVisible());
        EXPECT_TRUE(led->getChild(i)->getTransparency());
    }
    // The hidden child leaves its place empty, which shows that the children are hidden as well as
    // the root.
    EXPECT_EQ(frameAt(centreX(1), 20), -1);
    led->setVisible(true);
    EXPECT_EQ(frameAt(static_cast<int>(centreX(1)), 20), 0);
}

TEST_F(LedTest, ChildFlagDecidesWhichCallAddsTheChild) {
    CLed* led = new CLed(0, CRect(10, 10, 30, 30), &listener, 1, nullptr, 3, 0, 5, false);
    // Child 2 loses its flag, so the first of the two adding calls passes over it and the second
    // one takes it.
    led->setChildFlag(2, false);
    CViewContainer* second = new CViewContainer(CRect(0, 0, 100, 100));
    add(second);
    led->addFlaggedChildViews(frame, second);
    add(led);
    // The containers come in the opposite order here, so child 2 lands in `second`, while child 1
    // went into the frame.
    led->addChildViews(second, frame);
    // The flagged child lies beneath the root; a child given two containers lands in the first.
    EXPECT_EQ(frame->getView(1), led->getChild(0));
    EXPECT_EQ(frame->getView(2), led);
    EXPECT_TRUE(second->isChild(led->getChild(1)));
    EXPECT_FALSE(frame->isChild(led->getChild(1)));
}

// --- further modes ----------------------------------------------------------------------------------

TEST_F(LedTest, PerCountGroupSpreadsItsValuesOverTheChildCount) {
    CLed* led = group(4, strip("pc.png", 20, 20, 2));
    // LED n of a group with 3 children now reports (n + 0.01) / 3 instead of n / 128. The small
    // excess keeps the product from falling below n when it is turned back into a number.
    led->setPerCountMode(true);
    click(centreX(1), 20);
    EXPECT_EQ(listener.values, std::vector<float>{1.01f / 3.f});
    click(centreX(3), 20);
    EXPECT_FLOAT_EQ(listener.values.back(), 3.01f / 3.f); // above 1.0, as the mode has it
    EXPECT_GT(listener.values.back(), 1.f);
    struct Case {
        float v;
        std::vector<bool> lit;
    };
    // The value times 3 need not reach the whole number: 0.66 × 3 = 1.98 lights LED 2 and 0.99 × 3
    // = 2.97 lights LED 3. 2 gives 6, which no LED has.
    for (const Case& c : std::vector<Case>{{0.f, {true, false, false, false}},
                                           {1.01f / 3.f, {false, true, false, false}},
                                           {0.66f, {false, false, true, false}},
                                           {0.99f, {false, false, false, true}},
                                           {2.f, {false, false, false, false}}}) {
        led->setValue(c.v);
        EXPECT_EQ(litPattern(led), c.lit) << c.v;
    }
}

TEST_F(LedTest, BitPatternGroupReportsTheSumOfItsLitBits) {
    CLed* led = group(3, strip("bp.png", 20, 20, 2));
    // Three bits give a scale of 2^3 = 8. LED n stands for bit n, and several can be lit at once.
    led->setBitPatternMode(3);
    led->setValue(0.f);
    click(20, 20); // root: bit 0
    EXPECT_EQ(listener.values, std::vector<float>{1.f / 8.f});
    listener.values.clear();
    // The root's bit stays lit from the click before, so the sum is 1 + 4 = 5.
    click(centreX(2), 20); // child 2: bit 2; the root hears it twice (from toggle and notifyClick)
    EXPECT_EQ(listener.values, (std::vector<float>{5.f / 8.f, 5.f / 8.f}));
    // 0.75 × 8 = 6 = 2 + 4: bits 1 and 2 are lit and the root is dark.
    led->setValue(0.75f); // bits 6
    EXPECT_EQ(litPattern(led), (std::vector<bool>{false, true, true}));
    EXPECT_FLOAT_EQ(led->getValue(), 0.75f);
    EXPECT_EQ(led->getChild(0)->getValue(), 1.f);
    led->setValue(1.f / 8.f);
    EXPECT_EQ(litPattern(led), (std::vector<bool>{true, false, false}));
}

TEST_F(LedTest, OneBasedGroupNumbersFromOne) {
    CLed* led = group(3, strip("ob.png", 20, 20, 2));
    // The root becomes number 1 and 0 now means that no LED is lit, a state the normal numbering
    // lacks.
    led->setSelfIndexMode();
    led->setValue(0.f);
    EXPECT_EQ(litPattern(led), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(led->getValue(), 0.f);
    click(centreX(1), 20);
    EXPECT_EQ(listener.values.back(), 2.f / 127.99f);
    EXPECT_EQ(litPattern(led), (std::vector<bool>{false, true, false}));
    // A click on the lit LED switches it off and reports 0; in the normal mode it would stay lit.
    click(centreX(1), 20);
    EXPECT_EQ(listener.values.back(), 0.f);
    EXPECT_EQ(litPattern(led), (std::vector<bool>{false, false, false}));
    click(20, 20);
    EXPECT_EQ(listener.values.back(), 1.f / 127.99f);
    EXPECT_EQ(litPattern(led), (std::vector<bool>{true, false, false}));
    click(centreX(2), 20);
    EXPECT_EQ(listener.values.back(), 3.f / 127.99f);
    EXPECT_EQ(litPattern(led), (std::vector<bool>{false, false, true}));
    // After setValue, getValue gives the number of the LED that setValue lit.
    struct Case {
        float v;
        std::vector<bool> lit;
        float reported;
    };
    // Values come in as n / 128 but are read back as n / 127.99. A number without an LED, such as
    // 0.5 × 128 = 64, darkens the group and reads back as 0.
    for (const Case& c : std::vector<Case>{{1.f / 128.f, {true, false, false}, 1.f / 127.99f},
                                           {2.f / 128.f, {false, true, false}, 2.f / 127.99f},
                                           {3.f / 128.f, {false, false, true}, 3.f / 127.99f},
                                           {0.f, {false, false, false}, 0.f},
                                           {0.5f, {false, false, false}, 0.f}}) {
        led->setValue(c.v);
        EXPECT_EQ(litPattern(led), c.lit) << c.v;
        EXPECT_FLOAT_EQ(led->getValue(), c.reported) << c.v;
    }
}

TEST_F(LedTest, ClickLockedLedsIgnoreClicks) {
    struct Case {
        int64_t index;
        std::vector<bool> locked;
    };
    // 0 locks the root, -1 the whole group, and n child n. Index 3 lies beyond the two children
    // and locks nothing.
    const std::vector<Case> cases = {{0, {true, false, false}},
                                     {-1, {true, true, true}},
                                     {2, {false, false, true}},
                                     {3, {false, false, false}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        CLed* led = group(3, strip("cl.png", 20, 20, 2));
        led->setValue(2.f / 128.f);
        led->setClickLocked(true, c.index);
        for (int n = 0; n < 3; ++n) {
            listener.values.clear();
            click(centreX(n), 20);
            EXPECT_EQ(listener.values.empty(), c.locked[static_cast<size_t>(n)]) << "LED " << n;
        }
        frame->removeAll();
    }
}

// The image is as large as the frame and is read at the LED's own place, so column x of the view
// shows column x of the image.
TEST_F(LedTest, LitSliceShowsTheFullSizeImageUnderTheNarrowedRectangle) {
    // A full-size image whose colour tells the column: red left of x 15, green from 15 to 24, blue after.
    res.writePng("full.png", 400, 300, [](int x, int) {
        return x < 15   ? widgettest::kFrameColours[0]
               : x < 25 ? widgettest::kFrameColours[1]
                        : widgettest::kFrameColours[2];
    });
    CBitmap* full = new CBitmap("full.png");
    bitmaps.push_back(full);
    CLed* led = group(1, strip("sl.png", 20, 20, 2));
    led->setSliceBitmaps(full, nullptr);
    // The insets narrow the LED's x 10 to 30 to the range from 13 up to, but not including, 26.
    led->setSliceInsets(3, 4);
    led->setValue(1.f);
    EXPECT_EQ(frameAt(12, 20), -1); // inside the left inset: nothing drawn
    EXPECT_EQ(frameShown(13, 20), 0);
    EXPECT_EQ(frameShown(15, 20), 1);
    EXPECT_EQ(frameShown(25, 20), 2);
    EXPECT_EQ(frameShown(25, 29), 2);
    EXPECT_EQ(frameShown(26, 20), -1); // inside the right inset
    led->setSliceBitmaps(full, full);
    // The insets apply to the lit slice only, so the dark one is visible again at x 10 and x 29.
    led->setValue(0.f); // dark with a dark slice: the whole rectangle from the image
    EXPECT_EQ(frameAt(10, 20), 0);
    EXPECT_EQ(frameShown(29, 20), 2);
}

TEST_F(LedTest, DrawFourFramesTakesTheRowOfTheDrawType) {
    class FourFrameLed : public CLed {
    public:
        using CLed::CLed;
        // Calls the four-frame drawing directly in place of the usual draw.
        void draw(CDrawContext* context) override { drawFourFrames(context); }
    };
    struct Case {
        int64_t drawType;
        bool momentary;
        float v;
        int frame;
    };
    const std::vector<Case> cases = {
        {0, false, 0.f, 0}, {0, false, 1.f, 1}, {1, false, 0.f, 2}, {1, false, 1.f, 0}, {1, true, 1.f, 0}};
    for (const Case& c : cases) {
        auto* led = add(new FourFrameLed(c.drawType, CRect(10, 10, 30, 40), nullptr, 1,
                                         strip("ff.png", 20, 10, 4), 1, 0, 0, false));
        if (c.momentary) led->setMomentaryGroup(false);
        // The view is 30 high. Cut to 10 it ends at y 20, so y 15 shows a frame and y 25 is empty.
        led->setDrawHeight(10);
        led->setValue(c.v);
        EXPECT_EQ(frameAt(20, 15), c.frame) << c.drawType << " " << c.v;
        EXPECT_EQ(frameShown(20, 25), -1); // the draw height cut the view to 10 pixels
        EXPECT_FALSE(led->isDirty());
        frame->removeAll();
    }
}

// Hiding reaches the child too. A hidden LED still counts as drawn, since a flag left dirty would
// ask for a redraw at every idle call.
TEST_F(LedTest, HiddenLedsDrawNothing) {
    CountingLed* led = group<CountingLed>(2, strip("h.png", 20, 20, 2));
    led->setShown(false);
    EXPECT_EQ(frameAt(20, 20), -1);
    EXPECT_EQ(frameShown(static_cast<int>(centreX(1)), 20), -1);
    EXPECT_FALSE(led->isDirty());
    led->setHidden(false);
    // setHidden(false) undoes setShown(false). No value was set here, so this also shows that a
    // new group starts with its root lit.
    EXPECT_EQ(frameAt(20, 20), 1);
    EXPECT_EQ(frameShown(static_cast<int>(centreX(1)), 20), 0);
}

TEST_F(LedTest, SmallSetters) {
    CLed* led = group(4, strip("ss.png", 20, 20, 2));
    led->setValue(2.f / 128.f);
    EXPECT_EQ(led->getIndexFromValue(), 0); // trunc(3 × 2/128)
    led->setPerCountMode(true);
    // 2.01 instead of 2 keeps the cut in getIndexFromValue from giving 1 should the float product
    // fall just short of 2.
    led->setValue(2.01f / 3.f);
    EXPECT_EQ(led->getIndexFromValue(), 2);
    // Reports the given number to the listener and then leaves the LED's own value as it was.
    led->sendValue(0.25f);
    EXPECT_EQ(listener.values, std::vector<float>{0.25f});
    EXPECT_FLOAT_EQ(led->getValue(), 2.01f / 3.f);
    EXPECT_TRUE(led->isInMouseableArea(CPoint(30, 30)));
    EXPECT_TRUE(led->isInMouseableArea(CPoint(10, 10)));
    EXPECT_FALSE(led->isInMouseableArea(CPoint(30.5, 30)));
    frame->idle();
    // Marks the children along with the root, which setDirty on the root alone is not shown to do.
    led->setDirtyAll();
    EXPECT_TRUE(led->isDirty());
    EXPECT_TRUE(led->getChild(2)->isDirty());
    EXPECT_FALSE(led->onWheel(CPoint(20, 20), 1.f, 0));
}

} // namespace
