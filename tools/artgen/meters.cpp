// The meters' lit and unlit bars and the threshold fader's cap.

#include "tools/artgen/art_constants.h"
#include "tools/artgen/pictures.h"

#include <cmath>

namespace artgen {

namespace {

constexpr double kSegment = 4;  // one segment every 4 pixels: 3 lit, 1 gap

// Colour of a lit segment whose top is at y: green, amber near the top, red at the top.
Rgb segmentColour(double y) {
    const double t = 1.0 - y / kMeterH;  // 0 at the bottom, 1 at the top
    if (t > 0.93) return colour::kMeterRed;
    if (t > 0.78) return colour::kMeterAmber;
    return colour::kMeterGreen;
}

void bar(const Canvas& c, bool lit) {
    cairo_t* cr = c.cr;
    cairo_rectangle(cr, 0, 0, kMeterW, kMeterH);
    setColour(cr, lit ? Rgb{20, 22, 26} : Rgb{30, 33, 40});
    cairo_fill(cr);
    for (double y = 0; y < kMeterH; y += kSegment) {
        const Rgb col = segmentColour(y);
        cairo_rectangle(cr, 0.5, y + 0.5, kMeterW - 1, kSegment - 1);
        if (lit) {
            cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, kMeterW, 0);
            addStop(p, 0, darken(col, 0.2));
            addStop(p, 0.45, lighten(col, 0.35));
            addStop(p, 1, darken(col, 0.25));
            cairo_set_source(cr, p);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
        } else {
            setColour(cr, mix(Rgb{44, 48, 56}, col, 0.14));
            cairo_fill(cr);
        }
    }
}

void cap(const Canvas& c, bool lit) {
    cairo_t* cr = c.cr;
    const double s = kFaderHandleW;
    const Box b{1.5, 2, s - 3, s - 4.5};
    auto shape = [&](cairo_t* t) { roundedRect(t, b, 3); };
    dropShadow(c, b, shape, 1.4, 0, 1.2, Rgb{30, 22, 14}, 0.5);
    shape(cr);
    if (lit) fillVertical(cr, b.y, b.bottom(), Rgb{255, 196, 96}, colour::kAccentDeep);
    else fillVertical(cr, b.y, b.bottom(), Rgb{252, 250, 246}, Rgb{206, 200, 190});
    roundedRect(cr, b.x + 0.5, b.y + 0.5, b.w - 1, b.h - 1, 2.5);
    if (lit) cairo_set_source_rgba(cr, 0.5, 0.22, 0, 0.85);
    else cairo_set_source_rgba(cr, 0.25, 0.22, 0.18, 0.6);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // Grip ridges with the centre line in ink (the track's lines meet the cap's middle).
    const double mid = s / 2;
    for (double dy : {-3.0, 0.0, 3.0}) {
        cairo_move_to(cr, b.x + 2.5, mid + dy);
        cairo_line_to(cr, b.right() - 2.5, mid + dy);
        cairo_set_line_width(cr, dy == 0 ? 1.2 : 0.8);
        if (lit) cairo_set_source_rgba(cr, 1, 1, 1, dy == 0 ? 1.0 : 0.6);
        else if (dy == 0) setColour(cr, colour::kInk);
        else cairo_set_source_rgba(cr, 0.3, 0.27, 0.22, 0.45);
        cairo_stroke(cr);
    }
}

} // namespace

void drawMeterLit(const Canvas& c, int) { bar(c, true); }
void drawMeterUnlit(const Canvas& c, int) { bar(c, false); }
void drawFaderHandle(const Canvas& c, int) { cap(c, false); }
void drawFaderHandleLit(const Canvas& c, int) { cap(c, true); }

} // namespace artgen
