/*
 * Creates an image with a cairo context on it, to be drawn on like other contexts and then painted
 * into another one with copyFrom. Coordinates are in units; the surface's device scale turns them
 * into pixels.
 */
#include "platform/gui/coffscreencontext.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>

namespace VSTGUI {

COffscreenContext* COffscreenContext::create(CFrame* /*frame*/, CCoord width, CCoord height,
                                             double scaleFactor) {
    // Written as a negation so that NaN falls back to 1 as well as zero and negative scales.
    if (!(scaleFactor > 0)) scaleFactor = 1.0;
    width = std::max<CCoord>(0, width);
    height = std::max<CCoord>(0, height);
    // Rounded up so that a partly covered last pixel has room: 10.5 units at scale 1.5 are 15.75
    // pixels, hence 16.
    const int pw = static_cast<int>(std::ceil(width * scaleFactor));
    const int ph = static_cast<int>(std::ceil(height * scaleFactor));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
    cairo_surface_set_device_scale(surface, scaleFactor, scaleFactor);
    cairo_t* cr = cairo_create(surface);
    auto* ctx = new COffscreenContext(surface, cr, width, height, scaleFactor);
    cairo_destroy(cr);
    return ctx;
}

COffscreenContext::COffscreenContext(cairo_surface_t* s, cairo_t* cr, CCoord w, CCoord h, double scale)
    : CDrawContext(cr, scale), surface(s), width(w), height(h) {}

COffscreenContext::~COffscreenContext() {
    cairo_surface_destroy(surface);
}

void COffscreenContext::copyFrom(CDrawContext* dest, CRect destRect, CPoint srcOffset) {
    if (!dest) return;
    cairo_surface_flush(cairo_get_target(getCairo()));
    cairo_t* dcr = dest->getCairo();
    destRect.normalize();
    cairo_save(dcr);
    cairo_new_path(dcr);
    cairo_rectangle(dcr, destRect.left, destRect.top, destRect.getWidth(), destRect.getHeight());
    cairo_clip(dcr);
    // Places the image's origin so that srcOffset lands on the corner of destRect: with left 50
    // and srcOffset.x 20 the origin is at 30.
    cairo_set_source_surface(dcr, surface, destRect.left - srcOffset.x, destRect.top - srcOffset.y);
    if (dest->getScaleFactor() == getScaleFactor())
        cairo_pattern_set_filter(cairo_get_source(dcr), CAIRO_FILTER_NEAREST);
    cairo_paint(dcr);
    cairo_restore(dcr);
}

} // namespace VSTGUI
