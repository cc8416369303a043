/*
 * Picks one frame of a vertical film strip from the knob's normalised value and draws that part of
 * the bitmap at the view's place.
 */
#include "platform/gui/canimknob.h"

#include "platform/gui/cbitmap.h"

#include <cmath>

namespace VSTGUI {

CAnimKnob::CAnimKnob(const CRect& r, IControlListener* l, int32_t t, int32_t frames, CCoord height,
                     CBitmap* background, const CPoint& off)
    : CKnob(r, l, t, background, nullptr, off), subPixmaps(frames), heightOfOneImage(height) {}

CAnimKnob::CAnimKnob(const CRect& r, IControlListener* l, int32_t t, CBitmap* background, const CPoint& off)
    : CKnob(r, l, t, background, nullptr, off), subPixmaps(0), heightOfOneImage(r.getHeight()) {
    // Without a background or a positive height the frame count stays 0, and draw then shows
    // nothing.
    if (background && heightOfOneImage > 0)
        subPixmaps = static_cast<int32_t>(background->getHeight() / heightOfOneImage);
}

int32_t CAnimKnob::getFrameIndex() const {
    if (subPixmaps <= 0) return 0;
    float v = getValueNormalized();
    if (bInverseBitmap) v = 1.f - v;
    // With 5 frames, value 0.6 gives floor(2.4) = 2, or floor(1.6) = 1 when inverted; the last
    // frame needs the full value 1.
    auto index = static_cast<int32_t>(std::floor(static_cast<double>(v) * (subPixmaps - 1)));
    if (index < 0) index = 0;
    if (index > subPixmaps - 1) index = subPixmaps - 1;
    return index;
}

void CAnimKnob::draw(CDrawContext* context) {
    CBitmap* strip = getBackground();
    if (strip && subPixmaps > 0 && heightOfOneImage > 0) {
        CPoint where = offset;
        where.y += getFrameIndex() * heightOfOneImage;
        strip->draw(context, size, where);
    }
    setDirty(false);
}

} // namespace VSTGUI
