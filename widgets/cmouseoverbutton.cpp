/*
 * A flag set on entering and cleared on leaving picks the strip frame to draw, and each change
 * invalidates the view so that it shows.
 */
#include "widgets/cmouseoverbutton.h"

#include "platform/gui/cbitmap.h"

using namespace VSTGUI;

CMouseOverButton::CMouseOverButton(const CRect& r, IControlListener* l, int32_t t, CBitmap* background)
    : CLed(0, r, l, t, background, 1, 0, 0, false) {}

void CMouseOverButton::draw(CDrawContext* context) {
    setDirty(false);
    // Hovering moves the source down by one view height: at 20 high, the second frame starts at
    // 20.
    if (CBitmap* bitmap = getBackground())
        bitmap->draw(context, size, CPoint(0, hovered ? getViewSize().getHeight() : 0));
}

CMouseEventResult CMouseOverButton::onMouseEntered(CPoint&, const CButtonState&) {
    hovered = true;
    invalid();
    return kMouseEventHandled;
}

CMouseEventResult CMouseOverButton::onMouseExited(CPoint&, const CButtonState&) {
    hovered = false;
    invalid();
    return kMouseEventHandled;
}
