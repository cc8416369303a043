// A plug-in and an editor for the window tests: an effect whose host callback records what it is
// asked, an editor that builds a frame with a few controls on open() and releases it on close(),
// and the controls themselves.
#pragma once

#include "x11_test_support.h"

#include "platform/gui/vstgui.h"
#include "platform/vst/audio_effect_x.h"
#include "platform/x11/aeffguieditor.h"
#include "platform/x11/x11_frame_window.h"

#include <functional>
#include <string>
#include <vector>

namespace x11test {

struct RecordedHostCall {
    VstInt32 opcode;
    VstInt32 index;
    VstIntPtr value;
    std::string text;
};

// The effect's host: records every callback and answers from its settings.
struct TestHostState {
    std::vector<RecordedHostCall> calls;
    VstIntPtr canDoAnswer = 0;
    VstIntPtr sizeWindowAnswer = 1;
    std::function<void()> onIdle; // runs inside audioMasterIdle
    int count(VstInt32 opcode) const;
};
extern TestHostState testHost;
VstIntPtr testHostCallback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                           float opt);

class TestEffect : public AudioEffectX {
public:
    TestEffect() : AudioEffectX(testHostCallback, 1, 4) {}
    void processReplacing(float**, float**, VstInt32) override {}
};

// Listener of the test controls: records the reports as "tag:what" entries.
class RecordingListener : public VSTGUI::IControlListener {
public:
    void valueChanged(VSTGUI::CControl* control) override;
    void controlBeginEdit(VSTGUI::CControl* control) override;
    void controlEndEdit(VSTGUI::CControl* control) override;
    std::vector<std::string> events;
    std::vector<float> values;
    std::function<void(VSTGUI::CControl*)> onValueChanged;
};

// A vertical fader: press to start an edit, drag to change the value (top 1, bottom 0), release to
// end it. The wheel steps the value by wheelInc. Filled in a colour of its value.
class TestFader : public VSTGUI::CControl {
public:
    TestFader(const VSTGUI::CRect& r, VSTGUI::IControlListener* l, int32_t tag);
    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where,
                                          const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where,
                                           const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseUp(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    bool onWheel(const VSTGUI::CPoint& where, const float& distance,
                 const VSTGUI::CButtonState& buttons) override;
    CLASS_METHODS(TestFader, VSTGUI::CControl)

    std::vector<int32_t> downButtons; // button states of the presses
    std::vector<int32_t> moveButtons; // of the moves while pressed
    std::vector<float> wheelDistances;
    int hoverMoves = 0; // moves without a press
    int entered = 0;
    int exited = 0;
    VSTGUI::CMouseEventResult onMouseEntered(VSTGUI::CPoint&, const VSTGUI::CButtonState&) override {
        ++entered;
        return VSTGUI::kMouseEventHandled;
    }
    VSTGUI::CMouseEventResult onMouseExited(VSTGUI::CPoint&, const VSTGUI::CButtonState&) override {
        ++exited;
        return VSTGUI::kMouseEventHandled;
    }

private:
    void setFromPoint(const VSTGUI::CPoint& where);
};

// A drag-out area: reports a value change once when the pointer leaves it with the button held.
class TestDragArea : public VSTGUI::CControl {
public:
    TestDragArea(const VSTGUI::CRect& r, VSTGUI::IControlListener* l, int32_t tag);
    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where,
                                          const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where,
                                           const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseUp(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    CLASS_METHODS(TestDragArea, VSTGUI::CControl)
    bool reported = false;
    bool released = false;

private:
    bool pressed = false;
};

// Takes the focus on a click and records the keys it gets.
class TestKeyView : public VSTGUI::CView {
public:
    explicit TestKeyView(const VSTGUI::CRect& r) : CView(r) { setWantsFocus(true); }
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where,
                                          const VSTGUI::CButtonState& buttons) override;
    int32_t onKeyDown(VSTGUI::VstKeyCode& key) override;
    void draw(VSTGUI::CDrawContext* context) override;
    CLASS_METHODS(TestKeyView, VSTGUI::CView)
    std::vector<int32_t> characters;
};

// The scene of the tests (frame 240 x 160): a background, two faders, a drag area and a key view.
struct TestScene {
    TestFader* faderA = nullptr;      // tag 1, (20, 20) to (60, 140)
    TestFader* faderB = nullptr;      // tag 2, (80, 20) to (120, 140)
    TestDragArea* dragArea = nullptr; // tag 3, (140, 20) to (220, 60)
    TestKeyView* keyView = nullptr;   // (140, 80) to (220, 140)
};
constexpr int kSceneWidth = 240;
constexpr int kSceneHeight = 160;
void buildScene(VSTGUI::CFrame* frame, VSTGUI::IControlListener* listener, TestScene& scene);

class TestEditor : public AEffGUIEditor {
public:
    explicit TestEditor(TestEffect* effect);
    bool open(void* ptr) override;
    void close() override;
    RecordingListener listener;
    TestScene scene;
    int opens = 0;
};

// A test effect with an editor of type EditorT, under a top-level window that stands in for the
// host's parent. Each test's fixture gives the parent's place, size and colour.
template <class EditorT>
class EditorWindowTest : public X11Test {
protected:
    EditorWindowTest(int x, int y, int width, int height, unsigned long background)
        : parentX(x), parentY(y), parentWidth(width), parentHeight(height), parentBackground(background) {}
    void SetUp() override {
        X11Test::SetUp();
        if (IsSkipped()) return;
        if (!haveXTest(dpy)) GTEST_SKIP() << "no XTEST extension";
        testHost = TestHostState{};
        parent = createTopLevel(dpy, parentX, parentY, parentWidth, parentHeight, parentBackground);
        effect = new TestEffect;
        editor = new EditorT(effect);
        movePointer(dpy, 5, 5); // away from everything
    }
    void TearDown() override {
        if (effect) {
            if (editor->isOpen()) dispatch(effEditClose);
            delete effect;
        }
        if (dpy && parent) XDestroyWindow(dpy, parent);
        testHost = TestHostState{};
        X11Test::TearDown();
    }
    VstIntPtr dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr) {
        return effect->dispatcher(opcode, index, value, ptr, 0.0f);
    }
    void* parentPtr() const { return reinterpret_cast<void*>(static_cast<uintptr_t>(parent)); }
    VSTGUI::X11FrameWindow* window() const {
        VSTGUI::CFrame* f = editor->getFrame();
        return f ? dynamic_cast<VSTGUI::X11FrameWindow*>(f->getPlatformWindow()) : nullptr;
    }

    Window parent = None;
    TestEffect* effect = nullptr; // owns the editor
    EditorT* editor = nullptr;

private:
    int parentX, parentY, parentWidth, parentHeight;
    unsigned long parentBackground;
};

} // namespace x11test
