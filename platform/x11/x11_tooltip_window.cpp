/*
 * Shows one line of text in a small window that the window manager leaves alone. show() measures
 * the text, keeps the window on the screen, creates it on first use and paints it; handleEvent()
 * repaints from the remembered text and size. hide() only unmaps, so the window and its copier are
 * reused until destruction.
 */
#include "platform/x11/x11_tooltip_window.h"

#include "platform/gui/cdrawcontext.h"
#include "platform/gui/cfont.h"
#include "platform/x11/x11_image_copy.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>

namespace VSTGUI {

namespace {
constexpr int kPadding = 4;
constexpr CColor kTooltipBackground(255, 255, 225);
constexpr CColor kTooltipText(25, 25, 25);
} // namespace

X11TooltipWindow::X11TooltipWindow(Display* d, int s) : display(d), screen(s) {}

X11TooltipWindow::~X11TooltipWindow() {
    // The copier draws to this window, so it goes first.
    copier.reset();
    if (win != None) XDestroyWindow(display, win);
}

void X11TooltipWindow::show(const std::string& text, int rootX, int rootY) {
    if (text.empty()) {
        hide();
        return;
    }
    const CFontRef font = kNormalFontSmall;
    // A text 50.2 pixels wide gives 51 + 8 = 59.
    width = static_cast<int>(std::ceil(font->getStringWidth(text.c_str()))) + 2 * kPadding;
    height = static_cast<int>(std::ceil(font->getSize())) + 2 * kPadding + 2;

    const int screenW = DisplayWidth(display, screen);
    const int screenH = DisplayHeight(display, screen);
    // The outer max wins for a tooltip wider than the screen, so its left edge stays visible. On a
    // 1920 pixel screen, a 100 pixel tooltip asked for at 1900 lands at 1820.
    const int x = std::max(0, std::min(rootX, screenW - width));
    const int y = std::max(0, std::min(rootY, screenH - height));

    if (win == None) {
        XSetWindowAttributes a{};
        a.override_redirect = True;
        // The server fills exposed areas with this before paint() runs; as 0xRRGGBB it equals
        // kTooltipBackground.
        a.background_pixel = 0xffffe1;
        a.border_pixel = 0x767676;
        a.save_under = True;
        a.event_mask = ExposureMask;
        win = XCreateWindow(display, RootWindow(display, screen), x, y, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), 1, CopyFromParent, InputOutput, CopyFromParent,
                            CWOverrideRedirect | CWBackPixel | CWBorderPixel | CWSaveUnder | CWEventMask, &a);
        copier = std::make_unique<X11ImageCopier>(display, screen, win);
    } else {
        XMoveResizeWindow(display, win, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height));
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
    // Exposures come in runs, and paint() redraws everything, so the last one of a run is enough.
    if (event.type == Expose && event.xexpose.count == 0) paint();
    return true;
}

void X11TooltipWindow::paint() {
    if (!shown || !copier) return;
    // The kit draws the text into an image, which goes to the window as it is.
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(image);
    {
        // The enclosing block ends this object's life before cairo_destroy() releases the cairo
        // context it draws with.
        CDrawContext context(cr);
        const CRect all(0, 0, width, height);
        context.setFillColor(kTooltipBackground);
        context.drawRect(all, kDrawFilled);
        context.setFont(kNormalFontSmall);
        context.setFontColor(kTooltipText);
        context.drawString(shownText.c_str(), CRect(all).inset(kPadding, 0), kLeftText);
    }
    cairo_destroy(cr);
    copier->copy(image, 0, 0, width, height);
    cairo_surface_destroy(image);
    XFlush(display);
}

} // namespace VSTGUI
