/*
 * Sends a clipped rectangle of a cairo image to an X drawable, either by handing Xlib the image's
 * own rows or by building a converted copy. The constructor looks at the default visual and the
 * server's pixmap formats once and settles which path applies; copy() then clips, picks the path
 * and issues XPutImage. The mask helpers serve the converting path alone. The graphics context
 * lasts as long as the copier, so the display connection must still be open when the copier is
 * destroyed.
 */
#include "platform/x11/x11_image_copy.h"

#include <X11/Xutil.h>
#include <algorithm>
#include <cairo.h>
#include <cstdint>
#include <cstdlib>

namespace VSTGUI {

namespace {

// Position and width of the bits of a channel mask.
void maskShift(unsigned long mask, int& shift, int& bits) {
    shift = 0;
    bits = 0;
    // A mask without a set bit would give the first loop nothing to stop at; zero bits make
    // scaleChannel() return 0.
    if (mask == 0) return;
    while (((mask >> shift) & 1) == 0) ++shift;
    while (((mask >> (shift + bits)) & 1) != 0) ++bits;
}

// Fits an 8-bit channel to the mask by dropping low bits or appending zeros. For the mask 0xf800
// (shift 11, 5 bits), 255 >> 3 is 31, and 31 << 11 is 0xf800.
unsigned long scaleChannel(uint32_t value8, int shift, int bits) {
    if (bits <= 0) return 0;
    const unsigned long v =
        bits >= 8 ? (static_cast<unsigned long>(value8) << (bits - 8)) : (value8 >> (8 - bits));
    return v << shift;
}

bool hostIsLittleEndian() {
    const uint16_t probe = 1;
    return *reinterpret_cast<const uint8_t*>(&probe) == 1;
}

} // namespace

X11ImageCopier::X11ImageCopier(Display* d, int screen, Drawable t)
    : display(d), target(t), visual(DefaultVisual(d, screen)), depth(DefaultDepth(d, screen)) {
    gc = XCreateGC(display, target, 0, nullptr);
    trueColor = visual->c_class == TrueColor;
    direct = false;
    // Matching masks are not enough: a server may pack depth 24 into 3 bytes per pixel, so the
    // pixmap formats must confirm 32 bits as well.
    if (trueColor && depth == 24 && visual->red_mask == 0xff0000 && visual->green_mask == 0xff00 &&
        visual->blue_mask == 0xff) {
        int count = 0;
        XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
        for (int i = 0; i < count; ++i)
            if (formats[i].depth == 24 && formats[i].bits_per_pixel == 32) direct = true;
        if (formats) XFree(formats);
    }
}

X11ImageCopier::~X11ImageCopier() {
    XFreeGC(display, gc);
}

void X11ImageCopier::copy(cairo_surface_t* image, int x, int y, int width, int height) {
    if (!trueColor || image == nullptr || cairo_surface_get_type(image) != CAIRO_SURFACE_TYPE_IMAGE) return;
    const cairo_format_t format = cairo_image_surface_get_format(image);
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) return;
    // Pending drawing has to reach the image memory before it is read directly.
    cairo_surface_flush(image);
    const int imageW = cairo_image_surface_get_width(image);
    const int imageH = cairo_image_surface_get_height(image);
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    // With x = -5 and width = 20 the copy covers columns 0 to 14: x0 is 0 and x1 is 15, exclusive.
    const int x1 = std::min(imageW, x + width), y1 = std::min(imageH, y + height);
    if (x1 <= x0 || y1 <= y0) return;
    unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    if (data == nullptr) return;

    if (direct) {
        // The image's rows as they are: 32-bit pixels 0x00RRGGBB (alpha ignored by depth 24) in the
        // host's byte order, which Xlib swaps if the server's differs.
        XImage* xi = XCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, 0,
                                  reinterpret_cast<char*>(data), static_cast<unsigned>(imageW),
                                  static_cast<unsigned>(imageH), 32, stride);
        if (xi == nullptr) return;
        // XCreateImage presets the server's byte order, but these pixels were written by the host.
        xi->byte_order = hostIsLittleEndian() ? LSBFirst : MSBFirst;
        XPutImage(display, target, gc, xi, x0, y0, x0, y0, static_cast<unsigned>(x1 - x0),
                  static_cast<unsigned>(y1 - y0));
        xi->data = nullptr; // the pixels belong to cairo
        XDestroyImage(xi);
        return;
    }

    // Any other TrueColor layout: convert the rectangle pixel by pixel.
    int rs, rb, gs, gb, bs, bb;
    maskShift(visual->red_mask, rs, rb);
    maskShift(visual->green_mask, gs, gb);
    maskShift(visual->blue_mask, bs, bb);
    const unsigned w = static_cast<unsigned>(x1 - x0), h = static_cast<unsigned>(y1 - y0);
    // A row length of 0 lets Xlib work it out from the width and the 32-bit padding; the
    // allocation below relies on the result.
    XImage* xi =
        XCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, 0, nullptr, w, h, 32, 0);
    if (xi == nullptr) return;
    xi->data = static_cast<char*>(std::malloc(static_cast<size_t>(xi->bytes_per_line) * h));
    if (xi->data == nullptr) {
        XDestroyImage(xi);
        return;
    }
    for (unsigned row = 0; row < h; ++row) {
        // The stride counts bytes, so it is applied before the cast; x0 counts pixels, so it is
        // added after.
        const uint32_t* src =
            reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y0 + row) * stride) + x0;
        for (unsigned col = 0; col < w; ++col) {
            const uint32_t p = src[col];
            const unsigned long pixel = scaleChannel((p >> 16) & 0xff, rs, rb) |
                                        scaleChannel((p >> 8) & 0xff, gs, gb) |
                                        scaleChannel(p & 0xff, bs, bb);
            XPutPixel(xi, static_cast<int>(col), static_cast<int>(row), pixel);
        }
    }
    // The converted image holds just the clipped rectangle, so its source origin is 0, 0 and not
    // x0, y0 as on the direct path.
    XPutImage(display, target, gc, xi, 0, 0, x0, y0, w, h);
    XDestroyImage(xi); // frees the converted pixels
}

} // namespace VSTGUI
