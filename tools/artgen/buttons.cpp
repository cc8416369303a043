// Buttons and lamps: the cancel cross, the freeze push button, the replay switches, the lowpass
// slope switch and the LED.

#include "tools/artgen/art_constants.h"
#include "tools/artgen/font.h"
#include "tools/artgen/pictures.h"

#include <cmath>

namespace artgen {

namespace {

// How a cap looks, apart from whether it is pushed in: keyCap takes that as its own flag. The look
// chooses the body gradient, the strength of the top highlight and the rim colour.
enum class Look { Idle, Hover, Lit };

// A raised key cap in a box: light body, fine rim, soft shadow below; lit caps glow orange.
void keyCap(const Canvas& c, const Box& b, double r, Look look, bool pressed = false) {
    // Layers go on from back to front: drop shadow, body, inner shadow, highlight, rim. Each one
    // partly covers the one before, so the order matters.
    cairo_t* cr = c.cr;
    auto shape = [&](cairo_t* t) { roundedRect(t, b, r); };
    // The shadow mask also covers the inside of the shape, so it must be painted before the body
    // hides that part. A pressed cap casts no drop shadow and gets an inner one instead.
    if (!pressed) dropShadow(c, b, shape, 1.6, 0, 1.0, Rgb{40, 30, 20}, 0.38);
    shape(cr);
    if (look == Look::Lit) {
        fillVertical(cr, b.y, b.bottom(), Rgb{255, 184, 74}, colour::kAccentDeep);
    } else {
        const Rgb top = look == Look::Hover ? Rgb{255, 254, 251} : Rgb{250, 248, 244};
        const Rgb bottom = look == Look::Hover ? Rgb{228, 223, 214} : Rgb{220, 215, 206};
        fillVertical(cr, b.y, b.bottom(), top, bottom);
    }
    // Has to follow the body fill, which would otherwise paint over it.
    if (pressed) innerShadow(c, b, shape, 2, 0, 1.2, Rgb{90, 40, 0}, 0.55);
    // Top highlight inside the rim.
    roundedRect(cr, b.x + 1, b.y + 1, b.w - 2, b.h - 2, r - 1);
    // The gradient spans the whole cap but reaches zero alpha at half height, so the stroked
    // outline shows only along the top and upper sides.
    cairo_pattern_t* hl = cairo_pattern_create_linear(0, b.y, 0, b.bottom());
    cairo_pattern_add_color_stop_rgba(hl, 0, 1, 1, 1, look == Look::Lit ? 0.45 : 0.9);
    cairo_pattern_add_color_stop_rgba(hl, 0.5, 1, 1, 1, 0);
    cairo_set_source(cr, hl);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_pattern_destroy(hl);
    // Insetting by half the line width puts the outer edge of the 1 unit stroke exactly on the
    // box. The radius shrinks by the same amount to keep the corners concentric.
    roundedRect(cr, b.x + 0.5, b.y + 0.5, b.w - 1, b.h - 1, r - 0.5);
    if (look == Look::Lit) cairo_set_source_rgba(cr, 0.55, 0.25, 0, 0.8);
    else if (look == Look::Hover) setColour(cr, colour::kAccent, 0.9);
    else cairo_set_source_rgba(cr, 0.35, 0.31, 0.26, 0.55);
    cairo_stroke(cr);
}

// White reads on the orange of a lit cap, while the two light bodies take dark ink.
Rgb glyphColour(Look look) { return look == Look::Lit ? Rgb{255, 255, 255} : colour::kInk; }

// A play triangle pointing right (or left when `reverse`), its box given by centre and height.
void playGlyph(cairo_t* cr, double cx, double cy, double h, bool reverse) {
    // Only adds a closed triangle to the current path; the caller starts the path, sets the colour
    // and fills. With h 5.5 the width is 4.95, and s = -1 mirrors the x offsets around cx.
    const double w = h * 0.9;
    const double s = reverse ? -1 : 1;
    cairo_move_to(cr, cx - s * w / 2, cy - h / 2);
    cairo_line_to(cr, cx + s * w / 2, cy);
    cairo_line_to(cr, cx - s * w / 2, cy + h / 2);
    cairo_close_path(cr);
}

// Draws one frame in its own coordinates, starting at 0,0; the frame number changes the look, not
// the position. Frame 0 is idle, 1 is hovered, and any other is lit and pressed.
void replaySwitch(const Canvas& c, int frame, bool reverse) {
    const Look look = frame == 0 ? Look::Idle : frame == 1 ? Look::Hover : Look::Lit;
    // The frame height is an integer division, done before the 4.5 is taken off. Three frames, for
    // example, would give 60 / 3 = 20 and a cap 15.5 high.
    const Box b{1, 2, kSwitchW - 2, kSwitchH / kSwitchFrames - 4.5};
    keyCap(c, b, 4, look, look == Look::Lit);
    cairo_t* cr = c.cr;
    // The full word when it fits beside the glyph, else a short one.
    const char* word = reverse ? "REVERSE" : "REPLAY";
    const double size = 5.8;
    const double gw = 5.5;
    // textWidth is given no size, so the font must be selected before measuring. The spacing of
    // 0.3 must match the drawText call below, or the word is no longer centred.
    useFont(c, size);
    double tw = textWidth(c, word, 0.3);
    // At least 3 units of cap on either side.
    if (tw > b.w - gw - 3 - 6) {
        // The cap is 38 wide, so a word may take 38 - 5.5 - 3 - 6 = 23.5 units. The replacement is
        // measured again because the centring below depends on tw.
        word = reverse ? "REV" : "PLAY";
        tw = textWidth(c, word, 0.3);
    }
    // Glyph, gap of 3 and word are centred as one group. A word 20 wide gives a total of 28.5, so
    // x0 = 1 + 9.5 / 2 = 5.75 and the word starts at 14.25.
    const double total = gw + 3 + tw;
    const double x0 = b.x + (b.w - total) / 2;
    const double cy = b.y + b.h / 2;
    cairo_new_path(cr);
    if (reverse) {
        playGlyph(cr, x0 + gw / 2 - 0.6, cy, 5.5, true);
        cairo_rectangle(cr, x0 + gw - 1.1, cy - 2.75, 1.1, 5.5);
    } else {
        playGlyph(cr, x0 + gw / 2, cy, 5.5, false);
    }
    setColour(cr, look == Look::Lit ? Rgb{255, 255, 255} : colour::kAccentDeep);
    cairo_fill(cr);
    drawText(c, word, size, x0 + gw + 3, cy + 2.1, Align::Left, glyphColour(look), 1.0, 0.3);
}

} // namespace

void drawCancel(const Canvas& c, int frame) {
    cairo_t* cr = c.cr;
    // The width serves for both centre coordinates because a frame is treated as a 12 x 12 square;
    // kCancelH is the height of the whole strip.
    const double cx = kCancelW / 2.0, cy = kCancelW / 2.0, r = 5.2;
    // Normal: a quiet disc; hovered: the accent; pressed: the accent, pressed in.
    cairo_new_path(cr);
    // The path is emptied first since cairo_arc would otherwise draw a line from the current point
    // to the start of the circle.
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    if (frame == 0) setColour(cr, Rgb{196, 190, 181});
    else if (frame == 1) setColour(cr, colour::kAccent);
    else setColour(cr, colour::kAccentDeep);
    // Keeps the circle in the path so that the rim can be stroked along it.
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 0.8);
    cairo_set_source_rgba(cr, 0.2, 0.15, 0.1, frame == 2 ? 0.6 : 0.3);
    cairo_stroke(cr);
    // The cross shrinks slightly when pressed, which adds to the pushed-in look.
    const double d = frame == 2 ? 2.1 : 2.4;
    cairo_move_to(cr, cx - d, cy - d);
    cairo_line_to(cr, cx + d, cy + d);
    cairo_move_to(cr, cx + d, cy - d);
    cairo_line_to(cr, cx - d, cy + d);
    cairo_set_line_width(cr, 1.4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColour(cr, frame == 0 ? colour::kInk : Rgb{255, 255, 255});
    cairo_stroke(cr);
}

void drawFreeze(const Canvas& c, int frame) {
    cairo_t* cr = c.cr;
    // Integer division again: with two frames the height would be 40 / 2 = 20, the cap 17.5 high
    // and the radius 8.75, which makes the ends half circles.
    const double h = kFreezeH / kFreezeFrames;
    const Box b{1, 1, kFreezeW - 2, h - 2.5};
    const bool lit = frame == 1;
    // Only frame 1 is lit, and it is also pressed; this button has no hovered look.
    keyCap(c, b, b.h / 2, lit ? Look::Lit : Look::Idle, lit);
    if (lit) {
        // Glow inside the pill.
        cairo_pattern_t* g = cairo_pattern_create_radial(b.x + b.w / 2, b.y + b.h / 2, 1, b.x + b.w / 2, b.y + b.h / 2, b.w / 2);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.95, 0.8, 0.55);
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.6, 0.1, 0);
        // The glow's radius is half the cap's width, far more than half its height, so the pill
        // path is what keeps it inside the cap.
        roundedRect(cr, b, b.h / 2);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
    // A snowflake: three crossed strokes with small barbs.
    const double cx = b.x + b.w / 2, cy = b.y + b.h / 2 + (lit ? 0.3 : 0), r = 5.2;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 1.15);
    // Each pass draws a full diameter, at 90, 150 and 210 degrees, so three strokes make six arms.
    for (int i = 0; i < 3; ++i) {
        const double a = kPi / 2 + i * kPi / 3;
        const double ux = std::cos(a), uy = std::sin(a);
        cairo_move_to(cr, cx - ux * r, cy - uy * r);
        cairo_line_to(cr, cx + ux * r, cy + uy * r);
        // s selects the end of the stroke; the barbs start at 60% of the arm, 3.12 units from the
        // centre.
        for (double s : {-1.0, 1.0}) {
            const double px = cx + s * ux * r * 0.6, py = cy + s * uy * r * 0.6;
            for (double side : {-1.0, 1.0}) {
                // Barbs open 45 degrees to either side of the outward direction. At the s = -1 end
                // outward is a + 180 degrees, hence the added kPi; for a = 90 that gives 225 and
                // 315 instead of 45 and 135.
                const double ba = a + side * kPi / 4 + (s > 0 ? 0 : kPi);
                cairo_move_to(cr, px, py);
                cairo_line_to(cr, px + std::cos(ba) * 1.8, py + std::sin(ba) * 1.8);
            }
        }
    }
    setColour(cr, lit ? Rgb{255, 255, 255} : colour::kInk);
    cairo_stroke(cr);
}

