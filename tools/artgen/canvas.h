#pragma once
// Drawing helpers on cairo shared by the pictures: colours, shapes, gradients, soft shadows and a
// small seeded noise generator. Every helper works in logical 1x units; `Canvas::scale` tells how many
// device pixels one unit has, so that blurs and grain are computed at the surface's own resolution.

#include "tools/artgen/art_constants.h"

#include <cairo.h>
#include <cstdint>
#include <functional>

namespace artgen {

class Font;

struct Canvas {
    cairo_t* cr;
    double scale;  // 1 or 2
    const Font& font;
};

// A small deterministic generator (SplitMix64) for texture noise; never seeded from outside.
class Noise {
public:
    explicit Noise(std::uint64_t seed) : state(seed) {}
    std::uint64_t next();
    // Uniform in [0, 1).
    double unit();
    // Uniform in [-1, 1).
    double signedUnit() { return unit() * 2.0 - 1.0; }

private:
    std::uint64_t state;
};

void setColour(cairo_t* cr, Rgb c, double alpha = 1.0);
void addStop(cairo_pattern_t* p, double offset, Rgb c, double alpha = 1.0);
// Mixes two colours: t = 0 gives a, 1 gives b.
Rgb mix(Rgb a, Rgb b, double t);
Rgb lighten(Rgb c, double t);  // towards white
Rgb darken(Rgb c, double t);   // towards black

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void roundedRect(cairo_t* cr, const Box& b, double r);
// Fills the current path with a vertical gradient from `top` at y0 to `bottom` at y1.
void fillVertical(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, double alpha = 1.0,
                  bool preserve = false);

using Shape = std::function<void(cairo_t*)>;

// A soft shadow of a shape: the shape, blurred by `blur` units and moved by (dx, dy), painted in the
// colour. `bounds` must hold the shape.
void dropShadow(const Canvas& c, const Box& bounds, const Shape& shape, double blur, double dx, double dy,
                Rgb colour, double alpha);
// The shadow a recess casts on its own floor: inside the shape only, from the edges, moved by (dx, dy).
void innerShadow(const Canvas& c, const Box& bounds, const Shape& shape, double blur, double dx, double dy,
                 Rgb colour, double alpha);

// Adds fine grain to the pixels of the target surface inside the box: each device pixel is moved
// towards white or black by up to `amount` (0..1) from a seeded noise field.
void addGrain(const Canvas& c, const Box& area, double amount, std::uint64_t seed);

} // namespace artgen
