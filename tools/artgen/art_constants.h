#pragma once
// Palette, layout and frame counts shared by every picture of the editor's artwork.
//
// All coordinates are in 1x pixels of the editor. Positions of controls repeat the editor's control
// table (the row each value serves is named beside it); the pictures are drawn to sit exactly there.

namespace artgen {

constexpr double kPi = 3.14159265358979323846;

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
constexpr Rgb kAccent{255, 148, 0};         // lit states; the equaliser's handle colour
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
constexpr int kEditorWidth = 970;  // the main page's size is the size of "back.png"
constexpr int kEditorHeight = 320;

struct Box {
    double x, y, w, h;
    double right() const { return x + w; }
    double bottom() const { return y + h; }
};

// Views drawn by the editor over dark display panels of "back.png".
constexpr Box kEnvelopeView{58, 80, 301, 110};    // envelope view (58, 80)-(359, 190)
constexpr Box kEqualiserView{604, 73, 318, 124};  // equaliser view (604, 73)-(922, 197)

// Recessed sections of the panel.
constexpr double kTrayTop = 64;
constexpr double kTrayBottom = 311;
constexpr double kTrayRadius = 9;
constexpr Box kLeftStrip{6, kTrayTop, 38, 186};      // input meter and threshold fader
constexpr Box kEnvelopeTray{49, kTrayTop, 322, kTrayBottom - kTrayTop};
constexpr Box kMiddleTray{381, kTrayTop, 212, kTrayBottom - kTrayTop};
constexpr Box kRightTray{598, kTrayTop, 337, kTrayBottom - kTrayTop};
constexpr Box kRightStrip{940, kTrayTop, 24, 186};   // output meter
// Engraved line between the displays and the knob rows, clear of the label rows 21 to 42.
constexpr double kDividerY = 221;

// Rows 1 and 2: undo and redo LEDs ("onoff.png").
constexpr double kUndoX = 360, kUndoY = 12;
constexpr double kRedoX = 430, kRedoY = 12;
// Row 3: the logo ("bongrove.png").
constexpr double kLogoX = 57, kLogoY = 29;
// Rows 4 and 7: the recording captions; row 5: the cancel cross.
constexpr double kCancelX = 540, kCancelY = 235;
// Row 6: busy indicator.
constexpr Box kBusy{423, 251, 130, 3};
// Row 8: "FREEZE" caption; row 9: the freeze button.
constexpr Box kFreezeCaption{466, 260, 54, 12};
constexpr double kFreezeX = 471, kFreezeY = 273;
// Rows 10 to 13: the four drop areas (one beat, four beats, one reversed, four reversed).
constexpr double kDropX[4] = {395, 448, 494, 547};
constexpr double kDropY = 226;
// Rows 14 and 15: replay and reverse-replay switches.
constexpr double kReplayX = 423, kReplayY = 258;
constexpr double kRevReplayX = 522, kRevReplayY = 258;
// Row 16: the threshold fader, w 16, h 152; the handle's height is its line inset.
constexpr Box kFader{24, 69, 16, 152};
// Rows 17 to 20: the meters (background and bar at the same place).
constexpr double kInMeterX = 18, kOutMeterX = 948, kMeterY = 77;
// Rows 21 to 25 and 28 to 31: vector knobs with insets A = 16, B = 7.
constexpr double kKnobInsetX = 16, kKnobInsetY = 7;
constexpr double kKnobY = 243;
constexpr double kKnobX[9] = {48, 112, 176, 240, 304, 692, 749, 806, 863};
// Row 26: the damping stone; row 27 its caption.
constexpr double kStoneX = 429, kStoneY = 84;
constexpr Box kDampingCaption{461, 72, 54, 12};
// Rows 32 and 34: rules beside the "Distortion" caption (row 33).
constexpr double kRuleLeftX = 612, kRuleRightX = 708, kRuleY = 241;
constexpr Box kDistortionCaption{653, 234, 68, 12};
// Rows 35 to 38: distortion position captions; row 39: their four LEDs, 11 pixels apart.
constexpr double kDistLedX = 612, kDistLedY = 248, kDistLedPitch = 11;
constexpr double kDistCaptionX = 634, kDistCaptionY = 246;
// Row 40: the lowpass type switch ("1224.png").
constexpr double kLowpassX = 473, kLowpassY = 209;
// Row 42: equaliser band information.
constexpr Box kBandInfo{613, 200, 154, 12};
// Row 43: the mask over the envelope section.
constexpr double kMaskX = 55, kMaskY = 77;

// --- picture sizes (1x) and frame counts -------------------------------------------------------------
constexpr int kMaskW = 310, kMaskH = 228;
constexpr int kCancelW = 12, kCancelH = 36, kCancelFrames = 3;
constexpr int kAboutW = 720, kAboutH = 300;
constexpr int kKnobSW = 24;
constexpr int kMeterW = 5, kMeterH = 140, kMeterLeds = 140;
constexpr int kEqHandleW = 12;
constexpr int kFreezeW = 44, kFreezeH = 40, kFreezeFrames = 2;
constexpr int kDropW = 41, kDropH = 52, kDropFrames = 2;
constexpr int kLedW = 10, kLedH = 20, kLedFrames = 2;
constexpr int kLowpassW = 30, kLowpassH = 56, kLowpassFrames = 4;
constexpr int kLogoW = 180, kLogoH = 80, kLogoFrames = 2;
constexpr int kSwitchW = 40, kSwitchH = 60, kSwitchFrames = 3;
constexpr int kStoneW = 118, kStoneFrames = 99;
constexpr int kFaderHandleW = 16;
constexpr int kKnobW = 71, kKnobH = 96, kKnobFrames = 2;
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
