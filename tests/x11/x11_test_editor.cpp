/*
 * Provides the host callback, listener, controls and editor that a test drives. Calls to the host
 * and notifications from the controls are recorded in lists, flags and counters, which the test
 * reads back after its idle rounds. The controls turn mouse input into values and report to the
 * listener given to buildScene. The editor builds a frame with a fresh scene at each open and lets
 * go of both at close. The host's records are global and pile up until a test clears them.
 */
#include "x11_test_editor.h"

#include <algorithm>

using namespace VSTGUI;

namespace x11test {

TestHostState testHost;

int TestHostState::count(VstInt32 opcode) const {
    return static_cast<int>(std::count_if(
        calls.begin(), calls.end(), [opcode](const RecordedHostCall& c) { return c.opcode == opcode; }));
}

// Each call is recorded before it is answered, so calls made from within onIdle follow the idle
// call in the list.
VstIntPtr testHostCallback(AEffect*, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float) {
    RecordedHostCall call{opcode, index, value, {}};
    // Only for this opcode is the pointer read as text, and the text is copied into the record.
    if (opcode == audioMasterCanDo && ptr) call.text = static_cast<const char*>(ptr);
    testHost.calls.push_back(call);
    switch (opcode) {
    case audioMasterVersion:
        return 2400;
    case audioMasterCanDo:
        return testHost.canDoAnswer;
    case audioMasterSizeWindow:
        return testHost.sizeWindowAnswer;
    case audioMasterIdle:
        if (testHost.onIdle) testHost.onIdle();
        return 1;
    default:
        return 0;
    }
}

void RecordingListener::valueChanged(CControl* control) {
    events.push_back(std::to_string(control->getTag()) + ":value");
    values.push_back(control->getValue());
    // Runs after the recording, so a handler already finds its own event at the end of the list.
    if (onValueChanged) onValueChanged(control);
}

void RecordingListener::controlBeginEdit(CControl* control) {
    events.push_back(std::to_string(control->getTag()) + ":begin");
}

void RecordingListener::controlEndEdit(CControl* control) {
    events.push_back(std::to_string(control->getTag()) + ":end");
}

TestFader::TestFader(const CRect& r, IControlListener* l, int32_t tag) : CControl(r, l, tag) {}

void TestFader::draw(CDrawContext* context) {
    // The colour follows the value, so a change alters the whole rectangle: 0.75 gives level 191
    // and the colour (191, 40, 64).
    const uint8_t level = static_cast<uint8_t>(getValueNormalized() * 255.0f);
    context->setFillColor(CColor(level, 40, static_cast<uint8_t>(255 - level)));
    context->drawRect(getViewSize(), kDrawFilled);
    // The value as a line across the fader.
    const CCoord y = size.bottom - getValueNormalized() * (size.getHeight() - 1) - 1;
    context->setFrameColor(kWhiteCColor);
    context->drawLine(CPoint(size.left, y), CPoint(size.right, y));
    setDirty(false);
}

// The bottom is 0 and the top 1, so in a fader from 20 to 140 y 80 gives 0.5. A drag beyond either
// end is held at the limit: y 10 would be 130 / 120 and becomes 1.
void TestFader::setFromPoint(const CPoint& where) {
    const float v = static_cast<float>((size.bottom - where.y) / size.getHeight());
    setValue(std::min(1.0f, std::max(0.0f, v)));
}

CMouseEventResult TestFader::onMouseDown(CPoint& where, const CButtonState& buttons) {
    // Recorded before the check, so a test also sees presses that the fader refuses.
    downButtons.push_back(buttons);
    if (!buttons.isLeftButton()) return kMouseEventNotHandled;
    beginEdit();
    setFromPoint(where);
    valueChanged();
    return kMouseEventHandled;
}

CMouseEventResult TestFader::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    // Outside an edit a move is only counted as hover; moveButtons stays reserved for moves during
    // a press.
    if (!isEditing()) {
        ++hoverMoves;
        return kMouseEventNotHandled;
    }
    moveButtons.push_back(buttons);
    setFromPoint(where);
    valueChanged();
    return kMouseEventHandled;
}

