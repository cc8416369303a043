/*
 * Paints a level bar by splitting the view between two bitmaps at a boundary worked out on each
 * draw. The level shown last is kept in oldValue, so draw both reads and advances the animation
 * state. Bitmap references are taken when a bitmap is set or the meter is copied, and given back
 * on replacement or destruction.
 */
#include "platform/gui/cvumeter.h"

#include "platform/gui/cbitmap.h"

#include <algorithm>
#include <cmath>

namespace VSTGUI {

CVuMeter::CVuMeter(const CRect& r, CBitmap* on, CBitmap* off, int32_t n, int32_t s)
    : CControl(r), nbLed(n), style(s), rectOn(r), rectOff(r) {
    setOnBitmap(on);
    setOffBitmap(off);
    setWantsFocus(false);
    CView::setDirty(false);
}

CVuMeter::CVuMeter(const CVuMeter& v)
    : CControl(v), onBitmap(v.onBitmap), offBitmap(v.offBitmap), nbLed(v.nbLed), style(v.style),
      decreaseValue(v.decreaseValue), rectOn(v.rectOn), rectOff(v.rectOff) {
    // The copy shares the bitmaps, so it needs references of its own for its destructor to
    // release.
    if (onBitmap) onBitmap->remember();
    if (offBitmap) offBitmap->remember();
}

CVuMeter::~CVuMeter() {
    if (onBitmap) onBitmap->forget();
    if (offBitmap) offBitmap->forget();
}

void CVuMeter::setOnBitmap(CBitmap* bitmap) {
    if (bitmap == onBitmap) return;
    if (bitmap) bitmap->remember();
    if (onBitmap) onBitmap->forget();
    onBitmap = bitmap;
    CView::setDirty(true);
}

void CVuMeter::setOffBitmap(CBitmap* bitmap) {
    if (bitmap == offBitmap) return;
    if (bitmap) bitmap->remember();
    if (offBitmap) offBitmap->forget();
    offBitmap = bitmap;
    CView::setDirty(true);
}

void CVuMeter::setDirty(bool state) {
    CView::setDirty(state);
}

void CVuMeter::setViewSize(const CRect& rect, bool invalidate) {
    CControl::setViewSize(rect, invalidate);
    rectOn = rect;
    rectOff = rect;
}

void CVuMeter::draw(CDrawContext* context) {
    auto clamp = [this](float v) {
        if (std::isnan(v)) return getMin();
        return std::min(getMax(), std::max(getMin(), v));
    };
    const float target = clamp(value);
    // With range 0..1, step 0.1, oldValue 0.8 and value 0.3 the bar shows 0.7. A rise to 0.9 fails
    // the test below and is shown at once. When the bar arrives, oldValue takes the unclamped
    // value, so an out-of-range value still compares equal.
    float bar = clamp(oldValue) - decreaseValue;
    if (!(bar > target)) bar = target;
    // Once the bar has come down to the value the meter counts as drawn.
    oldValue = (bar == target) ? value : bar;

    const float range = getRange();
    double t = range != 0.f ? (bar - getMin()) / range : 0.0;
    t = std::min(1.0, std::max(0.0, t));
    if (style & kHorizontal) {
        double lit = t;
        // Rounds to the nearest LED: 10 LEDs at t = 0.34 give trunc(3.9) / 10 = 0.3.
        if (nbLed > 0) lit = std::trunc(nbLed * t + 0.5) / nbLed;
        const CCoord onWidth = lit * rectOn.getWidth();
        if (offBitmap) {
            const CRect r(rectOff.left + onWidth, rectOff.top, rectOff.right, rectOff.bottom);
            // The source offset equals the shift of the rectangle, so the picture stays in place
            // while the boundary moves.
            offBitmap->draw(context, r, CPoint(onWidth, 0));
        }
        if (onBitmap)
            onBitmap->draw(context, CRect(rectOn.left, rectOn.top, rectOn.left + onWidth, rectOn.bottom));
    } else {
        // Counts the dark part from the top, so a half LED rounds to dark: 10 LEDs at t = 0.25
        // give 8 dark, 2 lit.
        double dark = 1.0 - t;
        if (nbLed > 0) dark = std::trunc(nbLed * (1.0 - t) + 0.5) / nbLed;
        const CCoord offHeight = dark * rectOn.getHeight();
        if (offBitmap)
            offBitmap->draw(context,
                            CRect(rectOff.left, rectOff.top, rectOff.right, rectOff.top + offHeight));
        if (onBitmap) {
            const CRect r(rectOn.left, rectOn.top + offHeight, rectOn.right, rectOn.bottom);
            onBitmap->draw(context, r, CPoint(0, offHeight));
        }
    }
    CView::setDirty(false);
}

} // namespace VSTGUI
