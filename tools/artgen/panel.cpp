// "back.png": the whole panel. Light from the top left: trays are recessed (shadow under their top
// edge, a highlight along their bottom edge); displays are dark glass set into the trays.

#include "tools/artgen/art_constants.h"
#include "tools/artgen/font.h"
#include "tools/artgen/pictures.h"

#include <cmath>

namespace artgen {

namespace {

constexpr double kCaptionSize = 7;
constexpr double kCaptionTracking = 0.9;

void caption(const Canvas& c, const char* text, double x, double baseline, Align align, Rgb colour = colour::kInkSoft,
             double size = kCaptionSize) {
    drawText(c, text, size, x, baseline, align, colour, 1.0, kCaptionTracking);
}

Box grow(const Box& b, double d) { return Box{b.x - d, b.y - d, b.w + 2 * d, b.h + 2 * d}; }

// A recessed area: darker floor, inner shadow from the top left, a lit lower rim.
void recess(const Canvas& c, const Box& b, double r, Rgb top, Rgb bottom, double depth) {
    cairo_t* cr = c.cr;
    auto shape = [&](cairo_t* t) { roundedRect(t, b, r); };
    // Lit rim below and right, a darker line above: the edge of the cut.
    cairo_save(cr);
    roundedRect(cr, grow(b, 0.5), r + 0.5);
    cairo_pattern_t* rim = cairo_pattern_create_linear(0, b.y, 0, b.bottom());
    cairo_pattern_add_color_stop_rgba(rim, 0, 0, 0, 0, 0.16 * depth);
    cairo_pattern_add_color_stop_rgba(rim, 0.5, 1, 1, 1, 0.0);
    cairo_pattern_add_color_stop_rgba(rim, 1, 1, 1, 1, 0.85);
    cairo_set_source(cr, rim);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_pattern_destroy(rim);
    cairo_restore(cr);
    roundedRect(cr, b, r);
    fillVertical(cr, b.y, b.bottom(), top, bottom, 0.9);
    innerShadow(c, b, shape, 3.0 * depth, 0.6 * depth, 1.6 * depth, Rgb{40, 34, 26}, 0.34);
}

// A dark display set into the tray: bezel, slate glass, inner shadow and a faint glass rim.
void display(const Canvas& c, const Box& v) {
    cairo_t* cr = c.cr;
    const Box bezel = grow(v, 3);
    recess(c, bezel, 5, Rgb{176, 170, 160}, Rgb{196, 190, 180}, 1.0);
    roundedRect(cr, grow(v, 1), 3.5);
    setColour(cr, Rgb{14, 16, 22});
    cairo_fill(cr);
    // The glass: exactly the view's rectangle.
    cairo_rectangle(cr, v.x, v.y, v.w, v.h);
    fillVertical(cr, v.y, v.bottom(), colour::kSlateTop, colour::kSlateBottom);
    auto shape = [&](cairo_t* t) { cairo_rectangle(t, v.x, v.y, v.w, v.h); };
    innerShadow(c, v, shape, 4, 0, 2, Rgb{0, 0, 0}, 0.55);
    // Glass rim: a faint light line just inside the top edge and a fainter one at the bottom.
    cairo_set_line_width(cr, 1);
    cairo_move_to(cr, v.x + 2, v.y + 0.5);
    cairo_line_to(cr, v.right() - 2, v.y + 0.5);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.10);
    cairo_stroke(cr);
    cairo_move_to(cr, v.x + 2, v.bottom() - 0.5);
    cairo_line_to(cr, v.right() - 2, v.bottom() - 0.5);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.05);
    cairo_stroke(cr);
}

// A round recess of radius r: a rim dark above and lit below, a soft vertical fill and an inner
// shadow of the given blur and drop.
void roundWell(const Canvas& c, double cx, double cy, double r, double rimShade, Rgb top, Rgb bottom,
               double blur, double dx, double dy, double shadow) {
    cairo_t* cr = c.cr;
    const Box b{cx - r, cy - r, 2 * r, 2 * r};
    auto shape = [&](cairo_t* t) { cairo_new_sub_path(t); cairo_arc(t, cx, cy, r, 0, 2 * kPi); };
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r + 0.5, 0, 2 * kPi);
    cairo_pattern_t* rim = cairo_pattern_create_linear(0, cy - r, 0, cy + r);
    cairo_pattern_add_color_stop_rgba(rim, 0, 0, 0, 0, rimShade);
    cairo_pattern_add_color_stop_rgba(rim, 0.55, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(rim, 1, 1, 1, 1, 0.9);
    cairo_set_source(cr, rim);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_pattern_destroy(rim);
    shape(cr);
    fillVertical(cr, cy - r, cy + r, top, bottom);
    innerShadow(c, b, shape, blur, dx, dy, Rgb{40, 34, 26}, shadow);
}

