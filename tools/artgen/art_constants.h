#pragma once
// Palette, layout and frame counts shared by every picture of the editor's artwork.
//
// All coordinates are in 1x pixels of the editor. The places of the controls, their frame counts and
// the editor's size come from the editor's own tables (editor/gui/gui_layout.h), so the pictures sit
// exactly where the editor puts them.

#include "editor/gui/gui_layout.h"
#include "platform/gui/cgeometry.h"

namespace artgen {

using VSTGUI::kPi; // the kit's, for the arcs and angles drawn with cairo

struct Rgb {
    int r, g, b;
};

// --- palette -------------------------------------------------------------------------------------
namespace colour {
constexpr Rgb kPanelTop{236, 232, 225};     // warm light grey, top of the panel
constexpr Rgb kPanelBottom{219, 214, 205};  // bottom of the panel
constexpr Rgb kTrayTop{226, 221, 212};      // recessed sections
constexpr Rgb kTrayBottom{214, 208, 198};
constexpr Rgb kInk{38, 42, 53};             // captions, the knob needle, the about text
constexpr Rgb kInkSoft{92, 94, 100};        // secondary captions and scales
constexpr Rgb kAccent{layout::kAccentColour.r, layout::kAccentColour.g, layout::kAccentColour.b}; // lit states
constexpr Rgb kAccentDeep{214, 104, 0};
constexpr Rgb kSlateTop{36, 42, 53};        // display panels behind the two views
constexpr Rgb kSlateBottom{24, 28, 37};
constexpr Rgb kLinkBlue{8, 66, 255};
constexpr Rgb kKnobLight{250, 248, 244};    // knob face
constexpr Rgb kKnobShade{214, 209, 200};
constexpr Rgb kMeterGreen{92, 196, 112};
constexpr Rgb kMeterAmber{255, 184, 40};
constexpr Rgb kMeterRed{236, 64, 46};
} // namespace colour

// --- the editor -------------------------------------------------------------------------------------
// The main page's size is the size of "back.png".
constexpr int kEditorWidth = static_cast<int>(layout::kEditorWidth);
constexpr int kEditorHeight = static_cast<int>(layout::kEditorHeight);

struct Box {
    double x, y, w, h;
    double right() const { return x + w; }
    double bottom() const { return y + h; }
};

// A row of the editor's control table, and its place and size (or a view's place) as a box.
constexpr const ControlRow& controlRow(int64_t r) {
    return layout::controlTable[r];
}
constexpr double xOf(int64_t r) {
    return static_cast<double>(controlRow(r).x);
}
constexpr double yOf(int64_t r) {
    return static_cast<double>(controlRow(r).y);
}
constexpr Box boxOf(int64_t r) {
    const ControlRow& c = controlRow(r);
    return Box{static_cast<double>(c.x), static_cast<double>(c.y), static_cast<double>(c.w),
               static_cast<double>(c.h)};
}
constexpr Box boxOf(const ViewPlace& v) {
    return Box{static_cast<double>(v.left), static_cast<double>(v.top), static_cast<double>(v.right - v.left),
               static_cast<double>(v.bottom - v.top)};
}

// Views drawn by the editor over dark display panels of "back.png".
constexpr Box kEnvelopeView = boxOf(layout::kEnvelopeViewPlace);
constexpr Box kEqualiserView = boxOf(layout::kEqualiserViewPlace);

// Recessed sections of the panel.
constexpr double kTrayTop = 64;
constexpr double kTrayBottom = 311;
constexpr double kTrayRadius = 9;
constexpr Box kLeftStrip{6, kTrayTop, 38, 186};      // input meter and threshold fader
constexpr Box kEnvelopeTray{49, kTrayTop, 322, kTrayBottom - kTrayTop};
constexpr Box kMiddleTray{381, kTrayTop, 212, kTrayBottom - kTrayTop};
constexpr Box kRightTray{598, kTrayTop, 337, kTrayBottom - kTrayTop};
constexpr Box kRightStrip{940, kTrayTop, 24, 186};   // output meter
// Engraved line between the displays and the knob rows, clear of the label rows.
constexpr double kDividerY = 221;

// The undo and redo LEDs ("onoff.png").
constexpr double kUndoX = xOf(kRowUndo), kUndoY = yOf(kRowUndo);
constexpr double kRedoX = xOf(kRowRedo), kRedoY = yOf(kRowRedo);
// The logo ("bongrove.png").
constexpr double kLogoX = xOf(kRowLogo), kLogoY = yOf(kRowLogo);
// The cancel cross beside the recording captions.
constexpr double kCancelX = xOf(kRowCancel), kCancelY = yOf(kRowCancel);
// The busy indicator.
constexpr Box kBusy = boxOf(kRowDotWalk);
// The "FREEZE" caption and the freeze button.
constexpr Box kFreezeCaption = boxOf(kRowFreezeLabel);
constexpr double kFreezeX = xOf(kRowFreeze), kFreezeY = yOf(kRowFreeze);
// The four drop areas (one beat, four beats, one reversed, four reversed).
constexpr double kDropX[4] = {xOf(kRowDropBeat), xOf(kRowDropFourBeats), xOf(kRowDropReverseBeat),
                              xOf(kRowDropFourReverseBeats)};
constexpr double kDropY = yOf(kRowDropBeat);
// The replay and reverse-replay switches.
constexpr double kReplayX = xOf(kRowReplay), kReplayY = yOf(kRowReplay);
constexpr double kRevReplayX = xOf(kRowReverseReplay), kRevReplayY = yOf(kRowReverseReplay);
// The threshold fader; the handle's height is its line inset (the row's w).
constexpr Box kFader = boxOf(kRowThreshold);
// The meters (background and bar at the same place).
constexpr double kInMeterX = xOf(kRowInputMeter), kOutMeterX = xOf(kRowOutputMeter);
constexpr double kMeterY = yOf(kRowInputMeter);
// The vector knobs and the insets of their inner square.
constexpr double kKnobInsetX = controlRow(kRowAttack).insetX(), kKnobInsetY = controlRow(kRowAttack).insetY();
constexpr double kKnobY = yOf(kRowAttack);
constexpr double kKnobX[9] = {xOf(kRowAttack),      xOf(kRowAttackSlope), xOf(kRowHold),
                              xOf(kRowRelease),     xOf(kRowReleaseSlope), xOf(kRowDistortion),
                              xOf(kRowDensity),     xOf(kRowDryWet),       xOf(kRowOutGain)};
// The damping stone and its caption.
constexpr double kStoneX = xOf(kRowDamping), kStoneY = yOf(kRowDamping);
constexpr Box kDampingCaption = boxOf(kRowDampingLabel);
// The rules beside the "Distortion" caption.
constexpr double kRuleLeftX = xOf(kRowRuleLeft), kRuleRightX = xOf(kRowRuleRight);
constexpr double kRuleY = yOf(kRowRuleLeft);
constexpr Box kDistortionCaption = boxOf(kRowDistortionLabel);
// The distortion position captions and their LED group, one LED per caption.
constexpr double kDistLedX = xOf(kRowDistPos), kDistLedY = yOf(kRowDistPos);
constexpr double kDistLedPitch = layout::ledGroupTable[controlRow(kRowDistPos).groupRow()].dy;
constexpr double kDistCaptionX = xOf(kRowDistPosFirstLabel), kDistCaptionY = yOf(kRowDistPosFirstLabel);
// The lowpass type switch ("1224.png").
constexpr double kLowpassX = xOf(kRowLowpassType), kLowpassY = yOf(kRowLowpassType);
// The equaliser band information.
constexpr Box kBandInfo = boxOf(kRowBandInfo);
// The mask over the envelope section.
constexpr double kMaskX = xOf(kRowMask), kMaskY = yOf(kRowMask);

// --- picture sizes (1x) and frame counts -------------------------------------------------------------
constexpr int kMaskW = 310, kMaskH = 228;
constexpr int kCancelW = 12, kCancelH = 36, kCancelFrames = controlRow(kRowCancel).frames;
constexpr int kAboutW = 720, kAboutH = 300;
constexpr int kKnobSW = 24;
constexpr int kMeterW = 5, kMeterH = 140;
constexpr int kEqHandleW = 12;
constexpr int kFreezeW = 44, kFreezeH = 40, kFreezeFrames = controlRow(kRowFreeze).frames;
constexpr int kDropW = 41, kDropH = 52, kDropFrames = controlRow(kRowDropBeat).frames;
constexpr int kLedW = 10, kLedH = 20, kLedFrames = controlRow(kRowUndo).frames;
constexpr int kLowpassW = 30, kLowpassH = 56, kLowpassFrames = controlRow(kRowLowpassType).frames;
constexpr int kLogoW = 180, kLogoH = 80, kLogoFrames = controlRow(kRowLogo).frames;
constexpr int kSwitchW = 40, kSwitchH = 60, kSwitchFrames = controlRow(kRowReplay).frames;
constexpr int kStoneW = 118, kStoneFrames = controlRow(kRowDamping).frames;
constexpr int kFaderHandleW = 16;
constexpr int kKnobW = 71, kKnobH = 96, kKnobFrames = controlRow(kRowAttack).frames;
constexpr int kGlassW = 318, kGlassH = 124;
constexpr int kRuleW = 38, kRuleH = 1;

// The about page is centred on the main page.
constexpr double kAboutX = (kEditorWidth - kAboutW) / 2;
constexpr double kAboutY = (kEditorHeight - kAboutH) / 2;
// The about text is drawn by the editor from x 300 to 700 of the card.
constexpr double kAboutTextLeft = 300, kAboutTextRight = 700;

// Centre of a vector knob's inner square, relative to the knob's picture.
constexpr double kKnobCentreX = kKnobW / 2.0;
constexpr double kKnobCentreY = kKnobInsetY + (kKnobW - 2 * kKnobInsetX) / 2.0;
constexpr double kKnobInnerRadius = (kKnobW - 2 * kKnobInsetX) / 2.0;

// The product's line under its name, on the panel and on the about card.
constexpr const char* kTagline = "HIT  SHAPER  \xC2\xB7  FREEZE  \xC2\xB7  REVERB";

// The bell data file: a disc of this diameter.
constexpr int kBellSize = 40;

} // namespace artgen
