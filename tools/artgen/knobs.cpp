// Knob bodies: light, with a soft shadow and a fine rim, centred in the vector knob's inner square.
// No pointer: the editor draws the needle over them.

#include "tools/artgen/art_constants.h"
#include "tools/artgen/pictures.h"

#include <cmath>

namespace artgen {

namespace {

void knobBody(const Canvas& c, double cx, double cy, double r, bool hover) {
    cairo_t* cr = c.cr;
    const Box b{cx - r, cy - r, 2 * r, 2 * r};
    auto disc = [&](cairo_t* t) { cairo_new_sub_path(t); cairo_arc(t, cx, cy, r, 0, 2 * kPi); };
    dropShadow(c, b, disc, r * 0.2, r * 0.04, r * 0.14, Rgb{30, 22, 14}, 0.42);
    if (hover) {
        // A light accent ring around the body.
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, r + r * 0.1, 0, 2 * kPi);
        cairo_set_line_width(cr, r * 0.08);
        setColour(cr, colour::kAccent, 0.85);
        cairo_stroke(cr);
    }
    // Side of the body: darker at the bottom right.
    cairo_new_path(cr);
    disc(cr);
    cairo_pattern_t* side = cairo_pattern_create_linear(cx - r, cy - r, cx + r, cy + r);
    addStop(side, 0, Rgb{252, 251, 248});
    addStop(side, 1, Rgb{176, 170, 161});
    cairo_set_source(cr, side);
    cairo_fill(cr);
    // The face: a slightly smaller, nearly flat disc with a soft light from the top left.
    const double fr = r * 0.86;
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, fr, 0, 2 * kPi);
    cairo_pattern_t* face = cairo_pattern_create_radial(cx - fr * 0.4, cy - fr * 0.5, fr * 0.1, cx, cy, fr * 1.15);
    addStop(face, 0, Rgb{255, 255, 254});
    addStop(face, 1, hover ? Rgb{240, 236, 229} : Rgb{234, 230, 222});
    cairo_set_source(cr, face);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(face);
    // Fine rim between face and side.
    cairo_pattern_t* rim = cairo_pattern_create_linear(cx, cy - fr, cx, cy + fr);
    cairo_pattern_add_color_stop_rgba(rim, 0, 1, 1, 1, 0.9);
    cairo_pattern_add_color_stop_rgba(rim, 1, 0.45, 0.4, 0.34, 0.45);
    cairo_set_source(cr, rim);
    cairo_set_line_width(cr, std::max(0.5, r * 0.04));
    cairo_stroke(cr);
    cairo_pattern_destroy(rim);
    cairo_pattern_destroy(side);
    // Outer edge.
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r - 0.25, 0, 2 * kPi);
    cairo_set_line_width(cr, 0.5);
    cairo_set_source_rgba(cr, 0.22, 0.19, 0.15, 0.55);
    cairo_stroke(cr);
    // A small dished centre cap inside the needle's short end.
    const double capR = r * 0.26;
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, capR, 0, 2 * kPi);
    cairo_pattern_t* cap = cairo_pattern_create_linear(cx, cy - capR, cx, cy + capR);
    addStop(cap, 0, Rgb{222, 217, 209});
    addStop(cap, 1, Rgb{250, 249, 246});
    cairo_set_source(cr, cap);
    cairo_fill(cr);
    cairo_pattern_destroy(cap);
}

} // namespace

void drawKnob(const Canvas& c, int frame) {
    knobBody(c, kKnobCentreX, kKnobCentreY, kKnobInnerRadius - 3, frame == 1);
}

void drawSmallKnob(const Canvas& c, int) { knobBody(c, kKnobSW / 2.0, kKnobSW / 2.0 - 0.5, kKnobSW / 2.0 - 3, false); }

} // namespace artgen
