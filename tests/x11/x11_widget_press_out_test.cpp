// Presses that XTest carries out of a real window with the button held and releases out there: the
// window keeps delivering the press to the widget that took it, and after the release outside
// nothing is left pressed or hovered.
#include <gtest/gtest.h>

#include "x11_widget_window.h"

#include "widgets/ccbuttonmo.h"
#include "widgets/cpane.h"

#include <cstdint>
#include <string>
#include <vector>

using namespace VSTGUI;
using namespace x11test;

namespace {

constexpr int kParentX = 130;
constexpr int kParentY = 120;
constexpr int kWidth = 240;
constexpr int kHeight = 160;

// One colour per frame of the button's eight-frame strip: normal, pressed, hovered, disabled,
// and the same four lit.
constexpr uint32_t kButtonFrames[8] = {0xff0000, 0x00ff00, 0x0000ff, 0xffff00,
                                       0xff00ff, 0x00ffff, 0x800000, 0x008000};
constexpr uint32_t kPaneNormal = 0x404080;
constexpr uint32_t kPaneHover = 0xc0c040;

class PressOutEditor : public AEffGUIEditor {
public:
    explicit PressOutEditor(TestEffect* effect) : AEffGUIEditor(effect) {
        rect.left = rect.top = 0;
        rect.right = kWidth;
        rect.bottom = kHeight;
        buttonStrip = makeStrip(60, 60,
                                {kButtonFrames[0], kButtonFrames[1], kButtonFrames[2], kButtonFrames[3],
                                 kButtonFrames[4], kButtonFrames[5], kButtonFrames[6], kButtonFrames[7]});
        paneStrip = makeStrip(80, 40, {kPaneNormal, kPaneHover});
    }
    ~PressOutEditor() override {
        buttonStrip->forget();
        paneStrip->forget();
    }
    bool open(void* ptr) override {
        AEffGUIEditor::open(ptr);
        frame = new CFrame(CRect(0, 0, kWidth, kHeight), ptr, this);
        frame->setBackgroundColor(CColor(60, 60, 70));
        // A single mouse-over button (tag 1) and a drop area as the control factory sets one up (tag 3).
        button = new CCButtonMO(0, CRect(20, 20, 80, 80), &listener, 1, buttonStrip, 1, 0, 0, false);
        pane = new CPane(CRect(140, 20, 220, 60), paneStrip);
        pane->dragOut = true;
        pane->setTag(3);
        pane->setListener(&listener);
        pane->setMouseEnabled(true);
        pane->setTransparency(true);
        frame->addView(button);
        frame->addView(pane);
        return true;
    }
    void close() override {
        if (frame) {
            frame->forget();
            frame = nullptr;
        }
        button = nullptr;
        pane = nullptr;
        AEffGUIEditor::close();
    }
    CBitmap* buttonStrip;
    CBitmap* paneStrip;
    RecordingListener listener;
    CCButtonMO* button = nullptr;
    CPane* pane = nullptr;
};

class PressOutWindowTest : public WidgetWindowTest<PressOutEditor> {
protected:
    PressOutWindowTest() : WidgetWindowTest(kParentX, kParentY, kWidth, kHeight, 0xff00ff) {}
    const std::vector<std::string>& events() const { return editor->listener.events; }
};

TEST_F(PressOutWindowTest, AMouseOverButtonPressedAndReleasedOutsideTheWindowNeitherTogglesNorStaysHovered) {
    openAndShow();
    CCButtonMO* button = editor->button;
    ASSERT_EQ(button->getFrameCount(), 8);
    ASSERT_TRUE(showsUntil(25, 25, kButtonFrames[0]));

    // A click released over the button: it acts on the release and stays hovered.
    pointerTo(50, 50);
    ASSERT_TRUE(showsUntil(25, 25, kButtonFrames[2]));
    pressButton(dpy, 1);
    ASSERT_TRUE(showsUntil(25, 25, kButtonFrames[1]));
    EXPECT_TRUE(events().empty());
    releaseButton(dpy, 1);
    ASSERT_TRUE(showsUntil(25, 25, kButtonFrames[6])); // lit and hovered
    ASSERT_EQ(events(), (std::vector<std::string>{"1:begin", "1:value", "1:end"}));
    EXPECT_EQ(editor->listener.values, std::vector<float>{1.0f});
    const int beginEdits = testHost.count(audioMasterBeginEdit);
    const int endEdits = testHost.count(audioMasterEndEdit);

    // Pressed, carried out of the window with the button held and released out there.
    pressButton(dpy, 1);
    ASSERT_TRUE(showsUntil(25, 25, kButtonFrames[5])); // lit and pressed
    pointerTo(kWidth + 150, 50);
    ASSERT_TRUE(idleUntil([&] { return !button->isHovered(); }));
    EXPECT_TRUE(button->isPressed()); // the press goes on outside
    releaseButton(dpy, 1);
    EXPECT_TRUE(showsUntil(25, 25, kButtonFrames[4])); // lit, neither pressed nor hovered
    idle();
    EXPECT_FALSE(button->isPressed());
    EXPECT_FALSE(button->isHovered());
    EXPECT_TRUE(button->isLit());
    EXPECT_EQ(button->getValue(), 1.0f);
    EXPECT_EQ(events().size(), 3u); // no report
    EXPECT_EQ(testHost.count(audioMasterBeginEdit), beginEdits);
    EXPECT_EQ(testHost.count(audioMasterEndEdit), endEdits);
    EXPECT_EQ(windowPixel(25, 25), kButtonFrames[4]);
}

TEST_F(PressOutWindowTest, ADragOutPaneCarriedOutOfTheWindowReportsOnceAndShowsItsNormalHalfAfterTheRelease) {
    openAndShow();
    CPane* pane = editor->pane;
    ASSERT_TRUE(pane->isTwoState());
    ASSERT_TRUE(showsUntil(145, 25, kPaneNormal));
    pointerTo(180, 40);
    ASSERT_TRUE(showsUntil(145, 25, kPaneHover));

    pressButton(dpy, 1);
    idle();
    EXPECT_TRUE(events().empty()); // a drag-out pane does not report the press
    pointerTo(kWidth + 150, 40);
    ASSERT_TRUE(idleUntil([&] { return !events().empty(); }));
    EXPECT_EQ(events(), std::vector<std::string>{"3:value"});
    // Back over the pane and out again with the button still held: nothing more.
    pointerTo(180, 40);
    ASSERT_TRUE(idleUntil([&] { return pane->isHovered(); }));
    pointerTo(180, kHeight + 150);
    ASSERT_TRUE(idleUntil([&] { return !pane->isHovered(); }));
    releaseButton(dpy, 1);
    EXPECT_TRUE(showsUntil(145, 25, kPaneNormal));
    idle();
    EXPECT_FALSE(pane->isPressed());
    EXPECT_FALSE(pane->isHovered());
    EXPECT_EQ(events(), std::vector<std::string>{"3:value"});
    EXPECT_EQ(windowPixel(145, 25), kPaneNormal);
}

} // namespace
