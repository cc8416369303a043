/*
 * Paints a knob in two layers: a bitmap frame or a disc first, then a needle, or a bar while the
 * mouse is disabled. The constructor derives innerRect from the view and the insets, and draw
 * takes the needle's length and pivot from it. The hover handlers only set the flag that selects
 * the frame and request a redraw.
 */
#include "widgets/csimpleknob.h"

using namespace VSTGUI;

CSimpleKnob::CSimpleKnob(const CRect& r, int64_t insetX, int64_t insetY, CBitmap* bmp, int64_t frames,
                         IControlListener* l, int32_t t, const CColor& disc, const CColor& needle,
                         double thickness, double length, double needleOff)
    : CKnob(r, l, t, nullptr, nullptr, CPoint(0, 0), 0), discColour(disc), needleColour(needle),
      needleThickness(thickness), needleLength(length), needleOffset(needleOff), bitmap(bmp),
      frameCount(frames) {
    innerRect.left = r.left + static_cast<CCoord>(insetX);
    innerRect.top = r.top + static_cast<CCoord>(insetY);
    innerRect.right = r.right - static_cast<CCoord>(insetX);
    // The height is copied from the width to keep a square: a 40 by 50 view at the origin with
    // insets 4 and 6 gives left 4, top 6, right 36 and bottom 38.
    innerRect.bottom = innerRect.top + (innerRect.right - innerRect.left);
}

void CSimpleKnob::draw(CDrawContext* context) {
    setDirty(false);
    context->setDrawMode(kAntiAliasing | kNonIntegralMode);
    if (bitmap) {
        CPoint src(0, 0);
        // Frame 1 starts one frame height down: a strip 80 high with 2 frames is drawn from y =
        // 40.
        if (hovered && frameCount > 1) src.y = bitmap->getHeight() / static_cast<double>(frameCount);
        bitmap->draw(context, size, src, 1.f);
    } else {
        context->setFillColor(discColour);
        context->drawEllipse(size, kDrawFilled);
    }
    context->setFillColor(needleColour);
    context->setFrameColor(needleColour);
    const double w = innerRect.getWidth();
    const double h = innerRect.getHeight();
    const double L = w * 0.5 * needleLength;
    CGraphicsPath* path;
    if (getMouseEnabled()) {
        const double O = w * 0.5 * needleOffset;
        // The needle is laid out around the origin so that the rotation turns it about its pivot.
        // With w = 32, needleLength 0.5 and needleOffset 0.25, L is 8 and O is 4, and it spans x
        // from -12 to 4.
        path = context->createRoundRectGraphicsPath(
            CRect(-L - O, -needleThickness * 0.5, L - O, needleThickness * 0.5), 2.0);
        CGraphicsTransform t;
        // Value 0 gives -45 degrees, 0.5 gives 90 and 1 gives 225. The move to the centre must
        // come after the rotation.
        t.rotate(value * 270.0 - 45.0);
        t.translate(innerRect.left + w / 2, innerRect.top + h / 2);
        context->drawGraphicsPath(path, kPathFilled, &t);
    } else {
        const double mid = (innerRect.left + innerRect.right) * 0.5;
        path = context->createRoundRectGraphicsPath(
            CRect(mid - L, innerRect.bottom, mid + L, innerRect.bottom + needleThickness), 2.0);
        context->drawGraphicsPath(path, kPathFilled);
    }
    // The created path belongs to this call, so it is released once per draw.
    path->forget();
}

CMouseEventResult CSimpleKnob::onMouseEntered(CPoint&, const CButtonState&) {
    hovered = true;
    setDirty(true);
    return kMouseEventHandled;
}

CMouseEventResult CSimpleKnob::onMouseExited(CPoint&, const CButtonState&) {
    hovered = false;
    setDirty(true);
    return kMouseEventHandled;
}
