/*
 * Checks a drum button as a hit area, as a source of requests and as a receiver of commands. A
 * press goes through the frame to the button, whose bit mask decides whether it takes the press or
 * leaves it to the view beneath. An accepted press sends the listener a request value but changes
 * neither the on nor the marked state; those change through setValue, which treats certain exact
 * values as commands, or through setOn.
 */
#include "widget_fixture.h"

#include "widgets/cbitmatrix.h"
#include "widgets/cdrumbutton.h"

using namespace VSTGUI;

namespace {

// A view beneath the drum button that records the presses it gets.
class PressRecorder : public CView {
public:
    using CView::CView;
    CMouseEventResult onMouseDown(CPoint&, const CButtonState&) override {
        ++presses;
        return kMouseEventHandled;
    }
    int presses = 0;
};

// The mask file of a 20 × 20 button whose left half hits.
std::vector<unsigned char> leftHalfMask() {
    CBitMatrix m(20, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 10; ++x) m.set(x, y, true);
    int64_t bits = 0, bytes = 0;
    unsigned char* data = nullptr;
    m.getInfo(bits, bytes, data);
    // Two bytes for each side, high byte first, stand ahead of the mask bits: 0, 20 is 20.
    std::vector<unsigned char> file = {0, 20, 0, 20};
    file.insert(file.end(), data, data + bytes);
    return file;
}

class DrumButtonTest : public widgettest::WidgetTest {};

TEST_F(DrumButtonTest, APressOnAClearMaskBitReachesTheViewBeneath) {
    auto* beneath = add(new PressRecorder(CRect(0, 0, 100, 100)));
    const std::vector<unsigned char> mask = leftHalfMask();
    auto* drum = add(new CDrumButton(CRect(10, 10, 30, 30), &listener, 5, strip("d.png", 20, 20, 3),
                                     mask.data(), static_cast<int64_t>(mask.size())));
    ASSERT_NE(drum->getMask(), nullptr);
    // The mask is read relative to the button's corner at x 10: x 25 is column 15, which is clear,
    // and x 15 further down is column 5, which is set.
    click(25, 20); // right half: clear bits
    EXPECT_EQ(beneath->presses, 1);
    EXPECT_FALSE(drum->getLastHit());
    EXPECT_TRUE(listener.values.empty());
    click(15, 20); // left half
    EXPECT_EQ(beneath->presses, 1);
    EXPECT_TRUE(drum->getLastHit());
    EXPECT_EQ(listener.values, std::vector<float>{0.125f});
    // A mask that does not fit its length hits nothing.
    std::vector<unsigned char> broken = mask;
    // One byte short, the mask no longer matches the size in its header. The button is still built
    // but flags the error, and column 5, which hits with the whole mask, now lets the press
    // through.
    broken.pop_back();
    auto* blind = add(new CDrumButton(CRect(50, 10, 70, 30), &listener, 6, strip("b.png", 20, 20, 3),
                                      broken.data(), static_cast<int64_t>(broken.size())));
    EXPECT_TRUE(blind->getMask()->hasError());
    click(55, 20);
    EXPECT_EQ(beneath->presses, 2);
}

TEST_F(DrumButtonTest, ClicksReportARequestAndLeaveTheButtonAsItIs) {
    auto* drum =
        add(new CDrumButton(CRect(10, 10, 30, 30), &listener, 5, strip("r.png", 20, 20, 3), nullptr, 0));
    struct Case {
        int32_t buttons;
        float request;
    };
    // The right button, or Alt with the left, asks for 0.75; the middle button and Shift give the
    // plain request 0.125.
    for (const Case& c : std::vector<Case>{{kLButton, 0.125f},
                                           {kRButton, 0.75f},
                                           {kLButton | kAlt, 0.75f},
                                           {kMButton, 0.125f},
                                           {kLButton | kShift, 0.125f}}) {
        listener.values.clear();
        click(20, 20, c.buttons);
        EXPECT_EQ(listener.values, std::vector<float>{c.request}) << c.buttons;
        // The request stays readable as the value, although the on and marked states have not
        // moved.
        EXPECT_EQ(drum->getValue(), c.request);
        EXPECT_FALSE(drum->isOn());
        EXPECT_FALSE(drum->isMarked());
    }
    // Without a mask the view's edges hit as well.
    EXPECT_TRUE(drum->hitTest(CPoint(30, 30)));
    EXPECT_FALSE(drum->hitTest(CPoint(30.5, 20)));
}

TEST_F(DrumButtonTest, SetValueIsACommandChannel) {
    struct Step {
        float v;
        bool on, marked;
        int frame3; // frame shown with a three-frame strip (-1: nothing)
        int frame2; // with a two-frame strip
    };
    // The steps build on each other: 0.5 marks, so the 0.25 after it finds a marked button and
    // gives both states; 0.625 then takes the mark away and leaves the button on. 0.375 switches
    // off. With neither state set nothing is drawn.
    const std::vector<Step> steps = {
        {0.3f, false, false, -1, -1},    // not a command
        {0.5f, false, true, 1, 1},       // marked
        {0.25f, true, true, 2, 0},       // on and marked: frame 2, or frame 1 with frame 0 over it
        {0.625f, true, false, 0, 0},     // unmarked
        {0.2500001f, true, false, 0, 0}, // exact comparison only
        {0.375f, false, false, -1, -1},  // off
    };
    auto* three =
        add(new CDrumButton(CRect(10, 10, 30, 30), &listener, 5, strip("three.png", 20, 20, 3), nullptr, 0));
    auto* two =
        add(new CDrumButton(CRect(50, 10, 70, 30), &listener, 6, strip("two.png", 20, 20, 2), nullptr, 0));
    EXPECT_EQ(three->getFrameCount(), 3);
    EXPECT_EQ(frameAt(20, 20), -1);
    for (const Step& s : steps) {
        // Both buttons get the same command, so the two strips can be compared in the same state.
        three->setValue(s.v);
        two->setValue(s.v);
        EXPECT_EQ(three->isOn(), s.on) << s.v;
        EXPECT_EQ(three->isMarked(), s.marked) << s.v;
        EXPECT_EQ(frameAt(20, 20), s.frame3) << s.v;
        EXPECT_EQ(frameShown(60, 20), s.frame2) << s.v;
        EXPECT_FALSE(three->isDirty());
    }
    EXPECT_EQ(three->getValue(), 0.f); // commands are not stored
    three->setOn(true);
    EXPECT_EQ(frameAt(20, 20), 0);
    three->setText("pad");
    EXPECT_STREQ(three->getText(), "pad");
    three->setText(nullptr);
    EXPECT_EQ(three->getText(), nullptr);
}

} // namespace