CMouseEventResult TestFader::onMouseUp(CPoint&, const CButtonState&) {
    // A release without a press must not report an end.
    if (isEditing()) endEdit();
    return kMouseEventHandled;
}

bool TestFader::onWheel(const CPoint&, const float& distance, const CButtonState&) {
    wheelDistances.push_back(distance);
    // A wheel step changes the value without an edit around it, so the listener hears only the
    // value.
    setValue(getValue() + distance * getWheelInc());
    valueChanged();
    return true;
}

TestDragArea::TestDragArea(const CRect& r, IControlListener* l, int32_t tag) : CControl(r, l, tag) {}

void TestDragArea::draw(CDrawContext* context) {
    context->setFillColor(CColor(230, 200, 30));
    context->drawRect(getViewSize(), kDrawFilled);
    setDirty(false);
}

CMouseEventResult TestDragArea::onMouseDown(CPoint&, const CButtonState& buttons) {
    if (!buttons.isLeftButton()) return kMouseEventNotHandled;
    // Each press clears the marks of the last one, so the area can report once per press.
    pressed = true;
    reported = false;
    released = false;
    return kMouseEventHandled;
}

CMouseEventResult TestDragArea::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    if (pressed && !reported && (buttons & kLButton) && !getViewSize().pointInside(where)) {
        // Set before the listener is called: its handler starts a drag, and a move arriving
        // meanwhile must not report again.
        reported = true;
        valueChanged();
    }
    return kMouseEventHandled;
}

CMouseEventResult TestDragArea::onMouseUp(CPoint&, const CButtonState&) {
    pressed = false;
    released = true;
    return kMouseEventHandled;
}

CMouseEventResult TestKeyView::onMouseDown(CPoint&, const CButtonState&) {
    if (CFrame* f = getFrame()) f->setFocusView(this);
    // Tells the frame not to follow the mouse for this view after the press.
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

int32_t TestKeyView::onKeyDown(VSTGUI::VstKeyCode& key) {
    characters.push_back(key.character);
    return 1;
}

void TestKeyView::draw(CDrawContext* context) {
    context->setFillColor(CColor(30, 160, 60));
    context->drawRect(getViewSize(), kDrawFilled);
    context->setFrameColor(kBlackCColor);
    context->drawEllipse(CRect(size).inset(10, 10));
    setDirty(false);
}

// The frame owns the views once they are added. The pointers in `scene` are only borrowed and end
// with the frame. The tags 1, 2 and 3 are the numbers seen in the listener's events.
void buildScene(CFrame* frame, IControlListener* listener, TestScene& scene) {
    frame->setBackgroundColor(CColor(60, 60, 70));
    scene.faderA = new TestFader(CRect(20, 20, 60, 140), listener, 1);
    scene.faderB = new TestFader(CRect(80, 20, 120, 140), listener, 2);
    scene.faderB->setValue(0.75f);
    scene.dragArea = new TestDragArea(CRect(140, 20, 220, 60), listener, 3);
    scene.keyView = new TestKeyView(CRect(140, 80, 220, 140));
    frame->addView(scene.faderA);
    frame->addView(scene.faderB);
    frame->addView(scene.dragArea);
    frame->addView(scene.keyView);
}

TestEditor::TestEditor(TestEffect* effect) : AEffGUIEditor(effect) {
    // Set at construction, so the size is known before the first open.
    rect.left = rect.top = 0;
    rect.right = kSceneWidth;
    rect.bottom = kSceneHeight;
}

bool TestEditor::open(void* ptr) {
    AEffGUIEditor::open(ptr);
    ++opens;
    frame = new CFrame(CRect(0, 0, kSceneWidth, kSceneHeight), ptr, this);
    buildScene(frame, &listener, scene);
    return true;
}

void TestEditor::close() {
    if (frame) {
        frame->forget();
        frame = nullptr;
    }
    // The views went with the frame, so the pointers to them are cleared too.
    scene = TestScene{};
    AEffGUIEditor::close();
}

} // namespace x11test
