// The damping stone: a polished stone seen from above, turning through 270 degrees over 99 frames.
// Its grain and engraved marker turn; shadow, shading and highlight stay where the light is.
// Outside the stone the strip is transparent, so the panel's tick scale shows.

#include "tools/artgen/art_constants.h"
#include "tools/artgen/pictures.h"

#include <cmath>

namespace artgen {

namespace {

constexpr double kRadius = 44.5;

// Angle of the marker (radians, screen coordinates): lower left at 0, up at 0.5, lower right at 1.
double markerAngle(double value) { return (135.0 + 270.0 * value) * kPi / 180.0; }

void grain(const Canvas& c, double cx, double cy, double turn) {
    cairo_t* cr = c.cr;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, turn);
    Noise n(0x73746f6e65ull);
    // Mottling: soft clouds of lighter and darker mineral.
    for (int i = 0; i < 26; ++i) {
        const double a = n.unit() * 2 * kPi;
        const double r = std::sqrt(n.unit()) * kRadius;
        const double x = r * std::cos(a), y = r * std::sin(a);
        const double size = 7 + n.unit() * 16;
        const bool light = n.unit() < 0.45;
        const double alpha = 0.06 + n.unit() * 0.08;
        cairo_pattern_t* blob = cairo_pattern_create_radial(x, y, 0, x, y, size);
        if (light) {
            cairo_pattern_add_color_stop_rgba(blob, 0, 0.93, 0.88, 0.8, alpha);
            cairo_pattern_add_color_stop_rgba(blob, 1, 0.93, 0.88, 0.8, 0);
        } else {
            cairo_pattern_add_color_stop_rgba(blob, 0, 0.08, 0.06, 0.05, alpha * 1.3);
            cairo_pattern_add_color_stop_rgba(blob, 1, 0.08, 0.06, 0.05, 0);
        }
        cairo_new_path(cr);
        cairo_arc(cr, x, y, size, 0, 2 * kPi);
        cairo_set_source(cr, blob);
        cairo_fill(cr);
        cairo_pattern_destroy(blob);
    }
    // Soft strata: broad translucent bands across the stone.
    for (int i = 0; i < 5; ++i) {
        const double off = -kRadius + (i + 0.5) * (2 * kRadius / 5) + n.signedUnit() * 6;
        const double bend = n.signedUnit() * 16;
        const double width = 2 + n.unit() * 5;
        cairo_new_path(cr);
        cairo_move_to(cr, -kRadius - 4, off);
        cairo_curve_to(cr, -kRadius * 0.3, off + bend, kRadius * 0.3, off - bend, kRadius + 4, off + bend * 0.4);
        cairo_set_line_width(cr, width);
        if (i % 2) cairo_set_source_rgba(cr, 1, 0.96, 0.9, 0.035 + n.unit() * 0.03);
        else cairo_set_source_rgba(cr, 0.05, 0.04, 0.03, 0.05 + n.unit() * 0.04);
        cairo_stroke(cr);
    }
    // A thin quartz vein.
    cairo_new_path(cr);
    cairo_move_to(cr, -kRadius, 14);
    cairo_curve_to(cr, -16, 4, 8, 26, kRadius, 10);
    cairo_set_line_width(cr, 0.9);
    cairo_set_source_rgba(cr, 0.95, 0.92, 0.86, 0.22);
    cairo_stroke(cr);
    // Speckles, light and dark, each set filled as one path.
    for (int pass = 0; pass < 2; ++pass) {
        cairo_new_path(cr);
        for (int i = 0; i < 45; ++i) {
            const double a = n.unit() * 2 * kPi;
            const double r = std::sqrt(n.unit()) * (kRadius - 2);
            const double s = 0.35 + n.unit() * 0.55;
            cairo_new_sub_path(cr);
            cairo_arc(cr, r * std::cos(a), r * std::sin(a), s, 0, 2 * kPi);
        }
        if (pass == 0) cairo_set_source_rgba(cr, 1, 0.97, 0.92, 0.22);
        else cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void marker(const Canvas& c, double cx, double cy, double angle) {
    cairo_t* cr = c.cr;
    const double ux = std::cos(angle), uy = std::sin(angle);
    const double r0 = kRadius * 0.42, r1 = kRadius * 0.86;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The groove: shadowed on its upper left edge, lit on its lower right edge.
    cairo_new_path(cr);
    cairo_move_to(cr, cx + ux * r0 + 0.5, cy + uy * r0 + 0.7);
    cairo_line_to(cr, cx + ux * r1 + 0.5, cy + uy * r1 + 0.7);
    cairo_set_line_width(cr, 3.6);
    cairo_set_source_rgba(cr, 1, 0.96, 0.9, 0.28);
    cairo_stroke(cr);
    cairo_move_to(cr, cx + ux * r0, cy + uy * r0);
    cairo_line_to(cr, cx + ux * r1, cy + uy * r1);
    cairo_set_line_width(cr, 3.6);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.75);
    cairo_stroke(cr);
    // Inlay in the groove.
    cairo_move_to(cr, cx + ux * r0 + 0.2, cy + uy * r0 + 0.3);
    cairo_line_to(cr, cx + ux * r1 + 0.2, cy + uy * r1 + 0.3);
    cairo_set_line_width(cr, 2.0);
    cairo_set_source_rgba(cr, 0.96, 0.93, 0.86, 1);
    cairo_stroke(cr);
}

// A layer of the stone's frame size (or of `size` units) in logical units at the canvas's scale.
cairo_surface_t* makeLayer(const Canvas& c, double size) {
    const int px = static_cast<int>(std::ceil(size * c.scale));
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, px, px);
    cairo_surface_set_device_scale(s, c.scale, c.scale);
    return s;
}

// What stays in place in every frame: the shadow and body below the grain, the shading, polish and
// edge above it. Drawn once per scale and reused by all 99 frames.
struct StoneLayers {
    cairo_surface_t* below = nullptr;
    cairo_surface_t* grain = nullptr;  // the grain at turn 0, centred in a square of kGrainSize
    cairo_surface_t* above = nullptr;
    StoneLayers() = default;
    StoneLayers(const StoneLayers&) = delete;
    StoneLayers& operator=(const StoneLayers&) = delete;
    ~StoneLayers() {
        for (cairo_surface_t* s : {below, grain, above})
            if (s) cairo_surface_destroy(s);
    }
};

constexpr double kGrainSize = 2 * kRadius + 8;

void disc(cairo_t* t) {
    cairo_new_sub_path(t);
    cairo_arc(t, kStoneW / 2.0, kStoneW / 2.0, kRadius, 0, 2 * kPi);
}

void drawBelow(cairo_t* cr) {
    const double cx = kStoneW / 2.0, cy = kStoneW / 2.0;
    // The shadow of a disc is round: a radial fade stands in for the blur.
    const double sx = cx + 1.2, sy = cy + 3.5;
    cairo_pattern_t* sh = cairo_pattern_create_radial(sx, sy, kRadius - 5, sx, sy, kRadius + 6);
    cairo_pattern_add_color_stop_rgba(sh, 0, 0.09, 0.07, 0.05, 0.55);
    cairo_pattern_add_color_stop_rgba(sh, 0.45, 0.09, 0.07, 0.05, 0.3);
    cairo_pattern_add_color_stop_rgba(sh, 1, 0.09, 0.07, 0.05, 0);
    cairo_new_path(cr);
    cairo_arc(cr, sx, sy, kRadius + 6, 0, 2 * kPi);
    cairo_set_source(cr, sh);
    cairo_fill(cr);
    cairo_pattern_destroy(sh);
    // Body colour: warm dark basalt.
    disc(cr);
    setColour(cr, Rgb{74, 71, 68});
    cairo_fill(cr);
}

void drawAbove(cairo_t* cr) {
    const double cx = kStoneW / 2.0, cy = kStoneW / 2.0;
    cairo_save(cr);
    disc(cr);
    cairo_clip(cr);
    // Fixed shading: light from the top left, a darker flank at the bottom right.
    cairo_pattern_t* shade = cairo_pattern_create_radial(cx - kRadius * 0.35, cy - kRadius * 0.4, kRadius * 0.1, cx, cy,
                                                         kRadius * 1.05);
    cairo_pattern_add_color_stop_rgba(shade, 0, 1, 0.98, 0.94, 0.22);
    cairo_pattern_add_color_stop_rgba(shade, 0.55, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(shade, 0.85, 0, 0, 0, 0.12);
    cairo_pattern_add_color_stop_rgba(shade, 1, 0, 0, 0, 0.42);
    cairo_rectangle(cr, 0, 0, kStoneW, kStoneW);
    cairo_set_source(cr, shade);
    cairo_fill(cr);
    cairo_pattern_destroy(shade);
    // The polish: a soft highlight towards the top left.
    cairo_save(cr);
    cairo_translate(cr, cx - kRadius * 0.36, cy - kRadius * 0.44);
    cairo_rotate(cr, -kPi / 4);
    cairo_scale(cr, 1.0, 0.55);
    cairo_pattern_t* hl = cairo_pattern_create_radial(0, 0, 0, 0, 0, kRadius * 0.42);
    cairo_pattern_add_color_stop_rgba(hl, 0, 1, 1, 1, 0.42);
    cairo_pattern_add_color_stop_rgba(hl, 1, 1, 1, 1, 0);
    cairo_arc(cr, 0, 0, kRadius * 0.42, 0, 2 * kPi);
    cairo_set_source(cr, hl);
    cairo_fill(cr);
    cairo_pattern_destroy(hl);
    cairo_restore(cr);
    cairo_restore(cr);
    // Edge: a fine dark line and a faint light lip on the lit side.
    disc(cr);
    cairo_set_line_width(cr, 0.8);
    cairo_set_source_rgba(cr, 0.05, 0.04, 0.03, 0.6);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, kRadius - 1.2, kPi * 1.0, kPi * 1.6);
    cairo_set_line_width(cr, 1);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.18);
    cairo_stroke(cr);
}

