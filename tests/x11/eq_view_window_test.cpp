// The equaliser view in a real frame window: XTest drags a band's handle with the left and then the
// right button. The view edits only when the buttons equal one button exactly, so the window must
// deliver kLButton and kRButton alone during the drags.
#include <gtest/gtest.h>

#include "x11_test_editor.h"

#include "editor/views/param_eq_view.h"
#include "platform/x11/x11_frame_window.h"

#include <algorithm>
#include <cairo.h>
#include <functional>
#include <string>
#include <vector>

using namespace VSTGUI;
using namespace x11test;

namespace {

// The frame fills its parent window, whose position on the screen is needed to turn view
// coordinates into pointer positions.
constexpr int kWidth = 360;
constexpr int kHeight = 170;
constexpr int kParentX = 120;
constexpr int kParentY = 110;

// Records the buttons of every move that reaches the view.
class RecordingEqView : public CParamEqView2 {
public:
    using CParamEqView2::CParamEqView2;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override {
        // Moves without a selected band are left out, so the approach to the handle, made with no
        // button down, does not spoil the exact comparison of buttons.
        if (getSelectedBand() >= 0) dragButtons.push_back(buttons);
        return CParamEqView2::onMouseMoved(where, buttons);
    }
    std::vector<int32_t> dragButtons;
};

// Turns the view's callbacks into a text log such as "begin 37", "value 37", "end 38", so that the
// test can check both the order and the parameter numbers.
class EqListener : public IControlListener {
public:
    void valueChanged(CControl* c) override {
        auto* view = static_cast<CParamEqView2*>(c);
        // Reports sent while the view is selecting are neither logged nor echoed, so a "value"
        // entry stands for an edit.
        if (view->isSelecting()) return;
        events.push_back("value " + std::to_string(view->getEditedParameter()));
        view->setParam(view->getEditedParameter(), view->getValue()); // the editor's echo
    }
    void controlBeginEdit(CControl* c) override {
        events.push_back("begin " + std::to_string(static_cast<CParamEqView2*>(c)->getEditedParameter()));
    }
    void controlEndEdit(CControl* c) override {
        events.push_back("end " + std::to_string(static_cast<CParamEqView2*>(c)->getEditedParameter()));
    }
    std::vector<std::string> events;
};

class EqEditor : public AEffGUIEditor {
public:
    explicit EqEditor(TestEffect* effect) : AEffGUIEditor(effect) {
        // Set in the constructor so that the size is known before open builds the frame.
        rect.left = rect.top = 0;
        rect.right = kWidth;
        rect.bottom = kHeight;
    }
    bool open(void* ptr) override {
        AEffGUIEditor::open(ptr);
        frame = new CFrame(CRect(0, 0, kWidth, kHeight), ptr, this);
        frame->setBackgroundColor(CColor(20, 20, 30, 255));
        // Each forget below gives up this function's own reference once the next object has been
        // handed the image: the surface goes to the bitmap, the bitmap to the view.
        auto* image = new IPlatformBitmap(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 12, 12));
        auto* handle = new CBitmap(image);
        image->forget();
        view = new RecordingEqView(CFrequencyRange{20, 20000, 10}, CRect(20, 20, 338, 144), &listener, 5, 5001, 26,
                                   nullptr, handle, CColor(8, 66, 137, 0), CColor(216, 216, 216, 255),
                                   CColor(255, 148, 0, 255));
        handle->forget();
        view->setParam(26, 3.0f / 128);
        for (int64_t p : {31, 36, 41, 46}) view->setParam(p, 1.0f / 128);
        // Each band has five parameters starting at 26 + 5 * b. Band index 2 thus gets frequency
        // 37 at 0.45, gain 38 at 0.5 and bandwidth 39 at 4/19, which leaves room to move each of
        // them up.
        for (int64_t b = 0; b < 5; ++b) {
            view->setParam(27 + 5 * b, 0.15f * static_cast<float>(b + 1));
            view->setParam(28 + 5 * b, 0.5f);
            view->setParam(29 + 5 * b, 4.0f / 19.0f);
        }
        frame->addView(view);
        return true;
    }
    void close() override {
        if (frame) {
            frame->forget();
            frame = nullptr;
        }
        // The view belongs to the frame, so this pointer must not be used once the frame is
        // released.
        view = nullptr;
        AEffGUIEditor::close();
    }
    EqListener listener;
    RecordingEqView* view = nullptr;
};