// A round well under a knob with a dotted scale through 270 degrees.
void knobWell(const Canvas& c, double cx, double cy) {
    cairo_t* cr = c.cr;
    roundWell(c, cx, cy, 19.5, 0.18, Rgb{204, 198, 188}, Rgb{218, 212, 202}, 2.5, 0.5, 1.4, 0.4);
    // Scale dots from the lower left, clockwise over the top, to the lower right.
    for (int i = 0; i <= 10; ++i) {
        const double a = (135 + 27.0 * i) * kPi / 180;
        const double rr = 22;
        const bool major = i == 0 || i == 5 || i == 10;
        cairo_new_path(cr);
        cairo_arc(cr, cx + rr * std::cos(a), cy + rr * std::sin(a), major ? 0.85 : 0.6, 0, 2 * kPi);
        setColour(cr, colour::kInkSoft, major ? 0.85 : 0.55);
        cairo_fill(cr);
    }
}

// A small round socket for an LED.
void ledSocket(const Canvas& c, double cx, double cy) {
    cairo_t* cr = c.cr;
    const double r = 5.5;
    auto shape = [&](cairo_t* t) { cairo_new_sub_path(t); cairo_arc(t, cx, cy, r, 0, 2 * kPi); };
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r + 0.5, 0, 2 * kPi);
    cairo_pattern_t* rim = cairo_pattern_create_linear(0, cy - r, 0, cy + r);
    cairo_pattern_add_color_stop_rgba(rim, 0, 0, 0, 0, 0.2);
    cairo_pattern_add_color_stop_rgba(rim, 1, 1, 1, 1, 0.9);
    cairo_set_source(cr, rim);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_pattern_destroy(rim);
    shape(cr);
    setColour(cr, Rgb{74, 72, 70});
    cairo_fill(cr);
    innerShadow(c, Box{cx - r, cy - r, 2 * r, 2 * r}, shape, 1.5, 0, 1, Rgb{0, 0, 0}, 0.5);
}

