/*
 * Paints a moving line whose position advances inside draw(), so its speed follows the redraw
 * rate.
 */
#include "widgets/cdotwalk.h"

#include "widgets/checked_trunc.h"

#include "platform/gui/cdrawcontext.h"

#include <cstring>

using namespace VSTGUI;
using widgets::checkedTrunc;

CDotWalk::CDotWalk(const CRect& r, const CColor& c)
    : CControl(r, nullptr, -1, nullptr), colour(c), width(checkedTrunc(r.getWidth())) {}

bool CDotWalk::isTypeOf(const char* s) const {
    return std::strcmp(s, "CDotWalk") == 0 || CControl::isTypeOf(s);
}

void CDotWalk::draw(CDrawContext* context) {
    // A hidden indicator clears its dirty flag, which stops the walk; the position is kept.
    if (!isVisible()) {
        setDirty(false);
        return;
    }
    context->setDrawMode(kAliasing);
    const CColor faint(255, 255, 255, 33);
    context->setFrameColor(faint);
    context->setFillColor(faint);
    context->drawRect(size, kDrawFilledAndStroked);
    context->setFrameColor(colour);
    context->setLineWidth(5.0);
    const CCoord x = size.left + static_cast<CCoord>(position);
    context->drawLine(CPoint(x, size.bottom), CPoint(x, size.top));
    setDirty(true); // drawn again at the next idle
    position += 5;
    // The position is an offset from the left edge. With width 12 the line is drawn at 0, 5 and
    // 10; 15 is past the width, so it returns to 0.
    if (position > width) position = 0;
}
