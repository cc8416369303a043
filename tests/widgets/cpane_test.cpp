/*
 * Checks three small controls: CPane, which shows a picture and reports presses or drags out of
 * it, CDotWalk, which moves on a step with each drawing, and CInvisibleButton, which draws
 * nothing. Pointer calls drive the panes, and the values collected by the listener are counted to
 * see when a report is made. Pictures are recognised by the index of their colour, with -1 where
 * none of them shows. The animation and the dirty state are followed through calls to the frame's
 * idle.
 */
#include "widget_fixture.h"

#include "widgets/cdotwalk.h"
#include "widgets/cinvisiblebutton.h"
#include "widgets/cpane.h"

using namespace VSTGUI;

namespace {

class PaneTest : public widgettest::WidgetTest {
protected:
    // A drop area: a two-state drag-out pane at (10, 10) to (50, 30).
    CPane* dropArea() {
        // Two frames of 20 make a bitmap 40 high, twice the pane's height, which is what makes the
        // pane two-state.
        auto* pane = new CPane(CRect(10, 10, 50, 30), strip("drop.png", 40, 20, 2));
        pane->dragOut = true;
        pane->setTag(22);
        pane->setListener(&listener);
        pane->setMouseEnabled(true);
        pane->setTransparency(true);
        return add(pane);
    }
};

TEST_F(PaneTest, TwoStateOnlyAtExactlyTwiceTheHeight) {
    struct Case {
        int bitmapHeight;
        bool twoState;
    };
    // The pane is 20 high, so 40 is the one height that fits; a pixel more or less, or a single
    // picture of 20, leaves it with one state.
    for (const Case& c : std::vector<Case>{{40, true}, {39, false}, {41, false}, {20, false}}) {
        res.writePng("h" + std::to_string(c.bitmapHeight) + ".png", 40, c.bitmapHeight,
                     [](int, int) { return widgettest::kFrameColours[0]; });
        CBitmap* b = new CBitmap(("h" + std::to_string(c.bitmapHeight) + ".png").c_str());
        bitmaps.push_back(b);
        CPane pane(CRect(10, 10, 50, 30), b);
        EXPECT_EQ(pane.isTwoState(), c.twoState) << c.bitmapHeight;
    }
    // A pane without a bitmap must cope with having no height to compare.
    CPane none(CRect(10, 10, 50, 30), nullptr);
    EXPECT_FALSE(none.isTwoState());
}

// The report comes when the pointer leaves during a press, not on the press itself, and at most
// once per press. Going back in and out again before the release adds nothing.
TEST_F(PaneTest, ADragOutPaneReportsOnceWhenThePointerLeaves) {
    dropArea();
    EXPECT_EQ(frameAt(20, 20), 0);
    move(20, 20, 0);
    EXPECT_EQ(frameAt(20, 20), 1); // hovered: the lower half
    press(20, 20);
    EXPECT_TRUE(listener.values.empty());
    // Still inside, a tenth of a pixel short of the right and bottom edges.
    move(49.9, 29.9);
    EXPECT_TRUE(listener.values.empty());
    move(50, 20); // x == right is outside
    EXPECT_EQ(listener.values.size(), 1u);
    move(30, 20);
    move(5, 20);
    move(30, 30); // y == bottom is outside as well
    release(30, 40);
    EXPECT_EQ(listener.values.size(), 1u);
    press(20, 20); // the next press may report again
    // Here y equals the bottom, so this is an exit and makes the second report.
    move(20, 30);
    EXPECT_EQ(listener.values.size(), 2u);
    release(20, 30);
    move(100, 100, 0);
    EXPECT_EQ(frameAt(20, 20), 0);
}

// Without dragOut the report comes with the press: two clicks and one press make 3, and the moves
// in between or out of the pane add none.
TEST_F(PaneTest, APlainPaneReportsEveryPress) {
    auto* pane = add(new CPane(CRect(10, 10, 50, 30), strip("plain.png", 40, 20, 2)));
    pane->setListener(&listener);
    click(20, 20);
    click(20, 20);
    move(20, 20);
    press(20, 20);
    move(80, 80);
    EXPECT_EQ(listener.values.size(), 3u);
}

TEST_F(PaneTest, OwnSliceShowsTheImageUnderThePane) {
    // The image changes colour at x 30. A pane from x 10 that shows the part lying under it has
    // the border at 30 as well; drawn from the image's own left edge, the border would appear at
    // 40.
    res.writePng("full.png", 400, 300, [](int x, int) {
        return x < 30 ? widgettest::kFrameColours[3] : widgettest::kFrameColours[4];
    });
    CBitmap* full = new CBitmap("full.png");
    bitmaps.push_back(full);
    auto* pane = add(new CPane(CRect(10, 10, 50, 30), full));
    pane->ownSlice = true;
    // Setting the field does not ask for a redraw, so the pane is marked dirty by hand.
    pane->setDirty(true);
    EXPECT_EQ(frameAt(29, 20), 3);
    EXPECT_EQ(frameShown(30, 20), 4);
    EXPECT_EQ(frameShown(10, 10), 3);
    EXPECT_EQ(frameShown(50, 20), -1);
}

// A copy must behave like its source, so the two public flags, the two-state result and the tag
// are all compared.
TEST_F(PaneTest, CopiesKeepTheFlags) {
    CPane* pane = dropArea();
    pane->ownSlice = true;
    EXPECT_TRUE(pane->isTypeOf("CPane"));
    EXPECT_TRUE(pane->isTypeOf("CControl"));
    auto* copy = dynamic_cast<CPane*>(pane->newCopy());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->dragOut);
    EXPECT_TRUE(copy->ownSlice);
    EXPECT_TRUE(copy->isTwoState());
    EXPECT_EQ(copy->getTag(), 22);
    copy->forget();
}

