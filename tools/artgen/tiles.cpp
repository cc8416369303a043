// The drop tiles from which the frozen hit is dragged out: a waveform of a hit, one or four beat
// marks under it and a grip at the right, so that they read as "drag me".

#include "tools/artgen/art_constants.h"
#include "tools/artgen/pictures.h"

#include <cmath>

namespace artgen {

namespace {

void tile(const Canvas& c, int frame, int beats) {
    cairo_t* cr = c.cr;
    const bool hover = frame == 1;
    const double h = static_cast<double>(kDropH) / kDropFrames;
    const Box b{1, 1, kDropW - 2, h - 3};
    auto shape = [&](cairo_t* t) { roundedRect(t, b, 4); };
    dropShadow(c, b, shape, 1.8, 0, 1.1, Rgb{40, 30, 20}, hover ? 0.45 : 0.32);
    shape(cr);
    fillVertical(cr, b.y, b.bottom(), hover ? Rgb{255, 254, 250} : Rgb{248, 246, 241},
                 hover ? Rgb{236, 231, 222} : Rgb{226, 221, 212});
    roundedRect(cr, b.x + 0.5, b.y + 0.5, b.w - 1, b.h - 1, 3.5);
    if (hover) setColour(cr, colour::kAccent);
    else cairo_set_source_rgba(cr, 0.35, 0.31, 0.26, 0.5);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);

    // The hit: a burst that decays over the length of the beats.
    const double x0 = b.x + 4, x1 = b.right() - 9;
    const double mid = b.y + 9.5;
    cairo_save(cr);
    cairo_rectangle(cr, x0, b.y + 2, x1 - x0, 16);
    cairo_clip(cr);
    cairo_new_path(cr);
    const int n = 56;
    for (int i = 0; i <= n; ++i) {
        const double t = static_cast<double>(i) / n;
        const double beatT = std::fmod(t * beats, 1.0);
        const double env = std::exp(-beatT * 5.0) * (beatT < 0.02 ? beatT / 0.02 : 1.0);
        const double a = 6.5 * env * (0.55 + 0.45 * std::fabs(std::sin(i * 1.7)));
        const double x = x0 + t * (x1 - x0);
        cairo_move_to(cr, x, mid - a);
        cairo_line_to(cr, x, mid + a);
    }
    cairo_set_line_width(cr, 0.7);
    setColour(cr, hover ? colour::kAccentDeep : colour::kInk, 0.85);
    cairo_stroke(cr);
    cairo_restore(cr);
    // Beat marks along the bottom edge.
    for (int i = 0; i < beats; ++i) {
        const double x = x0 + (x1 - x0) * i / beats;
        cairo_new_path(cr);
        cairo_rectangle(cr, x, b.bottom() - 4.5, beats == 1 ? x1 - x0 : (x1 - x0) / beats - 1.5, 1.6);
        setColour(cr, i == 0 ? colour::kAccent : colour::kInkSoft, i == 0 ? 1.0 : 0.7);
        cairo_fill(cr);
    }
    // Grip: two columns of three dots.
    for (int col = 0; col < 2; ++col)
        for (int row = 0; row < 3; ++row) {
            cairo_new_path(cr);
            cairo_arc(cr, b.right() - 5.5 + col * 2.4, b.y + b.h / 2 - 2.6 + row * 2.6, 0.65, 0, 2 * kPi);
            setColour(cr, colour::kInkSoft, 0.8);
            cairo_fill(cr);
        }
}

} // namespace

void drawDropOne(const Canvas& c, int frame) { tile(c, frame, 1); }
void drawDropFour(const Canvas& c, int frame) { tile(c, frame, 4); }

} // namespace artgen
