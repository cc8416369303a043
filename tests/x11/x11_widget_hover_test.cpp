// Hover looks of the widget knobs in a real window: XTest rests the pointer on a knob, then takes it
// out of the window.
#include <gtest/gtest.h>

#include "x11_widget_window.h"

#include "widgets/canimknobzem.h"
#include "widgets/csimpleknob.h"

#include <cstdint>

using namespace VSTGUI;
using namespace x11test;

namespace {

constexpr int kParentX = 120;
constexpr int kParentY = 110;
constexpr int kWidth = 240;
constexpr int kHeight = 160;

// The three strips live as long as the editor, while the frame and the knobs live from open() to
// close(). The constructor makes the strips because each open() hands them to new knobs; the
// destructor gives back the references that makeStrip() returned.
class KnobEditor : public AEffGUIEditor {
public:
    explicit KnobEditor(TestEffect* effect) : AEffGUIEditor(effect) {
        rect.left = rect.top = 0;
        rect.right = kWidth;
        rect.bottom = kHeight;
        normal = makeStrip(60, 60, {0xff0000});
        hover = makeStrip(60, 60, {0x00ff00});
        // Two frames of 80 x 80 make a strip 160 high: blue on top for the plain look, yellow
        // below for the hovered one.
        simpleStrip = makeStrip(80, 80, {0x0000ff, 0xffff00});
    }
    ~KnobEditor() override {
        for (CBitmap* b : {normal, hover, simpleStrip}) b->forget();
    }
    bool open(void* ptr) override {
        AEffGUIEditor::open(ptr);
        frame = new CFrame(CRect(0, 0, kWidth, kHeight), ptr, this);
        frame->setBackgroundColor(CColor(60, 60, 70));
        anim = new CAnimKnobZem(CRect(20, 20, 80, 80), nullptr, 1, 1, 60.0, normal);
        anim->hoverBackground = hover;
        simple = new CSimpleKnob(CRect(120, 20, 200, 100), 16, 7, simpleStrip, 2, nullptr, 2,
                                 CColor(123, 123, 123, 1), CColor(38, 42, 53, 255), 3.0, 0.52, 0.225);
        frame->addView(anim);
        frame->addView(simple);
        return true;
    }
    void close() override {
        if (frame) {
            frame->forget();
            frame = nullptr;
        }
        // The frame took over the knobs with addView(), so its release takes them along and these
        // pointers must not outlive it.
        anim = nullptr;
        simple = nullptr;
        AEffGUIEditor::close();
    }
    CBitmap* normal;
    CBitmap* hover;
    CBitmap* simpleStrip;
    CAnimKnobZem* anim = nullptr;
    CSimpleKnob* simple = nullptr;
};

class KnobHoverWindowTest : public WidgetWindowTest<KnobEditor> {
protected:
    KnobHoverWindowTest() : WidgetWindowTest(kParentX, kParentY, kWidth, kHeight, 0xff00ff) {}
};

TEST_F(KnobHoverWindowTest, HoverLooksFollowThePointerInAndOutOfTheWindow) {
    openAndShow();
    // The corners of the knobs: the strips' colours, away from the simple knob's needle.
    ASSERT_TRUE(showsUntil(25, 25, 0xff0000));
    ASSERT_TRUE(showsUntil(125, 25, 0x0000ff));

    // Screen points are the parent's origin plus the frame point: 120 + 50 and 110 + 50 give (170,
    // 160), the middle of the first knob, which spans 20 to 80.
    movePointer(dpy, kParentX + 50, kParentY + 50);
    EXPECT_TRUE(showsUntil(25, 25, 0x00ff00)); // the hover strip
    EXPECT_EQ(windowPixel(125, 25), 0x0000ffu);
    // x 400 is past the width of 240, so the look has to go back on the leaving itself, without a
    // move over another view.
    movePointer(dpy, kParentX + 400, kParentY + 50); // out of the window
    EXPECT_TRUE(showsUntil(25, 25, 0xff0000));

    movePointer(dpy, kParentX + 160, kParentY + 60);
    EXPECT_TRUE(showsUntil(125, 25, 0xffff00)); // the second frame
    EXPECT_TRUE(editor->simple->hovered);
    EXPECT_EQ(windowPixel(25, 25), 0xff0000u);
    // This time the pointer leaves through the bottom, y 400 being past the height of 160.
    movePointer(dpy, kParentX + 160, kParentY + 400);
    EXPECT_TRUE(showsUntil(125, 25, 0x0000ff));
    EXPECT_FALSE(editor->simple->hovered);
}

} // namespace
