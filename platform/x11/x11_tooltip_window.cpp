#include "platform/x11/x11_tooltip_window.h"

#include <algorithm>
#include <cairo-xlib.h>
#include <cairo.h>
#include <cmath>

namespace VSTGUI {

namespace {
constexpr double kFontSize = 12.0;
constexpr int kPadding = 4;

void selectFont(cairo_t* cr) {
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, kFontSize);
}
} // namespace

X11TooltipWindow::X11TooltipWindow(Display* d, int s) : display(d), screen(s) {}

X11TooltipWindow::~X11TooltipWindow() {
    if (surface) cairo_surface_destroy(surface);
    if (win != None) XDestroyWindow(display, win);
}

void X11TooltipWindow::show(const std::string& text, int rootX, int rootY) {
    if (text.empty()) {
        hide();
        return;
    }
    // Measure on a scratch surface; the window takes the text's size.
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(scratch);
    selectFont(cr);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    cairo_font_extents_t font;
    cairo_font_extents(cr, &font);
    cairo_destroy(cr);
    cairo_surface_destroy(scratch);
    width = static_cast<int>(std::ceil(extents.x_advance)) + 2 * kPadding;
    height = static_cast<int>(std::ceil(font.ascent + font.descent)) + 2 * kPadding;

    const int screenW = DisplayWidth(display, screen);
    const int screenH = DisplayHeight(display, screen);
    const int x = std::max(0, std::min(rootX, screenW - width));
    const int y = std::max(0, std::min(rootY, screenH - height));

    if (win == None) {
        XSetWindowAttributes a{};
        a.override_redirect = True;
        a.background_pixel = 0xffffe1;
        a.border_pixel = 0x767676;
        a.save_under = True;
        a.event_mask = ExposureMask;
        win = XCreateWindow(display, RootWindow(display, screen), x, y, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), 1, CopyFromParent, InputOutput, CopyFromParent,
                            CWOverrideRedirect | CWBackPixel | CWBorderPixel | CWSaveUnder | CWEventMask, &a);
        surface = cairo_xlib_surface_create(display, win, DefaultVisual(display, screen), width, height);
    } else {
        XMoveResizeWindow(display, win, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height));
        cairo_xlib_surface_set_size(surface, width, height);
    }
    shownText = text;
    XMapRaised(display, win);
    shown = true;
    paint();
}

void X11TooltipWindow::hide() {
    if (!shown) return;
    XUnmapWindow(display, win);
    shown = false;
    shownText.clear();
    XFlush(display);
}

bool X11TooltipWindow::handleEvent(const XEvent& event) {
    if (win == None || event.xany.window != win) return false;
    if (event.type == Expose && event.xexpose.count == 0) paint();
    return true;
}

void X11TooltipWindow::paint() {
    if (!shown || surface == nullptr) return;
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1.0, 1.0, 0xe1 / 255.0);
    cairo_paint(cr);
    selectFont(cr);
    cairo_font_extents_t font;
    cairo_font_extents(cr, &font);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_move_to(cr, kPadding, kPadding + font.ascent);
    cairo_show_text(cr, shownText.c_str());
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    XFlush(display);
}

} // namespace VSTGUI
