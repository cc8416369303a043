/*
 * Draws and handles two rotary knobs on top of the kit's own. The first paints a disc or a bitmap
 * with a vector needle; the second layers bitmaps and an optional needle over the kit's animated
 * knob and filters presses before passing them on. In both, value sets the needle's angle at
 * drawing time, and the hover handlers change only the look.
 */
#include "widgets/cknobs.h"

using namespace VSTGUI;

// --- CSimpleKnob -----------------------------------------------------------------------------------

CSimpleKnob::CSimpleKnob(const CRect& r, int64_t insetX, int64_t insetY, CBitmap* bmp, int64_t frames,
                         IControlListener* l, int32_t t, const CColor& disc, const CColor& needle,
                         double thickness, double length, double needleOff)
    : CKnob(r, l, t, nullptr, nullptr, CPoint(0, 0), 0), discColour(disc), needleColour(needle),
      needleThickness(thickness), needleLength(length), needleOffset(needleOff), bitmap(bmp),
      frameCount(frames) {
    innerRect.left = r.left + static_cast<CCoord>(insetX);
    innerRect.top = r.top + static_cast<CCoord>(insetY);
    innerRect.right = r.right - static_cast<CCoord>(insetX);
    // The height is taken from the width, so the area is square whatever the view's height: a 60
    // by 80 view with insets of 5 gives 50 by 50.
    innerRect.bottom = innerRect.top + (innerRect.right - innerRect.left);
}

void CSimpleKnob::draw(CDrawContext* context) {
    setDirty(false);
    context->setDrawMode(kAntiAliasing | kNonIntegralMode);
    if (bitmap) {
        CPoint src(0, 0);
        // Hovering shows the second frame: with 2 frames in a bitmap 120 high, drawing starts at
        // 60.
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
        // The needle is built around the origin, pointing left. With w = 40 and both factors 0.5,
        // L and O are 10, so it runs from x = -20 to 0.
        const double O = w * 0.5 * needleOffset;
        path = context->createRoundRectGraphicsPath(
            CRect(-L - O, -needleThickness * 0.5, L - O, needleThickness * 0.5), 2.0);
        CGraphicsTransform t;
        // Rotation must come before the move, since it turns about the origin. Value 0 gives -45
        // degrees, 0.5 gives 90 and 1 gives 225, a sweep of 270.
        t.rotate(value * 270.0 - 45.0);
        t.translate(innerRect.left + w / 2, innerRect.top + h / 2);
        context->drawGraphicsPath(path, kPathFilled, &t);
    } else {
        // With the mouse disabled the needle lies flat and centred just under the square, and
        // value has no effect on it.
        const double mid = (innerRect.left + innerRect.right) * 0.5;
        path = context->createRoundRectGraphicsPath(
            CRect(mid - L, innerRect.bottom, mid + L, innerRect.bottom + needleThickness), 2.0);
        context->drawGraphicsPath(path, kPathFilled);
    }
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

// --- CAnimKnobZem ----------------------------------------------------------------------------------

CAnimKnobZem::CAnimKnobZem(const CRect& r, IControlListener* l, int32_t t, int32_t frames, double frameHeight,
                           CBitmap* background, const CPoint& off)
    : CAnimKnob(r, l, t, frames, frameHeight, background, off), normalBackground(background) {}

void CAnimKnobZem::setAnimated(bool state) {
    animated = state;
    setDirty(true);
}

void CAnimKnobZem::draw(CDrawContext* context) {
    setDirty(false);
    context->setDrawMode(kAntiAliasing | kNonIntegralMode);
    if (!animated && altBitmap)
        altBitmap->draw(context, size, offset, 1.f);
    else
        CAnimKnob::draw(context);
    if (centredOverlayBitmap) {
        // Half sizes and centre are cut to whole numbers, so the overlay's edges fall on whole
        // pixels: 20 wide in a view from 10 to 50 gives 20 to 40.
        const auto hw = static_cast<int64_t>(centredOverlayBitmap->getWidth() * 0.5);
        const auto cx = static_cast<int64_t>((size.left + size.right) * 0.5);
        const auto hh = static_cast<int64_t>(centredOverlayBitmap->getHeight() * 0.5);
        const auto cy = static_cast<int64_t>((size.top + size.bottom) * 0.5);
        const CRect r(static_cast<CCoord>(cx - hw), static_cast<CCoord>(cy - hh), static_cast<CCoord>(cx + hw),
                      static_cast<CCoord>(cy + hh));
        centredOverlayBitmap->draw(context, r, offset, 1.f);
    } else if (overlayBitmap) {
        overlayBitmap->draw(context, size, offset, 1.f);
    }
    if (showNeedle) {
        const CColor light(222, 222, 222, 180);
        context->setFillColor(light);
        context->setFrameColor(light);
        // A view 80 wide gives qw = 20, so the needle runs from -28 to 12 before it is turned
        // about the view's centre.
        const double qw = getWidth() * 0.25;
        const double qh = getHeight() * 0.25;
        CGraphicsPath* path = context->createRoundRectGraphicsPath(CRect(-qw - 8.0, -1.5, qw - 8.0, 1.5), 2.0);
        CGraphicsTransform t;
        t.rotate(value * 270.0 - 45.0);
        t.translate(size.left + 2 * qw, size.top + 2 * qh);
        context->drawGraphicsPath(path, kPathFilled, &t);
        path->forget();
    }
}

CMouseEventResult CAnimKnobZem::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (hitCircle) {
        const float dx = static_cast<float>(where.x - hitCentreX);
        const float dy = static_cast<float>(where.y - hitCentreY);
        if (dx * dx + dy * dy > hitRadiusSquared) return kMouseEventNotHandled;
    }
    // With altBitmap set the press ends here, even while animated is true, and the kit knob never
    // sees it.
    if (altBitmap) return kMouseEventHandled;
    if ((buttons & kRButton) && rightClickReset) {
        setValue(0.f);
        if (listener) listener->valueChanged(this);
        invalid();
    }
    const CMouseEventResult result = CKnob::onMouseDown(where, buttons);
    if ((buttons & kButtonMask) == kLButton && (buttons & kModifierMask & kDefaultValueModifier)) invalid();
    return result;
}

CMouseEventResult CAnimKnobZem::onMouseEntered(CPoint&, const CButtonState&) {
    if (hoverBackground) {
        setBackground(hoverBackground);
        invalid();
    }
    return kMouseEventHandled;
}

CMouseEventResult CAnimKnobZem::onMouseExited(CPoint&, const CButtonState&) {
    if (hoverBackground) {
        // Undoes the swap made on entering; without a hoverBackground neither handler touches the
        // background.
        setBackground(normalBackground);
        invalid();
    }
    return kMouseEventHandled;
}

bool CAnimKnobZem::onWheel(const CPoint& where, const float& distance, const CButtonState& buttons) {
    setDirty(true);
    return CKnob::onWheel(where, distance, buttons);
}
