#include "widget_fixture.h"

#include "widgets/cradio2.h"
#include "widgets/cupdown.h"

using namespace VSTGUI;
using widgettest::Calls;

namespace {

class RadioTest : public widgettest::WidgetTest {};

TEST_F(RadioTest, SelectDeselectAndRootClick) {
    // Four LEDs 20 × 20 from (10, 10), 5 apart: LED n is centred at x 20 + 25 n.
    auto* radio = new CRadio2(0, CRect(10, 10, 30, 30), &listener, 8, strip("r.png", 20, 20, 2), 4, 0, 5);
    radio->addFlaggedChildViews(frame, nullptr);
    add(radio);
    ASSERT_EQ(radio->getNumChildren(), 3);
    for (int64_t i = 0; i < 3; ++i) {
        EXPECT_NE(dynamic_cast<CRadio2*>(radio->getChild(i)), nullptr);
        EXPECT_EQ(radio->getChild(i)->getTag(), -1);
    }
    EXPECT_EQ(radio->getChild(2)->getViewSize(), CRect(85, 10, 105, 30));
    radio->setValue(0.f);
    auto lit = [&] {
        std::vector<bool> l{radio->isLit()};
        for (int64_t i = 0; i < 3; ++i) l.push_back(radio->getChild(i)->isLit());
        return l;
    };
    struct Step {
        int led;
        float reported;
        std::vector<bool> lit;
    };
    const std::vector<Step> steps = {
        {2, 2.f, {false, false, true, false}},  // select child 2: its plain number
        {2, 0.f, {false, false, false, false}}, // again: deselected
        {3, 3.f, {false, false, false, true}},
        {1, 1.f, {false, true, false, false}}, // another child: the old one goes dark
        {0, 0.f, {true, false, false, false}}, // the root inverts its own lamp
        {0, 0.f, {false, false, false, false}},
    };
    for (const Step& s : steps) {
        listener.values.clear();
        click(20 + 25 * s.led, 20);
        EXPECT_EQ(listener.values, std::vector<float>{s.reported}) << "LED " << s.led;
        EXPECT_EQ(lit(), s.lit) << "LED " << s.led;
    }
    // A child's bracket goes to the frame under tag -1.
    editor.calls.clear();
    click(45, 20);
    EXPECT_EQ(editor.calls, (Calls{"begin -1", "end -1"}));
}

TEST_F(RadioTest, HandleRadioClickTogglesAChildFirst) {
    auto* radio = new CRadio2(0, CRect(10, 10, 30, 30), &listener, 8, strip("h.png", 20, 20, 2), 3, 0, 5);
    radio->addFlaggedChildViews(frame, nullptr);
    add(radio);
    CPoint p(45, 20);
    // Toggled twice (here and in the click itself): the child ends dark and the root reports 0.
    static_cast<CRadio2*>(radio->getChild(0))->handleRadioClick(p, kLButton);
    EXPECT_FALSE(radio->getChild(0)->isLit());
    EXPECT_EQ(listener.values, std::vector<float>{0.f});
}

TEST_F(RadioTest, UpDownStepsWithinItsZones) {
    struct Case {
        bool horizontal;
        double x, y;
        int32_t buttons;
        float start;
        bool reported;
        float after;
    };
    // View (0, 0) to (40, 40), 4 steps of 0.125, zone 10: the dead zone runs from 15 to 25.
    const std::vector<Case> cases = {
        {false, 20, 5, kLButton, 0.5f, true, 0.625f},    // above the zone: up
        {false, 20, 35, kLButton, 0.5f, true, 0.375f},   // below: down
        {false, 20, 15, kLButton, 0.5f, true, 0.5f},     // on the top edge: reported unchanged
        {false, 20, 25, kLButton, 0.5f, true, 0.5f},     // on the bottom edge
        {false, 20, 14.9, kLButton, 0.5f, true, 0.625f}, // truncated to 14: above
        {false, 20, 20, kLButton, 0.5f, false, 0.5f},    // inside: nothing
        {false, 20, 25.7, kLButton, 0.5f, true, 0.5f},   // truncated to 25: the edge
        {false, 20, 5, kLButton, 1.f, true, 1.f},        // clamped at 1.0
        {false, 20, 35, kLButton, 0.f, true, 0.f},       // clamped at 0.0
        {false, 20, 5, kRButton, 0.5f, false, 0.5f},     // only the left button steps
        {true, 5, 20, kLButton, 0.5f, true, 0.375f},     // horizontal: left lowers
        {true, 35, 20, kLButton, 0.5f, true, 0.625f},    // right raises
        {true, 15, 20, kLButton, 0.5f, true, 0.5f},      {true, 20, 20, kLButton, 0.5f, false, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.horizontal ? "horizontal " : "vertical ") << c.x << "," << c.y);
        auto* step = add(new CUpDown(CRect(0, 0, 40, 40), &listener, 3, 4, 10, c.horizontal));
        EXPECT_EQ(step->getValue(), 0.5f);
        step->setValue(c.start);
        EXPECT_EQ(press(c.x, c.y, c.buttons), kMouseDownEventHandledButDontNeedMovedOrUpEvents);
        EXPECT_EQ(step->getValue(), c.after);
        if (c.reported) {
            EXPECT_EQ(listener.values, std::vector<float>{c.after});
            EXPECT_EQ(listener.calls, (Calls{"begin", "value", "end"}));
            EXPECT_EQ(editor.calls, (Calls{"begin 3", "end 3"})); // the idle request stays in the frame
        } else {
            EXPECT_TRUE(listener.calls.empty());
            EXPECT_TRUE(editor.calls.empty());
        }
        frame->removeAll();
        listener.calls.clear();
        listener.values.clear();
        editor.calls.clear();
    }
}

TEST_F(RadioTest, UpDownReachesTheTopAndStaysThere) {
    auto* step = add(new CUpDown(CRect(0, 0, 40, 40), &listener, 3, 4, 10, false));
    for (int i = 0; i < 5; ++i) press(20, 5);
    EXPECT_EQ(listener.values, (std::vector<float>{0.625f, 0.75f, 0.875f, 1.f, 1.f}));
    step->setValue(7.f); // stored as given
    EXPECT_EQ(step->getValue(), 7.f);
}

TEST_F(RadioTest, UpDownWithoutStepsOrListener) {
    // No steps count as one (step 0.5); without a listener the click still brackets its edit.
    auto* step = add(new CUpDown(CRect(0, 0, 40, 40), nullptr, 3, 0, 10, false));
    EXPECT_EQ(step->getStep(), 0.5f);
    press(20, 5);
    EXPECT_EQ(step->getValue(), 1.f);
    EXPECT_EQ(editor.calls, (Calls{"begin 3", "end 3"}));
}

} // namespace
