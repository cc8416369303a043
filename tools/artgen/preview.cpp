// The review composite: the panel with every control's picture where the editor places it, the
// texts the editor draws over the panel, and the knob needles, so that the whole look can be judged.
// It is written for review only and never goes into the bundle.

#include "tools/artgen/art_constants.h"
#include "tools/artgen/render.h"

#include <cmath>

namespace artgen {

namespace {

// Draws frame `frame` of the picture of a bitmap record with its top-left corner at (x, y).
void placeFrame(const Canvas& c, int64_t bitmap, double x, double y, int frame) {
    const Picture* p = &pictures()[static_cast<size_t>(bitmap)];
    const int scale = p->doubleImage ? static_cast<int>(c.scale) : 1;
    cairo_surface_t* s = renderFrame(*p, c.font, scale, frame);
    if (!s) return;
    cairo_surface_set_device_scale(s, scale, scale);
    const double fh = static_cast<double>(p->height) / p->frames;
    cairo_save(c.cr);
    cairo_rectangle(c.cr, x, y, p->width, fh);
    cairo_clip(c.cr);
    cairo_set_source_surface(c.cr, s, x, y);
    cairo_paint(c.cr);
    cairo_restore(c.cr);
    cairo_surface_destroy(s);
}

// A label as the editor draws it: "Montserrat" 9 in (23, 23, 23) at offset (3, 2) of its rectangle.
void label(const Canvas& c, const char* text, double x, double y) {
    drawText(c, text, 9, x + 3, y + 2 + 7.5, Align::Left, Rgb{23, 23, 23});
}

// A vector knob's needle and labels as the editor draws them over "knob.png".
void knobOverlay(const Canvas& c, double x, double y, double value, const char* name, const char* shown) {
    const double w = kKnobW - 2 * kKnobInsetX;
    const double len = w * 0.5 * 0.52, off = w * 0.5 * 0.225;
    cairo_save(c.cr);
    cairo_translate(c.cr, x + kKnobInsetX + w / 2, y + kKnobInsetY + w / 2);
    cairo_rotate(c.cr, (value * 270 - 45) * kPi / 180);
    roundedRect(c.cr, -len - off, -1.5, 2 * len, 3, 1.5);
    setColour(c.cr, colour::kInk);
    cairo_fill(c.cr);
    cairo_restore(c.cr);
    const double mid = std::trunc(x + kKnobW / 2.0);
    drawText(c, name, 9, mid, y + kKnobInsetY - 5, Align::Centre, Rgb{52, 52, 52});
    drawText(c, shown, 9, mid, y + kKnobInsetY + w + 2 + 10, Align::Centre, Rgb{52, 52, 52});
}

void composite(const Canvas& c) {
    placeFrame(c, kBmpBack, 0, 0, 0);
    // Dark views: an envelope curve and an equaliser line, in the views' own colours.
    cairo_save(c.cr);
    cairo_set_line_width(c.cr, 1.5);
    setColour(c.cr, Rgb{216, 216, 216});
    const Box& e = kEnvelopeView;
    cairo_move_to(c.cr, e.x + 10, e.bottom() - 10);
    cairo_curve_to(c.cr, e.x + 20, e.y + 40, e.x + 26, e.y + 12, e.x + 40, e.y + 12);
    cairo_line_to(c.cr, e.x + 90, e.y + 12);
    cairo_curve_to(c.cr, e.x + 140, e.y + 60, e.x + 190, e.bottom() - 14, e.right() - 10, e.bottom() - 10);
    cairo_line_to(c.cr, e.x + 10, e.bottom() - 10);
    cairo_set_source_rgba(c.cr, 1, 1, 1, 0.3);
    cairo_fill_preserve(c.cr);
    setColour(c.cr, Rgb{216, 216, 216});
    cairo_stroke(c.cr);
    const Box& q = kEqualiserView;
    cairo_move_to(c.cr, q.x + 6, q.y + 62);
    for (int i = 0; i <= 60; ++i) {
        const double t = i / 60.0;
        cairo_line_to(c.cr, q.x + 6 + t * (q.w - 12), q.y + 62 - 22 * std::exp(-std::pow((t - 0.3) / 0.08, 2)) +
                                                       14 * std::exp(-std::pow((t - 0.72) / 0.1, 2)));
    }
    cairo_stroke(c.cr);
    cairo_restore(c.cr);
    const double handles[2][2] = {{q.x + 6 + 0.3 * (q.w - 12), q.y + 40}, {q.x + 6 + 0.72 * (q.w - 12), q.y + 76}};
    for (const auto& h : handles) placeFrame(c, kBmpEqHandle, h[0] - kEqHandleW / 2.0, h[1] - kEqHandleW / 2.0, 0);

    placeFrame(c, kBmpOnOff, kUndoX, kUndoY, 1);
    placeFrame(c, kBmpOnOff, kRedoX, kRedoY, 0);
    placeFrame(c, kBmpLogo, kLogoX, kLogoY, 0);
    for (int i = 0; i < 4; ++i) placeFrame(c, i % 2 ? kBmpDnd4 : kBmpDnd, kDropX[i], kDropY, i == 1 ? 1 : 0);
    placeFrame(c, kBmpReplay, kReplayX, kReplayY, 2);
    placeFrame(c, kBmpRevReplay, kRevReplayX, kRevReplayY, 0);
    label(c, "FREEZE", kFreezeCaption.x, kFreezeCaption.y);
    placeFrame(c, kBmpFreeze, kFreezeX, kFreezeY, 0);
    // The threshold fader at the middle of its travel: two lines meeting at the handle, then the cap.
    const double travel = kFader.h - kFaderHandleW;
    const double top = 0.5 * travel + kFader.y;
    cairo_save(c.cr);
    const double X = kFader.x + kFader.w / 2, Y1 = kFader.y + kFaderHandleW / 2.0;
    const double Y2 = kFader.bottom() - kFaderHandleW / 2.0, S = top + kFaderHandleW / 2.0;
    cairo_set_line_width(c.cr, 2);
    setColour(c.cr, Rgb{145, 152, 170});
    cairo_move_to(c.cr, X, Y1);
    cairo_line_to(c.cr, X, S);
    cairo_stroke(c.cr);
    cairo_set_line_width(c.cr, 4);
    setColour(c.cr, Rgb{80, 91, 109});
    cairo_move_to(c.cr, X, S);
    cairo_line_to(c.cr, X, Y2);
    cairo_stroke(c.cr);
    cairo_restore(c.cr);
    placeFrame(c, kBmpFaderHandle, kFader.x, top, 0);
    // Meters at three quarters: the bar revealed from the bottom over its background.
    for (double mx : {kInMeterX, kOutMeterX}) {
        placeFrame(c, kBmpVUBack, mx, kMeterY, 0);
        cairo_save(c.cr);
        cairo_rectangle(c.cr, mx, kMeterY + 0.25 * kMeterH, kMeterW, 0.75 * kMeterH);
        cairo_clip(c.cr);
        placeFrame(c, kBmpVU, mx, kMeterY, 0);
        cairo_restore(c.cr);
    }
    const char* names[9] = {"Attack", "ASlope", "Hold", "Release", "RSlope", "", "Density", "Dry/Wet", "Out Gain"};
    const char* shown[9] = {"2.0 ms", "0.50", "25 ms", "180 ms", "0.50", "12 %", "40 %", "50 %", "0.0 dB"};
    const double values[9] = {0.1, 0.5, 0.3, 0.55, 0.5, 0.12, 0.4, 0.5, 0.5};
    for (int i = 0; i < 9; ++i) {
        placeFrame(c, kBmpKnob, kKnobX[i], kKnobY, i == 2 ? 1 : 0);
        knobOverlay(c, kKnobX[i], kKnobY, values[i], names[i], shown[i]);
    }
    placeFrame(c, kBmpStone, kStoneX, kStoneY, 30);
    label(c, "DAMPING", kDampingCaption.x, kDampingCaption.y);
    placeFrame(c, kBmpLine, kRuleLeftX, kRuleY, 0);
    label(c, "Distortion", kDistortionCaption.x, kDistortionCaption.y);
    placeFrame(c, kBmpLine, kRuleRightX, kRuleY, 0);
    const char* positions[4] = {"OFF", "Pre Reverb", "Pre Filter", "Post Filter"};
    for (int i = 0; i < 4; ++i) {
        label(c, positions[i], kDistCaptionX, kDistCaptionY + 11 * i);
        placeFrame(c, kBmpOnOff, kDistLedX, kDistLedY + kDistLedPitch * i, i == 1 ? 1 : 0);
    }
    placeFrame(c, kBmp1224, kLowpassX, kLowpassY, 0);
    label(c, "Band 2: 1.2 kHz  +3.5 dB", kBandInfo.x, kBandInfo.y);
}

} // namespace

bool writePreview(const Font& font, const std::string& folder, std::string& error) {
    for (int scale = 1; scale <= 2; ++scale) {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kEditorWidth * scale, kEditorHeight * scale);
        cairo_t* cr = cairo_create(s);
        cairo_scale(cr, scale, scale);
        composite(Canvas{cr, static_cast<double>(scale), font});
        cairo_destroy(cr);
        const bool ok = writePng(s, folder + (scale == 1 ? "/preview_1x.png" : "/preview_2x.png"), error);
        cairo_surface_destroy(s);
        if (!ok) return false;
    }
    // Replay on with a frozen hit: the envelope knobs are disabled under the veil.
    for (int scale = 1; scale <= 2; ++scale) {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kEditorWidth * scale, kEditorHeight * scale);
        cairo_t* cr = cairo_create(s);
        cairo_scale(cr, scale, scale);
        const Canvas c{cr, static_cast<double>(scale), font};
        composite(c);
        placeFrame(c, kBmpMask, kMaskX, kMaskY, 0);
        cairo_destroy(cr);
        const bool ok = writePng(s, folder + (scale == 1 ? "/preview_mask_1x.png" : "/preview_mask_2x.png"), error);
        cairo_surface_destroy(s);
        if (!ok) return false;
    }
    // The about card over the panel, as the editor shows it.
    for (int scale = 1; scale <= 2; ++scale) {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kEditorWidth * scale, kEditorHeight * scale);
        cairo_t* cr = cairo_create(s);
        cairo_scale(cr, scale, scale);
        const Canvas c{cr, static_cast<double>(scale), font};
        composite(c);
        placeFrame(c, kBmpAbout, kAboutX, kAboutY, 0);
        const double ax = kAboutX, ay = kAboutY;
        drawText(c, "about bongrove:", 28, ax + 300, ay + 47 + 21, Align::Left, colour::kInk);
        drawText(c, "sound design and code", 11, ax + 300, ay + 88 + 12, Align::Left, colour::kInk);
        drawText(c, "Bongrove Audio", 11, ax + 300, ay + 106 + 12, Align::Left, colour::kLinkBlue);
        drawText(c, "made with", 11, ax + 300, ay + 142 + 12, Align::Left, colour::kInk);
        drawText(c, "bongrove.example", 11, ax + 300, ay + 160 + 12, Align::Left, colour::kLinkBlue);
        drawText(c, "thanks to everyone who tested it", 11, ax + 300, ay + 196 + 12, Align::Left, colour::kInk);
        drawText(c, "version: 1.0.0", 11, ax + 300, ay + 255 + 12, Align::Left, colour::kInk);
        cairo_destroy(cr);
        const bool ok = writePng(s, folder + (scale == 1 ? "/preview_about_1x.png" : "/preview_about_2x.png"), error);
        cairo_surface_destroy(s);
        if (!ok) return false;
    }
    return true;
}

} // namespace artgen
