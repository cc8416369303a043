/*
 * Paints a knob in layers and filters mouse input before the kit's knob code sees it. The layers
 * go from the strip or still picture through one overlay to the needle, so later ones cover
 * earlier ones. Entering and leaving swap the background that the strip is drawn from.
 */
#include "widgets/canimknobzem.h"

using namespace VSTGUI;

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
        // The casts cut to whole pixels: an overlay 25 wide in a view from 10 to 51 has half width
        // 12 and centre 30, so it is drawn from 18 to 42.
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
        const double qw = getWidth() * 0.25;
        const double qh = getHeight() * 0.25;
        // The needle is built around the origin so that the rotation turns it about the knob's
        // centre, to which the translation then moves it. In a knob 40 wide it runs from -18 to 2.
        // Values 0, 0.5 and 1 give -45, 90 and 225 degrees.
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
        // Compares squares and so needs no root: for a radius of 20 the field holds 400, and a
        // press 12 across and 16 down from the centre (144 + 256) still counts.
        if (dx * dx + dy * dy > hitRadiusSquared) return kMouseEventNotHandled;
    }
    // Looks at altBitmap alone, so presses are swallowed even while `animated` is true and the
    // strip shows.
    if (altBitmap) return kMouseEventHandled;
    if ((buttons & kRButton) && rightClickReset) {
        // The value is set before the listener is told, so it reads 0. The press then still goes
        // on to CKnob.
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
        setBackground(normalBackground);
        invalid();
    }
    return kMouseEventHandled;
}

bool CAnimKnobZem::onWheel(const CPoint& where, const float& distance, const CButtonState& buttons) {
    setDirty(true);
    return CKnob::onWheel(where, distance, buttons);
}