void drawReplay(const Canvas& c, int frame) { replaySwitch(c, frame, false); }
void drawReverseReplay(const Canvas& c, int frame) { replaySwitch(c, frame, true); }

void drawLowpassSwitch(const Canvas& c, int frame) {
    // Frames: "12 dB", "12 dB" hovered, "24 dB", "24 dB" hovered.
    const bool steep = frame >= 2;
    // The upper half of the frame number's range selects the slope and odd numbers mean hovered,
    // so frame 3 is "24 dB" hovered.
    const bool hover = frame % 2 == 1;
    // The cast keeps a fractional frame height if the strip does not divide evenly.
    const double h = static_cast<double>(kLowpassH) / kLowpassFrames;
    const Box b{0.5, 0.5, kLowpassW - 1, h - 1.5};
    // The cap is never lit here; the steeper slope shows in the text and its colour.
    keyCap(c, b, 3.5, hover ? Look::Hover : Look::Idle);
    const char* text = steep ? "24 dB" : "12 dB";
    drawText(c, text, 7, b.x + b.w / 2, b.y + b.h / 2 + 2.5, Align::Centre, steep ? colour::kAccentDeep : colour::kInk, 1.0, 0.2);
}

void drawLed(const Canvas& c, int frame) {
    cairo_t* cr = c.cr;
    // A quarter of the strip's height is the middle of the first of two frames: 20 / 4 = 5.
    const double cx = kLedW / 2.0, cy = kLedH / 4.0, r = 3.9;
    if (frame == 0) {
        // Dark glass: a deep dome with a small reflection.
        cairo_pattern_t* p = cairo_pattern_create_radial(cx - 1, cy - 1.2, 0.3, cx, cy, r);
        cairo_pattern_add_color_stop_rgb(p, 0, 0.42, 0.40, 0.38);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.14, 0.14, 0.16);
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    } else {
        // Lit: a glow that fills the frame, a hot centre and the same reflection.
        cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, 5);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.58, 0, 0.7);
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.58, 0, 0);
        cairo_rectangle(cr, 0, 0, kLedW, kLedH / 2.0);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        cairo_pattern_t* p = cairo_pattern_create_radial(cx - 0.6, cy - 0.8, 0.2, cx, cy, r);
        cairo_pattern_add_color_stop_rgb(p, 0, 1, 0.93, 0.72);
        cairo_pattern_add_color_stop_rgb(p, 0.45, 1, 0.66, 0.16);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.86, 0.42, 0);
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r - 0.35, 0, 2 * kPi);
    cairo_set_line_width(cr, 0.7);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_stroke(cr);
    cairo_new_path(cr);
    // The scale turns a unit circle into a flat ellipse. The restore undoes the transform but
    // keeps the path, which is not part of the saved state.
    cairo_save(cr);
    cairo_translate(cr, cx - 1.2, cy - 1.6);
    cairo_scale(cr, 1.5, 0.9);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, frame == 0 ? 0.35 : 0.7);
    cairo_fill(cr);
}

} // namespace artgen
