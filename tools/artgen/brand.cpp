// The product's logo (emblem and name) and the about card.

#include "tools/artgen/art_constants.h"
#include "tools/artgen/font.h"
#include "tools/artgen/pictures.h"

#include <cmath>

namespace artgen {

void drawEmblem(const Canvas& c, double x, double y, double size, bool lit) {
    cairo_t* cr = c.cr;
    const double r = size * 0.24;
    const Box b{x, y, size, size};
    auto shape = [&](cairo_t* t) { roundedRect(t, b, r); };
    dropShadow(c, b, shape, size * 0.06, 0, size * 0.04, Rgb{30, 22, 14}, 0.4);
    shape(cr);
    if (lit) fillVertical(cr, y, y + size, Rgb{255, 176, 60}, colour::kAccentDeep);
    else fillVertical(cr, y, y + size, Rgb{58, 63, 77}, colour::kInk);
    // A hit and its decaying envelope: a sharp rise, a short hold and a long curved release.
    const double px = x + size * 0.18, base = y + size * 0.74;
    const double peak = y + size * 0.22;
    cairo_new_path(cr);
    cairo_move_to(cr, px, base);
    cairo_line_to(cr, px + size * 0.1, peak);
    cairo_line_to(cr, px + size * 0.2, peak);
    cairo_curve_to(cr, px + size * 0.32, base - size * 0.1, px + size * 0.5, base, x + size * 0.82, base);
    cairo_set_line_width(cr, size * 0.075);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (lit) cairo_set_source_rgba(cr, 1, 1, 1, 1);
    else setColour(cr, colour::kAccent);
    cairo_stroke(cr);
    // A soft gloss over the upper half.
    roundedRect(cr, x + size * 0.06, y + size * 0.05, size * 0.88, size * 0.42, r * 0.8);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + size * 0.47);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, lit ? 0.35 : 0.16);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

void drawLogo(const Canvas& c, int frame) {
    const bool lit = frame == 1;
    drawEmblem(c, 3, 6, 26, lit);
    // The name, with a faint engraved light edge below it; hovered, it takes the accent.
    drawText(c, "bongrove", 25, 37, 27.5, Align::Left, Rgb{255, 255, 255}, 0.7, -0.2);
    drawText(c, "bongrove", 25, 37, 27, Align::Left, lit ? colour::kAccentDeep : colour::kInk, 1.0, -0.2);
}

void drawAbout(const Canvas& c, int) {
    cairo_t* cr = c.cr;
    const Box card{8, 6, kAboutW - 16, kAboutH - 14};
    auto shape = [&](cairo_t* t) { roundedRect(t, card, 12); };
    dropShadow(c, card, shape, 6, 0, 3, Rgb{30, 22, 14}, 0.45);
    shape(cr);
    fillVertical(cr, card.y, card.bottom(), Rgb{250, 248, 244}, Rgb{236, 232, 225});
    addGrain(c, card, 0.02, 0x61626f7574ull);
    // Re-cut the corners after the grain (which ignores the shape): paint the card edge once more.
    roundedRect(cr, card.x + 0.5, card.y + 0.5, card.w - 1, card.h - 1, 11.5);
    cairo_set_line_width(cr, 1);
    cairo_set_source_rgba(cr, 0.3, 0.26, 0.2, 0.35);
    cairo_stroke(cr);
    roundedRect(cr, card.x + 1.5, card.y + 1.5, card.w - 3, card.h - 3, 10.5);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
    cairo_stroke(cr);
    // Left part: the logo, large.
    drawEmblem(c, 104, 70, 74, false);
    drawText(c, "bongrove", 40, 141, 192, Align::Centre, colour::kInk, 1.0, -0.3);
    drawText(c, kTagline, 7.5, 141, 212, Align::Centre, colour::kInkSoft, 1.0, 1.3);
    // The thin accent rule between the logo and the text.
    cairo_pattern_t* rule = cairo_pattern_create_linear(0, 40, 0, 262);
    addStop(rule, 0, colour::kAccent, 0);
    addStop(rule, 0.2, colour::kAccent, 1);
    addStop(rule, 0.8, colour::kAccent, 1);
    addStop(rule, 1, colour::kAccent, 0);
    cairo_rectangle(cr, 279, 40, 1.5, 222);
    cairo_set_source(cr, rule);
    cairo_fill(cr);
    cairo_pattern_destroy(rule);
}

} // namespace artgen