const StoneLayers& layersFor(const Canvas& c) {
    static StoneLayers cache[3];
    StoneLayers& l = cache[c.scale > 1.5 ? 2 : 1];
    if (!l.below) {
        l.below = makeLayer(c, kStoneW);
        cairo_t* cr = cairo_create(l.below);
        drawBelow(cr);
        cairo_destroy(cr);
        l.above = makeLayer(c, kStoneW);
        cr = cairo_create(l.above);
        drawAbove(cr);
        cairo_destroy(cr);
        l.grain = makeLayer(c, kGrainSize);
        cr = cairo_create(l.grain);
        grain(Canvas{cr, c.scale, c.font}, kGrainSize / 2, kGrainSize / 2, 0);
        cairo_destroy(cr);
    }
    return l;
}

} // namespace

void drawStone(const Canvas& c, int frame) {
    cairo_t* cr = c.cr;
    const double value = frame / static_cast<double>(kStoneFrames - 1);
    const double cx = kStoneW / 2.0, cy = kStoneW / 2.0;
    const StoneLayers& l = layersFor(c);
    cairo_set_source_surface(cr, l.below, 0, 0);
    cairo_paint(cr);
    cairo_save(cr);
    disc(cr);
    cairo_clip(cr);
    // The grain turns with the marker.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, markerAngle(value));
    cairo_set_source_surface(cr, l.grain, -kGrainSize / 2, -kGrainSize / 2);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
    marker(c, cx, cy, markerAngle(value));
    cairo_restore(cr);
    cairo_set_source_surface(cr, l.above, 0, 0);
    cairo_paint(cr);
}

} // namespace artgen
