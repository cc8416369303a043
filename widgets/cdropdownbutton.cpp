/*
 * Links a push button with a selector: each holds a plain pointer to the other, and whichever is
 * destroyed first clears the other's.
 */
#include "widgets/cdropdownbutton.h"

#include "platform/gui/cframe.h"
#include "widgets/cdropdownlst.h"

using namespace VSTGUI;

CDropdownButton::CDropdownButton(const CRect& r, CDropdownLst* s, int32_t /*unusedTag*/, CCoord heightOfOneImage,
                                 CBitmap* bitmap, const CPoint& off)
    : CKickButton(r, nullptr, 0, heightOfOneImage, bitmap, off), selector(s) {
    if (selector) selector->setButton(this);
    setViewSize(r, false);
    setMouseableArea(r);
}

CDropdownButton::~CDropdownButton() {
    // Another button may have registered since, and its link must stay.
    if (selector && selector->getButton() == this) selector->setButton(nullptr);
}

void CDropdownButton::moveHorizontally(CCoord dx) {
    CRect r = size;
    r.offset(dx, 0);
    setViewSize(r);
    setMouseableArea(size);
}

void CDropdownButton::draw(CDrawContext* context) {
    CKickButton::draw(context);
    // An open popup is marked for redraw after the button has been painted.
    if (selector && selector->isOpen()) selector->getList()->setDirty(true);
    setDirty(false);
}

CMouseEventResult CDropdownButton::onMouseDown(CPoint& where, const CButtonState& buttons) {
    // Stays set while the popup opens or closes, so a listener told meanwhile can ask the
    // selector's isButtonPressed().
    buttonPressed = true;
    CFrame* frame = getFrame();
    if (buttons & kAlt) {
        if (frame) frame->doIdleStuff();
    } else if (getMouseEnabled() && selector) {
        if (selector->isOpen())
            selector->closeList();
        else
            selector->openList();
        CKickButton::onMouseDown(where, buttons);
        // Comes after openList(), which gives the focus to the popup.
        if (frame) frame->setFocusView(selector);
    }
    buttonPressed = false;
    return kMouseEventHandled;
}