// The threshold fader's groove and scale, and the meter wells.
void leftStrip(const Canvas& c) {
    cairo_t* cr = c.cr;
    recess(c, kLeftStrip, 7, colour::kTrayTop, colour::kTrayBottom, 1.0);
    const double X = kFader.x + kFader.w / 2;
    const double y1 = kFader.y + kFaderHandleW / 2.0, y2 = kFader.bottom() - kFaderHandleW / 2.0;
    const Box slot{X - 3, y1 - 4, 6, y2 - y1 + 8};
    auto shape = [&](cairo_t* t) { roundedRect(t, slot, 3); };
    roundedRect(cr, grow(slot, 0.5), 3.5);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    shape(cr);
    fillVertical(cr, slot.y, slot.bottom(), Rgb{188, 182, 172}, Rgb{200, 194, 184});
    innerShadow(c, slot, shape, 2, 0.4, 1.2, Rgb{30, 26, 20}, 0.5);
    // Scale: eleven ticks right of the groove, longer at the ends and the middle.
    for (int i = 0; i <= 10; ++i) {
        const double y = std::round(y1 + (y2 - y1) * i / 10.0) + 0.5;
        const bool major = i % 5 == 0;
        cairo_move_to(cr, X + 5.5, y);
        cairo_line_to(cr, X + (major ? 10.5 : 8.5), y);
        setColour(cr, colour::kInkSoft, major ? 0.8 : 0.5);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    caption(c, "IN", kInMeterX + kMeterW / 2.0, kLeftStrip.y + 9.5, Align::Centre);
    caption(c, "THRESH", kLeftStrip.x + kLeftStrip.w / 2, kLeftStrip.bottom() - 6, Align::Centre, colour::kInkSoft, 6.2);
}

void meterWell(const Canvas& c, double x) {
    const Box well{x - 2, kMeterY - 2, kMeterW + 4, kMeterH + 4};
    recess(c, well, 2.5, Rgb{40, 44, 52}, Rgb{30, 33, 40}, 0.8);
}

void rightStrip(const Canvas& c) {
    recess(c, kRightStrip, 7, colour::kTrayTop, colour::kTrayBottom, 1.0);
    caption(c, "OUT", kOutMeterX + kMeterW / 2.0, kRightStrip.y + 9.5, Align::Centre);
    // Level marks left of the output meter and right of the input meter.
    for (int i = 0; i <= 7; ++i) {
        const double y = std::round(kMeterY + kMeterH * i / 7.0) + 0.5;
        for (double x0 : {kOutMeterX - 5.0, kInMeterX - 4.0}) {
            cairo_move_to(c.cr, x0, y);
            cairo_line_to(c.cr, x0 + 2, y);
        }
        setColour(c.cr, colour::kInkSoft, 0.55);
        cairo_set_line_width(c.cr, 1);
        cairo_stroke(c.cr);
    }
}

// The tick scale around the damping stone (270 degrees, 21 ticks) and its well.
void stoneSeat(const Canvas& c) {
    cairo_t* cr = c.cr;
    const double cx = kStoneX + kStoneW / 2.0, cy = kStoneY + kStoneW / 2.0;
    roundWell(c, cx, cy, 47.5, 0.2, Rgb{196, 190, 180}, Rgb{214, 208, 198}, 4, 0.8, 2.4, 0.45);
    for (int i = 0; i <= 20; ++i) {
        const double a = (135 + 13.5 * i) * kPi / 180;
        const bool major = i % 5 == 0;
        const double r0 = 51, r1 = major ? 56.5 : 54.5;
        cairo_move_to(cr, cx + r0 * std::cos(a), cy + r0 * std::sin(a));
        cairo_line_to(cr, cx + r1 * std::cos(a), cy + r1 * std::sin(a));
        // The scale starts with an accent tick.
        if (i == 0) setColour(cr, colour::kAccent);
        else setColour(cr, colour::kInkSoft, major ? 0.85 : 0.5);
        cairo_set_line_width(cr, major ? 1.2 : 0.9);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
}

void middleTray(const Canvas& c) {
    recess(c, kMiddleTray, kTrayRadius, colour::kTrayTop, colour::kTrayBottom, 1.0);
    stoneSeat(c);
    // Seat of the lowpass switch and its caption.
    const Box seat{kLowpassX - 1.5, kLowpassY - 1.5, kLowpassW + 3, kLowpassH / kLowpassFrames + 3};
    recess(c, seat, 4, Rgb{196, 190, 180}, Rgb{208, 202, 192}, 0.7);
    caption(c, "SLOPE", kLowpassX - 6, kLowpassY + 10, Align::Right);
    caption(c, "LP", kLowpassX + kLowpassW + 6, kLowpassY + 10, Align::Left);
    // The freeze button's seat.
    const Box pill{kFreezeX - 2, kFreezeY - 2, kFreezeW + 4, kFreezeH / kFreezeFrames + 4};
    recess(c, pill, pill.h / 2, Rgb{190, 184, 174}, Rgb{204, 198, 188}, 0.8);
}

// An engraved line across a tray: a dark line with a light one below it, fading at the ends.
void divider(const Canvas& c, double x0, double x1, double y) {
    cairo_t* cr = c.cr;
    for (int pass = 0; pass < 2; ++pass) {
        cairo_pattern_t* p = cairo_pattern_create_linear(x0, 0, x1, 0);
        const double a = pass == 0 ? 0.14 : 0.8;
        const Rgb col = pass == 0 ? Rgb{60, 48, 34} : Rgb{255, 255, 255};
        addStop(p, 0, col, 0);
        addStop(p, 0.12, col, a);
        addStop(p, 0.88, col, a);
        addStop(p, 1, col, 0);
        cairo_rectangle(cr, x0, y + pass, x1 - x0, 1);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
}

void envelopeTray(const Canvas& c) {
    recess(c, kEnvelopeTray, kTrayRadius, colour::kTrayTop, colour::kTrayBottom, 1.0);
    display(c, kEnvelopeView);
    divider(c, kEnvelopeTray.x + 6, kEnvelopeTray.right() - 6, kDividerY);
    for (int i = 0; i < 5; ++i) knobWell(c, kKnobX[i] + kKnobCentreX, kKnobY + kKnobCentreY);
}

void rightTray(const Canvas& c) {
    recess(c, kRightTray, kTrayRadius, colour::kTrayTop, colour::kTrayBottom, 1.0);
    display(c, kEqualiserView);
    divider(c, kRightTray.x + 6, kRightTray.right() - 6, kDividerY);
    for (int i = 5; i < 9; ++i) knobWell(c, kKnobX[i] + kKnobCentreX, kKnobY + kKnobCentreY);
    for (int i = 0; i < 4; ++i) ledSocket(c, kDistLedX + kLedW / 2.0, kDistLedY + kDistLedPitch * i + kLedH / 4.0);
}

void header(const Canvas& c) {
    cairo_t* cr = c.cr;
    // Undo and redo: sockets for their LEDs and the captions beside them.
    ledSocket(c, kUndoX + kLedW / 2.0, kUndoY + kLedH / 4.0);
    ledSocket(c, kRedoX + kLedW / 2.0, kRedoY + kLedH / 4.0);
    caption(c, "UNDO", kUndoX + kLedW + 5, kUndoY + 7.5, Align::Left);
    caption(c, "REDO", kRedoX + kLedW + 5, kRedoY + 7.5, Align::Left);
    // Section titles above the trays.
    caption(c, "ENVELOPE", kEnvelopeTray.right() - 8, kTrayTop - 6, Align::Right);
    caption(c, "EQUALISER", kRightTray.x + 8, kTrayTop - 6, Align::Left);
    caption(c, "DRIVE  \xC2\xB7  MIX  \xC2\xB7  OUTPUT", kRightTray.right() - 8, kTrayTop - 6, Align::Right);
    // A fine engraved line under the header, broken where the logo stands.
    cairo_set_line_width(cr, 1);
    for (int pass = 0; pass < 2; ++pass) {
        const double y = 44.5 + pass;
        cairo_move_to(cr, 490, y);
        cairo_line_to(cr, 935, y);
        if (pass == 0) cairo_set_source_rgba(cr, 0.2, 0.17, 0.12, 0.16);
        else cairo_set_source_rgba(cr, 1, 1, 1, 0.75);
        cairo_stroke(cr);
    }
    caption(c, kTagline, 935, 36, Align::Right, colour::kInkSoft, 7);
    cairo_new_path(cr);
    cairo_arc(cr, 935 - textWidth(c, kTagline, kCaptionTracking) - 7, 33.5, 1.6, 0,
              2 * kPi);
    setColour(cr, colour::kAccent);
    cairo_fill(cr);
}

} // namespace

void drawBack(const Canvas& c, int) {
    cairo_t* cr = c.cr;
    const Box all{0, 0, kEditorWidth, kEditorHeight};
    cairo_rectangle(cr, 0, 0, all.w, all.h);
    fillVertical(cr, 0, all.h, colour::kPanelTop, colour::kPanelBottom);
    // A soft light from the top left over the whole panel.
    cairo_pattern_t* glow = cairo_pattern_create_radial(160, -120, 40, 160, -120, 900);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 1, 0.28);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 1, 1, 0);
    cairo_rectangle(cr, 0, 0, all.w, all.h);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    addGrain(c, all, 0.035, 0x6b6f6e67726f7665ull);
    // Panel edge: a highlight along the top and left, a shade along the bottom and right.
    cairo_set_line_width(cr, 1);
    cairo_rectangle(cr, 0.5, 0.5, all.w - 1, all.h - 1);
    cairo_set_source_rgba(cr, 0.25, 0.2, 0.15, 0.35);
    cairo_stroke(cr);
    cairo_move_to(cr, 1.5, all.h - 1.5);
    cairo_line_to(cr, 1.5, 1.5);
    cairo_line_to(cr, all.w - 1.5, 1.5);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
    cairo_stroke(cr);

    header(c);
    leftStrip(c);
    meterWell(c, kInMeterX);
    rightStrip(c);
    meterWell(c, kOutMeterX);
    envelopeTray(c);
    middleTray(c);
    rightTray(c);
}

} // namespace artgen
