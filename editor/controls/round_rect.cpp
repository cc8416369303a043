/*
 * Paints the rectangle through one graphics path, filled first so that the outline lies on top.
 */
#include "editor/controls/round_rect.h"

#include "platform/gui/cdrawcontext.h"

using namespace VSTGUI;

CRoundRect::CRoundRect(const CRect& size, const CColor& frame, const CColor& fill, IControlListener* l,
                       double width, double radius)
    : CControl(size, l, 0, nullptr), cornerRadius(radius), frameColour(frame), fillColour(fill),
      lineWidth(width) {}

void CRoundRect::draw(CDrawContext* context) {
    setDirty(false);
    context->setFrameColor(frameColour);
    context->setFillColor(fillColour);
    context->setLineWidth(lineWidth);
    CRect r = getViewSize();
    // The stroke is centred on the path, so an inset of 1 keeps a line up to 2 wide inside the
    // view.
    r.inset(1.0, 1.0);
    CGraphicsPath* path = context->createRoundRectGraphicsPath(r, cornerRadius);
    if (!path) return;
    context->setDrawMode(kAntiAliasing);
    context->drawGraphicsPath(path, kPathFilled);
    context->drawGraphicsPath(path, kPathStroked);
    path->forget();
}
