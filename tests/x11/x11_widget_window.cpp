/*
 * Paints test bitmaps whose frames are told apart by colour and reads single window pixels back in
 * the same 0xRRGGBB form, so that a test can compare the two directly. Neither function keeps
 * state between calls.
 */
#include "x11_widget_window.h"

#include <cairo.h>

using namespace VSTGUI;

namespace x11test {

CBitmap* makeStrip(int width, int frameHeight, std::initializer_list<uint32_t> colours) {
    const int frames = static_cast<int>(colours.size());
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, frameHeight * frames);
    cairo_t* cr = cairo_create(s);
    int f = 0;
    for (uint32_t c : colours) {
        cairo_set_source_rgb(cr, ((c >> 16) & 0xff) / 255.0, ((c >> 8) & 0xff) / 255.0, (c & 0xff) / 255.0);
        cairo_rectangle(cr, 0, f * frameHeight, width, frameHeight);
        cairo_fill(cr);
        ++f;
    }
    cairo_destroy(cr);
    auto* platform = new IPlatformBitmap(s);
    auto* bitmap = new CBitmap(platform);
    // The bitmap holds the platform object from here on; dropping the creator's reference leaves
    // the caller just the CBitmap to forget.
    platform->forget();
    return bitmap;
}

uint32_t readPixel(Display* d, Window w, int x, int y) {
    XImage* image = XGetImage(d, w, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return 0xdeadbeef;
    const unsigned long p = XGetPixel(image, 0, 0);
    const Visual* v = DefaultVisual(d, DefaultScreen(d));
    uint32_t rgb = 0;
    int position = 16;
    for (unsigned long mask : {v->red_mask, v->green_mask, v->blue_mask}) {
        int shift = 0, bits = 0;
        while (mask && ((mask >> shift) & 1) == 0) ++shift;
        while (((mask >> (shift + bits)) & 1) != 0) ++bits;
        const auto value = static_cast<uint32_t>((p & mask) >> shift);
        // A 10-bit channel loses its low 2 bits (1023 becomes 255); a 5-bit one is scaled, so 31
        // becomes 31 * 255 / 31 = 255 and 16 becomes 131.
        const uint32_t full = bits >= 8 ? (value >> (bits - 8))
                            : bits > 0 ? (value * 255 / ((1u << bits) - 1)) : 0;
        rgb |= (full & 0xff) << position;
        position -= 8;
    }
    XDestroyImage(image);
    return rgb;
}

} // namespace x11test