// The listener takes the pane out of the frame while the pane is still in the middle of its mouse
// handling, so the pane must outlive its own report.
TEST_F(PaneTest, AListenerThatRemovesAndReleasesThePaneInsideTheReport) {
    CPane* pane = dropArea();
    const int32_t before = pane->getNbReference();
    listener.onValue = [&](CControl* c) { frame->removeView(c, true); };
    press(20, 20);
    move(60, 20);
    EXPECT_EQ(listener.values.size(), 1u);
    EXPECT_FALSE(frame->isChild(pane));
    // The pane lives on with the references the listener gave up (a deliberate leak).
    EXPECT_EQ(pane->getNbReference(), before);
    // The rest of the gesture must not reach the removed pane as a second report.
    release(60, 20);
    move(70, 20);
    EXPECT_EQ(listener.values.size(), 1u);
    pane->forget();
}

// The position grows by 5 with each drawing up to 130, the width of the view, and then starts
// again. The values 0 to 130 are 27 drawings and the return to 0 is the 28th, after which the
// position is 5.
TEST_F(PaneTest, DotWalkMovesOnAtEveryRedraw) {
    auto* dots = add(new CDotWalk(CRect(10, 10, 140, 30), CColor(255, 0, 0, 255)));
    EXPECT_TRUE(dots->isTypeOf("CDotWalk"));
    std::vector<int64_t> drawnAt;
    for (int i = 0; i < 28; ++i) {
        drawnAt.push_back(dots->getPosition());
        frame->idle();
        EXPECT_TRUE(dots->isDirty()); // drawn again at the next idle, not in a loop
    }
    std::vector<int64_t> expected;
    for (int64_t p = 0; p <= 130; p += 5) expected.push_back(p);
    expected.push_back(0);
    EXPECT_EQ(drawnAt, expected);
    EXPECT_EQ(dots->getPosition(), 5);
    // The line of the last drawing (at 0) is red, the box faint white over the background.
    EXPECT_EQ(shown(11, 20), guitest::toPixel(CColor(255, 0, 0, 255)));
    EXPECT_FALSE(shown(60, 20) == guitest::toPixel(widgettest::kFrameBackground));
    auto* copy = dynamic_cast<CDotWalk*>(dots->newCopy());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getPosition(), 5);
    copy->forget();
    // A hidden view is not drawn, so two more idles leave the position at 5.
    dots->setVisible(false);
    frame->idle();
    frame->idle();
    EXPECT_EQ(dots->getPosition(), 5);
}

class TestInvisibleButton : public CInvisibleButton {
public:
    using CInvisibleButton::CInvisibleButton;
    CBaseObject* newCopy() const override { return nullptr; }
    // Writes the value without going through setValue, so that it differs from the value last
    // drawn.
    void writeValue(float v) { value = v; }
};

// Though nothing is painted, a drawing pass must still take over the new value as the old one;
// otherwise the control would stay dirty and be visited again at each idle.
TEST_F(PaneTest, InvisibleButtonDrawsNothingAndIsCleanAfterwards) {
    auto* b = add(new TestInvisibleButton(CRect(10, 10, 30, 30), &listener, 1));
    b->writeValue(0.7f);
    EXPECT_TRUE(b->isDirty());
    EXPECT_EQ(frameAt(20, 20), -1);
    EXPECT_FALSE(b->isDirty());
    EXPECT_EQ(b->getOldValue(), 0.7f);
    EXPECT_TRUE(b->isTypeOf("CInvisibleButton"));
}

} // namespace
