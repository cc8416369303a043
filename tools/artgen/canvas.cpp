/*
 * Drawing helpers shared by the pictures: colours, rounded boxes, vertical gradients, soft shadows
 * and grain, all on a cairo context paired with a scale from 1x units to device pixels. Both
 * shadows go through paintBlurred, which draws the shape into an alpha mask at device resolution,
 * blurs it and paints a colour through it. Grain instead edits the finished pixels of an image
 * surface, so it affects only what has been drawn before it. Its noise comes from a seeded
 * generator, which makes the result repeatable.
 */
#include "tools/artgen/canvas.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace artgen {

// A SplitMix64 step: the state advances by a constant and a scrambled copy is returned. Unsigned
// arithmetic wraps, so overflow is well defined and a seed gives the same sequence on every
// platform.
std::uint64_t Noise::next() {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Keeps the top 53 bits, as many as a double holds exactly, and scales by 2^-53. The result is at
// least 0 and always below 1.
double Noise::unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }

void setColour(cairo_t* cr, Rgb c, double alpha) {
    cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, alpha);
}

void addStop(cairo_pattern_t* p, double offset, Rgb c, double alpha) {
    cairo_pattern_add_color_stop_rgba(p, offset, c.r / 255.0, c.g / 255.0, c.b / 255.0, alpha);
}

