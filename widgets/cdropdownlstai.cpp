/*
 * Gives the drop-down selector two looks and a strike-through over its face. setActive recolours
 * the text and switches the mouse in one step; draw lets the base class paint first and adds the
 * line on top.
 */
#include "widgets/cdropdownlstai.h"

#include "platform/gui/cdrawcontext.h"

using namespace VSTGUI;

CDropdownLstAI::CDropdownLstAI(const CRect& r, IControlListener* l, int32_t t, CBitmap* a, CBitmap* b,
                               CCoord listOffsetX, CCoord listOffsetY)
    : CDropdownLst(r, l, t, a, b, listOffsetX, listOffsetY) {}

void CDropdownLstAI::setActive(bool active) {
    const CColor c = active ? activeColor : inactiveColor;
    setFontColor(c);
    setDisabledFontColor(c);
    setMouseEnabled(active);
    invalid();
}

void CDropdownLstAI::draw(CDrawContext* context) {
    CDropdownLst::draw(context);
    if (hidden) return;
    // The count is tested first, so isBlocked is asked only about an index below it. In an empty
    // list 0 >= 0 already holds.
    if (selectedIndex >= list->getEntryCount() || list->isBlocked(selectedIndex)) {
        const CColor frameColour = context->getFrameColor();
        const CCoord lineWidth = CCoord(int64_t(context->getLineWidth()));
        context->setFrameColor(CColor(106, 175, 35, 220));
        context->setLineWidth(3);
        const CCoord y = (size.top + size.bottom) / 2;
        context->drawLine(CPoint(size.left + 2, y), CPoint(size.right - 2, y));
        context->setFrameColor(frameColour);
        context->setLineWidth(lineWidth);
    }
}
