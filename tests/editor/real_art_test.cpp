// The editor with the bundle's real artwork (the built bundle, BONGROVE_BUNDLE).

#include "editor_fixture.h"

#include "platform/gui/cbitmap.h"
#include "platform/os/bundle_location.h"
#include "widgets/cbitarray.h"
#include "widgets/cbitmatrix.h"
#include "widgets/cdrumbutton.h"
#include "widgets/cviewcontainer1.h"

#include <cmath>
#include <cstdlib>
#include <memory>

using namespace editortest;
using namespace VSTGUI;

namespace {

// Opens a complete editor on the real bundle for each test. The resource folder and the path hook
// are global, so they are set before the editor opens and put back afterwards.
class RealArt : public ::testing::Test {
protected:
    void SetUp() override {
        const char* bundle = std::getenv("BONGROVE_BUNDLE");
        // The skip leaves SetUp at once and the test body does not run. TearDown still does, and
        // it copes with p being null.
        if (!bundle) GTEST_SKIP() << "BONGROVE_BUNDLE is not set";
        setBundleResourceFolder(resourceFolderOf(bundle));
        // Bitmaps are looked up by name through this hook; a name that cannot be resolved gives an
        // empty path.
        CBitmap::setResourcePathHook([](const char* name) {
            std::string path;
            return resourcePath(getBundleResourceFolder(), name, path) ? path : std::string();
        });
        p = std::make_unique<PlugWithEditor>();
        p->gui->setScaleFactor(1.f);
        ASSERT_TRUE(p->gui->open(nullptr));
        // A shortcut into p, valid only until p is reset.
        gui = p->gui;
    }
    void TearDown() override {
        // The editor goes first, while the hook and the folder it was opened with are still in
        // place.
        p.reset();
        CBitmap::setResourcePathHook(nullptr);
        setBundleResourceFolder("");
    }
    // The control's rectangle in frame coordinates.
    CRect placed(int64_t row) {
        // The row must have a control, so callers check that first. The view size is relative to
        // the parent view, and localToFrame converts each corner in place; without it, controls in
        // different containers could not be compared.
        CControl* c = gui->getControl(row);
        CRect r = c->getViewSize();
        CPoint tl(r.left, r.top), br(r.right, r.bottom);
        c->localToFrame(tl);
        c->localToFrame(br);
        return CRect(tl.x, tl.y, br.x, br.y);
    }
    std::unique_ptr<PlugWithEditor> p;
    CGui* gui = nullptr;
};

// The comparisons are strict, so rectangles that only share an edge do not overlap: 0 to 10 and 10
// to 20 are neighbours.
bool overlap(const CRect& a, const CRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

} // namespace

TEST_F(RealArt, EveryRowThatNamesABitmapGetsItsControlInsideTheEditor) {
    const CRect editor(0, 0, gui->getBackWidth(), gui->getBackHeight());
    for (int64_t row = 0; row < kNumControlRows; ++row) {
        const ControlRow& r = CGui::controlTable[row];
        // A negative index means that the row names no bitmap, so nothing is demanded of it here.
        if (r.bitmap < 0) continue;
        ASSERT_NE(gui->getControl(row), nullptr) << "row " << row;
        const CRect at = placed(row);
        EXPECT_GE(at.left, editor.left) << row;
        EXPECT_GE(at.top, editor.top) << row;
        EXPECT_LE(at.right, editor.right) << row;
        EXPECT_LE(at.bottom, editor.bottom) << row;
    }
}

TEST_F(RealArt, RowsShownTogetherDoNotOverlap) {
    const std::pair<int64_t, int64_t> pairs[] = {
        {43, 10}, {43, 14},                     // the mask with a drop area and the replay switch
        {18, 16}, {20, 16},                     // the meters with the threshold fader
        {39, 35}, {39, 36}, {39, 37}, {39, 38}, // the position LEDs with their captions
        {10, 14}, {11, 14}, {12, 15}, {13, 15}, // drop areas with the replay switches
        {10, 11}, {11, 12}, {12, 13},           // the drop areas side by side
    };
    for (const auto& [a, b] : pairs) {
        // Stops before placed() would use a null control.
        ASSERT_NE(gui->getControl(a), nullptr) << a;
        ASSERT_NE(gui->getControl(b), nullptr) << b;
        EXPECT_FALSE(overlap(placed(a), placed(b))) << "rows " << a << " and " << b;
    }
}

TEST_F(RealArt, NeighbouringKnobBodiesDoNotOverlap) {
    // The knob's body is its inner square: A in from each side, B down from the top.
    const int64_t knobs[] = {21, 22, 23, 24, 25, 28, 29, 30, 31};
    std::vector<CRect> bodies;
    for (int64_t row : knobs) {
        ASSERT_NE(gui->getControl(row), nullptr) << row;
        const ControlRow& r = CGui::controlTable[row];
        CRect v = placed(row);
        // A view 60 wide with a = 10 has a body of side 40. The same side serves as the height, so
        // any part of the view below the body is ignored.
        const double side = v.getWidth() - 2 * r.a;
        bodies.push_back(CRect(v.left + r.a, v.top + r.b, v.left + r.a + side, v.top + r.b + side));
    }
    // Starting j at i + 1 compares each pair once and no knob with itself.
    for (size_t i = 0; i < bodies.size(); ++i)
        for (size_t j = i + 1; j < bodies.size(); ++j)
            EXPECT_FALSE(overlap(bodies[i], bodies[j])) << "rows " << knobs[i] << " and " << knobs[j];
}

TEST_F(RealArt, ADrumButtonTakesTheBundlesDiscAsItsHitMask) {
    // Frames 0 count as two; resource 0 is "BELL_states.bin", a 40-pixel disc.
    gui->createControl(0, {"", kKindDrumButton, kBmpKnob, -1, 0, 700, 100, 0, -1, -1, -1, kResourceBell});
    auto* drum = dynamic_cast<CDrumButton*>(gui->getControl(0));
    ASSERT_NE(drum, nullptr);
    ASSERT_NE(drum->getMask(), nullptr);
    EXPECT_FALSE(drum->getMask()->hasError());
    const CRect r = drum->getViewSize();
    // One of two frames, rounded down to whole pixels: a bitmap 81 high would give a button 40
    // high.
    EXPECT_EQ(r.getHeight(), std::floor(std::trunc(gui->getBitmapByIndex(kBmpKnob)->getHeight()) / 2));
    // The button has to be at least as large as the disc, or the points chosen below could lie
    // outside the view and prove nothing about the mask.
    ASSERT_GE(r.getWidth(), 40);
    ASSERT_GE(r.getHeight(), 40);
    CViewContainer* page = gui->getPage(0);
    // The button must be in the page before the frame can pass mouse events to it.
    page->addView(drum);
    CFrame* frame = gui->getFrame();
    // The first point is the disc's centre. The second is inside the button's rectangle but about
    // 27 pixels from that centre, beyond the radius of 20, so only the mask can reject it.
    const CPoint inside(r.left + 20, r.top + 20);
    const CPoint corner(r.left + 1, r.top + 1);
    EXPECT_TRUE(drum->hitTest(inside));
    EXPECT_FALSE(drum->hitTest(corner));
    CPoint at = inside;
    frame->platformOnMouseDown(at, kLButton);
    // The same answer must hold for a real press: the page remembers the button as the view that
    // took the mouse.
    EXPECT_EQ(page->getMouseDownView(), drum);
    // Ends the first press, so that the button is not still held when the corner is tried.
    frame->platformOnMouseUp(at, kLButton);
    at = corner;
    frame->platformOnMouseDown(at, kLButton);
    EXPECT_NE(page->getMouseDownView(), drum);
    frame->platformOnMouseUp(at, kLButton);
}
