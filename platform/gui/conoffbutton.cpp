/*
 * Draws one half of a strip according to the value and flips the value on a left press. The whole
 * edit happens within the press, so no drag state is kept.
 */
#include "platform/gui/conoffbutton.h"

#include "platform/gui/cbitmap.h"

namespace VSTGUI {

COnOffButton::COnOffButton(const CRect& r, IControlListener* l, int32_t t, CBitmap* background, int32_t s)
    : CControl(r, l, t, background), style(s) {}

void COnOffButton::draw(CDrawContext* context) {
    drawPicture(context, value);
    setDirty(false);
}

void COnOffButton::drawPicture(CDrawContext* context, float shownValue) {
    CBitmap* bitmap =
        (!getMouseEnabled() && getDisabledBackground()) ? getDisabledBackground() : getBackground();
    if (!bitmap) return;
    // A strip 40 high is drawn from 20 at the maximum and from 0 at other values.
    const CCoord off = (shownValue == getMax()) ? bitmap->getHeight() / 2 : 0;
    bitmap->draw(context, size, CPoint(0, off));
}

CMouseEventResult COnOffButton::onMouseDown(CPoint&, const CButtonState& buttons) {
    if (!(buttons & kLButton)) return kMouseEventNotHandled;
    // A value between the two ends counts as off and goes to the maximum.
    value = (value == getMax()) ? getMin() : getMax();
    invalid();
    beginEdit();
    valueChanged();
    endEdit();
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

} // namespace VSTGUI