class EqViewWindowTest : public EditorWindowTest<EqEditor> {
protected:
    EqViewWindowTest() : EditorWindowTest(kParentX, kParentY, kWidth, kHeight, 0x202020) {}
    // Input is handled in the editor's idle, so waiting has to keep idling it; a plain sleep would
    // never see the condition come true.
    bool idleUntil(const std::function<bool()>& done) {
        return runUntil(done, [&] {
            dispatch(effEditIdle);
            drain({dpy});
        });
    }
    // XTest works in screen coordinates: the frame point (20, 20) becomes (140, 130). Fractions
    // are cut off.
    void pointerTo(double x, double y) { movePointer(dpy, kParentX + static_cast<int>(x), kParentY + static_cast<int>(y)); }
    // Moves in five equal steps with the button held, ending exactly on the target: 40 right and
    // 30 up become steps of 8 and 6. The editor is not idled here, so the caller waits for the
    // result afterwards.
    void dragWith(unsigned int button, CPoint from, CPoint to) {
        pointerTo(from.x, from.y);
        pressButton(dpy, button);
        for (int i = 1; i <= 5; ++i)
            pointerTo(from.x + (to.x - from.x) * i / 5, from.y + (to.y - from.y) * i / 5);
        releaseButton(dpy, button);
    }
};

TEST_F(EqViewWindowTest, DragsDeliverExactlyOneButton) {
    ASSERT_EQ(dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(static_cast<uintptr_t>(parent))), 1);
    auto* window = dynamic_cast<X11FrameWindow*>(editor->getFrame()->getPlatformWindow());
    ASSERT_NE(window, nullptr);
    // The pointer can only hit a window that is on the screen, so input waits until the server
    // reports it viewable.
    ASSERT_TRUE(idleUntil([&] {
        XWindowAttributes a;
        return XGetWindowAttributes(dpy, window->window(), &a) && a.map_state == IsViewable;
    }));
    for (int i = 0; i < 3; ++i) dispatch(effEditIdle);
    RecordingEqView* view = editor->view;
    std::vector<std::string>& events = editor->listener.events;

    // Band 3 (parameters 36 to 40): a left drag moves it in frequency and gain.
    const CPoint start = view->band(2).handlePoint;
    const float frequency = view->band(2).frequencyValue;
    dragWith(1, start, CPoint(start.x + 40, start.y - 30));
    // The drag edits two parameters, beginning with frequency 37 and finishing with gain 38, so
    // "end 38" marks its completion.
    ASSERT_TRUE(idleUntil([&] { return !events.empty() && events.back() == "end 38"; }));
    ASSERT_FALSE(view->dragButtons.empty());
    // Compared for equality, not as a bit test: a second button or a modifier in the state would
    // fail.
    for (int32_t b : view->dragButtons) EXPECT_EQ(b, kLButton);
    EXPECT_EQ(events.front(), "begin 37");
    EXPECT_NE(std::find(events.begin(), events.end(), "value 37"), events.end());
    EXPECT_GT(view->band(2).frequencyValue, frequency);
    EXPECT_GT(view->band(2).gainValue, 0.5f);

    // A right drag changes its bandwidth.
    events.clear();
    view->dragButtons.clear();
    const float bandwidth = view->band(2).bandwidthValue;
    // Read again because the first drag has moved the handle.
    const CPoint now = view->band(2).handlePoint;
    dragWith(3, now, CPoint(now.x + 30, now.y - 20));
    ASSERT_TRUE(idleUntil([&] { return !events.empty() && events.back() == "end 39"; }));
    ASSERT_FALSE(view->dragButtons.empty());
    for (int32_t b : view->dragButtons) EXPECT_EQ(b, kRButton);
    EXPECT_EQ(events.front(), "begin 39");
    EXPECT_GT(view->band(2).bandwidthValue, bandwidth);
}

} // namespace
