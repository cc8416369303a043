/*
 * Draws a vertical fader as two line segments and a handle picture, placed afresh from the value
 * at every redraw. The constructor takes the geometry from the view's rectangle and the handle's
 * height, draw combines it with the current value, and setHighlight only changes which bitmap draw
 * picks. Without a handle the track spans the full height of the line rectangle.
 */
#include "widgets/ctowerfader.h"

#include <cmath>

using namespace VSTGUI;

CTowerFader::CTowerFader(const CRect& r, IControlListener* l, int32_t t, int64_t inset, int32_t minPos,
                         int32_t maxPos, CBitmap* handle, const CColor& lower, int64_t lowerW, const CColor& upper,
                         int64_t upperW)
    : CVerticalSlider(r, l, t, minPos, maxPos, handle, nullptr, CPoint(0, 0), kBottom), handleBitmap(handle),
      lowerColour(lower), lowerWidth(lowerW), upperColour(upper), upperWidth(upperW), lineRect(r),
      travel(r.getHeight() - (handle ? handle->getHeight() : 0.0)), lineInset(inset) {
    // The kit grabs its handle at the handle offset; the fader draws it centred in the view.
    if (handle) setOffsetHandle(CPoint((r.getWidth() - handle->getWidth()) / 2, 0));
}

void CTowerFader::setHighlight(bool state) {
    if (state == highlighted || !highlightBitmap) return;
    highlighted = state;
    setDirty(true);
}

void CTowerFader::draw(CDrawContext* context) {
    setDirty(false);
    const CCoord T = lineRect.top;
    const CCoord B = lineRect.bottom;
    const CCoord X = (lineRect.left + lineRect.right) * 0.5;
    const CCoord hh = handleBitmap ? handleBitmap->getHeight() : 0.0;
    const double inset = static_cast<double>(lineInset);
    const CCoord Y1 = handleBitmap ? T + inset * 0.5 : T;
    const CCoord Y2 = handleBitmap ? B - hh + inset * 0.5 : B;
    // The joint of the two segments moves with the value between Y1 and Y2. With top 0, bottom
    // 200, a handle 20 high and an inset of 10, Y1 is 5 and Y2 is 185; value 0.25 puts the joint
    // at 0.75 * 180 + 5 = 140.
    const CCoord S = (1.0 - value) * (B - T - hh) + Y1;

    context->setLineWidth(static_cast<CCoord>(upperWidth));
    context->setFrameColor(upperColour);
    context->drawLine(CPoint(X, Y1), CPoint(X, S));
    context->setLineWidth(static_cast<CCoord>(lowerWidth));
    context->setFrameColor(lowerColour);
    context->drawLine(CPoint(X, S), CPoint(X, Y2));

    CBitmap* h = highlighted ? highlightBitmap : handleBitmap;
    if (h) {
        const CCoord w = h->getWidth();
        const CCoord left = size.left + (size.getWidth() - w) * 0.5;
        // The travel comes from the normal handle's height, so a highlight bitmap of another
        // height gets the same top edge; only its width is centred anew.
        const CCoord top = (1.0 - value) * travel + size.top;
        h->draw(context, CRect(left, top, left + w, top + h->getHeight()), CPoint(0, 0), 1.f);
    }
}