// Blends each channel and rounds to nearest: 100 towards 200 at t = 0.25 gives 125. t is not
// clamped, so values outside 0 to 1 can leave the 0 to 255 range.
Rgb mix(Rgb a, Rgb b, double t) {
    auto m = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
    return Rgb{m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

Rgb lighten(Rgb c, double t) { return mix(c, Rgb{255, 255, 255}, t); }
Rgb darken(Rgb c, double t) { return mix(c, Rgb{0, 0, 0}, t); }

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // A radius above half the shorter side would make the arcs overlap; at the limit the box
    // becomes a pill.
    r = std::min(r, std::min(w, h) / 2);
    // Starts a separate subpath without clearing the path, so boxes can be combined. paintBlurred
    // relies on this for its outside mask. cairo joins the four arcs with the straight edges.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

void roundedRect(cairo_t* cr, const Box& b, double r) { roundedRect(cr, b.x, b.y, b.w, b.h, r); }

void fillVertical(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, double alpha, bool preserve) {
    // The gradient follows y0 and y1, not the bounds of the path; beyond them the end colours
    // continue.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    addStop(p, 0, top, alpha);
    addStop(p, 1, bottom, alpha);
    cairo_set_source(cr, p);
    if (preserve)
        cairo_fill_preserve(cr);
    else
        cairo_fill(cr);
    // The context holds its own reference to the pattern, so it can be released here.
    cairo_pattern_destroy(p);
}

namespace {

// Three box blurs in each direction approximate a Gaussian; works on an A8 surface in place.
void blurAlpha(cairo_surface_t* s, int radius) {
    if (radius < 1) return;
    // Pending drawing must reach the pixels before they are accessed directly, and cairo must be
    // told of the change afterwards.
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s);
    const int h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    std::vector<int> sumStore(static_cast<size_t>(std::max(w, h)) + 1);
    int* sum = sumStore.data();
    auto pass = [&](int count, int step, unsigned char* base) {
        // Prefix sums are complete before any pixel is overwritten, which is what allows blurring
        // in place. The cost per pixel does not depend on the radius.
        sum[0] = 0;
        for (int i = 0; i < count; ++i) sum[i + 1] = sum[i] + base[i * step];
        const int span = 2 * radius + 1;
        for (int i = 0; i < count; ++i) {
            const int a = std::max(0, i - radius);
            const int b = std::min(count, i + radius + 1);
            // Dividing by the full span even at the borders treats pixels outside as zero. With
            // radius 1, the values 0, 255, 0 become 85, 85, 85.
            base[i * step] = static_cast<unsigned char>((sum[b] - sum[a] + span / 2) / span);
        }
    };
    for (int round = 0; round < 3; ++round) {
        for (int y = 0; y < h; ++y) pass(w, 1, data + y * stride);
        for (int x = 0; x < w; ++x) pass(h, stride, data + x);
    }
    cairo_surface_mark_dirty(s);
}

// Renders the shape (filled, or the outside of it when `outside`) into a blurred A8 mask that
// covers `bounds` plus a margin, and paints the colour through it.
void paintBlurred(const Canvas& c, const Box& bounds, const Shape& shape, double blur, double dx, double dy,
                  Rgb colour, double alpha, bool outside) {
    // Room for the blur and the offset, so the shadow is not cut off. Blur 1.6 with dy 1 gives
    // ceil(3.2 + 1 + 2) = 7.
    const double pad = std::ceil(blur * 2 + std::max(std::fabs(dx), std::fabs(dy)) + 2);
    const double ox = std::floor(bounds.x - pad), oy = std::floor(bounds.y - pad);
    const int w = static_cast<int>(std::ceil((bounds.w + 2 * pad + 1) * c.scale));
    const int h = static_cast<int>(std::ceil((bounds.h + 2 * pad + 1) * c.scale));
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
    cairo_t* m = cairo_create(mask);
    cairo_scale(m, c.scale, c.scale);
    // The offset is built into the mask, which is then painted at ox, oy without it.
    cairo_translate(m, -ox + dx, -oy + dy);
    if (outside) {
        cairo_set_fill_rule(m, CAIRO_FILL_RULE_EVEN_ODD);
        // Under the even-odd rule the shape becomes a hole in this rectangle. The shape callback
        // must only add to the path; clearing it would lose the rectangle.
        cairo_rectangle(m, ox - dx - 1, oy - dy - 1, bounds.w + 2 * pad + 3, bounds.h + 2 * pad + 3);
    }
    shape(m);
    cairo_set_source_rgba(m, 0, 0, 0, 1);
    cairo_fill(m);
    cairo_destroy(m);
    // The blur is converted to device pixels: 1.6 at scale 2 gives a box radius of 2.
    blurAlpha(mask, static_cast<int>(std::lround(blur * c.scale / 1.7)));
    // Set only now, so that the mask is drawn in device pixels but placed in 1x units.
    cairo_surface_set_device_scale(mask, c.scale, c.scale);
    cairo_save(c.cr);
    if (outside) {
        cairo_new_path(c.cr);
        shape(c.cr);
        // Confines an inner shadow to the shape; the restore below lifts the clip.
        cairo_clip(c.cr);
    }
    setColour(c.cr, colour, alpha);
    cairo_mask_surface(c.cr, mask, ox, oy);
    cairo_restore(c.cr);
    cairo_surface_destroy(mask);
}

} // namespace

void dropShadow(const Canvas& c, const Box& bounds, const Shape& shape, double blur, double dx, double dy,
                Rgb colour, double alpha) {
    paintBlurred(c, bounds, shape, blur, dx, dy, colour, alpha, false);
}

void innerShadow(const Canvas& c, const Box& bounds, const Shape& shape, double blur, double dx, double dy,
                 Rgb colour, double alpha) {
    paintBlurred(c, bounds, shape, blur, dx, dy, colour, alpha, true);
}

void addGrain(const Canvas& c, const Box& area, double amount, std::uint64_t seed) {
    // The target must be an image surface with 32-bit pixels and alpha in the top byte. The area
    // is converted with the scale alone, so a translation set on the context is ignored.
    cairo_surface_t* s = cairo_get_target(c.cr);
    cairo_surface_flush(s);
    const int sw = cairo_image_surface_get_width(s);
    const int sh = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int x0 = std::max(0, static_cast<int>(area.x * c.scale));
    const int y0 = std::max(0, static_cast<int>(area.y * c.scale));
    const int x1 = std::min(sw, static_cast<int>(area.right() * c.scale));
    const int y1 = std::min(sh, static_cast<int>(area.bottom() * c.scale));
    Noise noise(seed);
    for (int y = y0; y < y1; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = x0; x < x1; ++x) {
            // Two uniforms summed: a soft, centred distribution.
            const double n = (noise.signedUnit() + noise.signedUnit()) * 0.5 * amount;
            const std::uint32_t px = row[x];
            const int a = static_cast<int>(px >> 24);
            // Channels are premultiplied, so white is the pixel's alpha, not 255, and no channel
            // may exceed it. With alpha 255, a value of 200 becomes 201 at n = 0.02 and 196 at n =
            // -0.02. Fully transparent pixels stay empty.
            auto ch = [&](int shift) {
                const int v = static_cast<int>((px >> shift) & 0xff);
                const int target = n > 0 ? a : 0;
                int out = static_cast<int>(std::lround(v + (target - v) * std::fabs(n)));
                out = std::min(a, std::max(0, out));
                return static_cast<std::uint32_t>(out) << shift;
            };
            row[x] = (px & 0xff000000u) | ch(16) | ch(8) | ch(0);
        }
    }
    cairo_surface_mark_dirty(s);
}

} // namespace artgen
