// Pictures laid over others: the envelope section's veil, the equaliser's glass and handle, and
// the thin rule beside the distortion caption.

#include "tools/artgen/art_constants.h"
#include "tools/artgen/pictures.h"

namespace artgen {

void drawMask(const Canvas& c, int) {
    cairo_t* cr = c.cr;
    // The panel colour at about 70 % over the envelope section, rounded like the section.
    const double inset = 0.5;
    roundedRect(cr, inset, inset, kMaskW - 2 * inset, kMaskH - 2 * inset, kTrayRadius - 3);
    fillVertical(cr, 0, kMaskH, colour::kTrayTop, colour::kTrayBottom, 0.7, true);
    cairo_set_line_width(cr, 1);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
    cairo_stroke(cr);
}

void drawEqGlass(const Canvas& c, int) {
    cairo_t* cr = c.cr;
    // A gloss over the upper part and a faint diagonal sheen; the rest stays clear.
    cairo_rectangle(cr, 0, 0, kGlassW, kGlassH * 0.45);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, kGlassH * 0.45);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.16);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0.0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_move_to(cr, kGlassW * 0.55, 0);
    cairo_line_to(cr, kGlassW * 0.72, 0);
    cairo_line_to(cr, kGlassW * 0.52, kGlassH);
    cairo_line_to(cr, kGlassW * 0.35, kGlassH);
    cairo_close_path(cr);
    cairo_pattern_t* s = cairo_pattern_create_linear(kGlassW * 0.35, 0, kGlassW * 0.72, 0);
    cairo_pattern_add_color_stop_rgba(s, 0, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(s, 0.5, 1, 1, 1, 0.05);
    cairo_pattern_add_color_stop_rgba(s, 1, 1, 1, 1, 0);
    cairo_set_source(cr, s);
    cairo_fill(cr);
    cairo_pattern_destroy(s);
    cairo_rectangle(cr, 0.5, 0.5, kGlassW - 1, kGlassH - 1);
    cairo_set_line_width(cr, 1);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.12);
    cairo_stroke(cr);
}

void drawEqHandle(const Canvas& c, int) {
    cairo_t* cr = c.cr;
    const double m = kEqHandleW / 2.0;
    cairo_new_path(cr);
    cairo_arc(cr, m, m, m - 1.5, 0, 2 * kPi);
    cairo_set_source_rgba(cr, 1, 0.58, 0, 0.22);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.6);
    setColour(cr, colour::kAccent);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_arc(cr, m, m, 1.3, 0, 2 * kPi);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
    cairo_fill(cr);
}

void drawRule(const Canvas& c, int) {
    cairo_t* cr = c.cr;
    cairo_rectangle(cr, 0, 0, kRuleW, kRuleH);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, kRuleW, 0);
    addStop(p, 0, colour::kInk, 0.0);
    addStop(p, 0.15, colour::kInk, 0.45);
    addStop(p, 0.85, colour::kInk, 0.45);
    addStop(p, 1, colour::kInk, 0.0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

} // namespace artgen
