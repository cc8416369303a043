/*
 * Draws a momentary button from a vertical strip and turns a left press and its release into two
 * value reports. The press sets the pressed flag and opens the edit bracket; the release goes by
 * that flag to close it, so beginEdit and endEdit stay paired.
 */
#include "platform/gui/ckickbutton.h"

#include "platform/gui/cbitmap.h"

namespace VSTGUI {

CKickButton::CKickButton(const CRect& r, IControlListener* l, int32_t t, CCoord height, CBitmap* background,
                         const CPoint& off)
    : CControl(r, l, t, background), offset(off), heightOfOneImage(height) {}

CKickButton::CKickButton(const CRect& r, IControlListener* l, int32_t t, CBitmap* background,
                         const CPoint& off)
    : CControl(r, l, t, background), offset(off), heightOfOneImage(r.getHeight()) {}

void CKickButton::draw(CDrawContext* context) {
    if (CBitmap* bitmap = getBackground()) {
        CPoint where = offset;
        if (value == getMax()) where.y += heightOfOneImage;
        bitmap->draw(context, size, where);
    }
    setDirty(false);
}

CMouseEventResult CKickButton::onMouseDown(CPoint&, const CButtonState& buttons) {
    if (!(buttons & kLButton)) return kMouseEventNotHandled;
    pressed = true;
    beginEdit();
    value = getMax();
    invalid();
    valueChanged();
    return kMouseEventHandled;
}

CMouseEventResult CKickButton::onMouseMoved(CPoint&, const CButtonState&) {
    return kMouseEventHandled;
}

CMouseEventResult CKickButton::onMouseUp(CPoint&, const CButtonState&) {
    // A release whose press was not taken, such as one of another button, must neither report a
    // value nor end a bracket that was never begun.
    if (!pressed) return kMouseEventHandled;
    pressed = false;
    value = getMin();
    invalid();
    valueChanged();
    endEdit();
    return kMouseEventHandled;
}

} // namespace VSTGUI
