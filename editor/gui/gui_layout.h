// The editor's layout as data: the control table, the LED group and drop-down style tables, the bitmap
// table, the page table and the menus, with the size of "back.png". Nothing here needs more than the
// tables' types and names: the editor reads these tables, and the art generator and the build take the
// controls' places, the editor's size and the list of pictures from them.
#pragma once

#include "editor/gui/gui_tables.h"
#include "platform/gui/ccolor.h"
#include "plugin/param_table.h"

#include <iterator>

namespace layout {

// The editor's size: the size of "back.png", the main page's background. The editor answers it before
// it has loaded any bitmap; the art generator draws "back.png" at this size.
constexpr int64_t kEditorWidth = 970;
constexpr int64_t kEditorHeight = 320;

// The accent: lit states in the art, the equaliser's handle and the highlight of the drop-down lists
// and the editor's labels; the art generator draws with it too.
inline constexpr VSTGUI::CColor kAccentColour(255, 148, 0, 255);

// Where the envelope view and the equaliser view lie on the main page.
inline constexpr ViewPlace kEnvelopeViewPlace{58, 80, 359, 190};
inline constexpr ViewPlace kEqualiserViewPlace{604, 73, 922, 197};

// The control table. Fields: name, kind, bitmap, parameter, page, x, y, frames, w, h, A, B. A and B
// hold what the row's kind reads (the accessors of ControlRow); -1 in w, h, A or B: the kind reads
// none. Read by no kind: frames 128 or 0 of the label rows and 129 of row 0, B = 1 of the panes, and
// A = 1 of the lowpass switch and of the about page's close area.
// clang-format off
inline constexpr ControlRow controlTable[] = {
    /*  0 */ {"",                        kKindNone,             kNoBitmap,       kNoParam,       kPageFrame,   0,   0, 129,   -1,   -1, -1,                 -1},
    /*  1 */ {"",                        kKindLedMomentary,     kBmpOnOff,       kNoParam,       kPageFrame, 360,  12,   2,   -1,   -1, -1,                 -1},
    /*  2 */ {"",                        kKindLedMomentary,     kBmpOnOff,       kNoParam,       kPageFrame, 430,  12,   2,   -1,   -1, -1,                 -1},
    /*  3 */ {"",                        kKindHoverButton,      kBmpLogo,        kNoParam,       kPageMain,   57,  29,   2,   -1,   -1, -1,                 -1},
    /*  4 */ {"WAITING FOR TRIGGER",     kKindLabel,            kNoBitmap,       kNoParam,       kPageMain,  420, 235,   0,  112,   12, kLabelCaption,      -1},
    /*  5 */ {"",                        kKindButtonMomentary,  kBmpCancel,      kNoParam,       kPageMain,  540, 235,   3,   -1,   -1, -1,                 kSchemeGroupValue},
    /*  6 */ {"",                        kKindDotWalk,          kNoBitmap,       kNoParam,       kPageMain,  423, 251,   0,  130,    3, -1,                 -1},
    /*  7 */ {"RECORDING FREEZE BUFFER", kKindLabel,            kNoBitmap,       kNoParam,       kPageMain,  420, 235,   0,  142,   12, kLabelCaption,      -1},
    /*  8 */ {"FREEZE",                  kKindLabel,            kNoBitmap,       kNoParam,       kPageMain,  466, 260,   0,   54,   12, kLabelCaption,      -1},
    /*  9 */ {"FREEZE",                  kKindLedMomentary,     kBmpFreeze,      kNoParam,       kPageMain,  471, 273,   2,   -1,   -1, -1,                 -1},
    /* 10 */ {"",                        kKindDragPaneTwoState, kBmpDnd,         kNoParam,       kPageMain,  395, 226,   2,   -1,   -1, -1,                 -1},
    /* 11 */ {"",                        kKindDragPaneTwoState, kBmpDnd4,        kNoParam,       kPageMain,  448, 226,   2,   -1,   -1, -1,                 -1},
    /* 12 */ {"",                        kKindDragPaneTwoState, kBmpDnd,         kNoParam,       kPageMain,  494, 226,   2,   -1,   -1, -1,                 -1},
    /* 13 */ {"",                        kKindDragPaneTwoState, kBmpDnd4,        kNoParam,       kPageMain,  547, 226,   2,   -1,   -1, -1,                 -1},
    /* 14 */ {"",                        kKindButton,           kBmpReplay,      kReplay,        kPageMain,  423, 258,   3,   -1,   -1, -1,                 kSchemeGroupValue},
    /* 15 */ {"",                        kKindButton,           kBmpRevReplay,   kReverseReplay, kPageMain,  522, 258,   3,   -1,   -1, -1,                 kSchemeGroupValue},
    /* 16 */ {"",                        kKindTowerFader,       kBmpFaderHandle, kThresh,        kPageMain,   24,  69,   1,   16,  152, kBmpFaderHandleLit, -1},
    /* 17 */ {"",                        kKindPane,             kBmpVUBack,      kNoParam,       kPageMain,   18,  77,   1,   -1,   -1, -1,                 1},
    /* 18 */ {"",                        kKindMeter,            kBmpVU,          kNoParam,       kPageMain,   18,  77,   1,   -1,   -1, -1,                 140},
    /* 19 */ {"",                        kKindPane,             kBmpVUBack,      kNoParam,       kPageMain,  948,  77,   1,   -1,   -1, -1,                 1},
    /* 20 */ {"",                        kKindMeter,            kBmpVU,          kNoParam,       kPageMain,  948,  77,   1,   -1,   -1, -1,                 140},
    /* 21 */ {"Attack",                  kKindSimpleKnob,       kBmpKnob,        kAttack,        kPageMain,   48, 243,   2,   39,   39, 16,                 7},
    /* 22 */ {"ASlope",                  kKindSimpleKnob,       kBmpKnob,        kAttackSlope,   kPageMain,  112, 243,   2,   39,   39, 16,                 7},
    /* 23 */ {"Hold",                    kKindSimpleKnob,       kBmpKnob,        kHold,          kPageMain,  176, 243,   2,   39,   39, 16,                 7},
    /* 24 */ {"Release",                 kKindSimpleKnob,       kBmpKnob,        kRelease,       kPageMain,  240, 243,   2,   39,   39, 16,                 7},
    /* 25 */ {"RSlope",                  kKindSimpleKnob,       kBmpKnob,        kReleaseSlope,  kPageMain,  304, 243,   2,   39,   39, 16,                 7},
    /* 26 */ {"Damping",                 kKindAnimKnob,         kBmpStone,       kDamping,       kPageMain,  429,  84,  99,   14,   14, -1,                 -1},
    /* 27 */ {"DAMPING",                 kKindLabel,            kNoBitmap,       kNoParam,       kPageMain,  461,  72, 128,   54,   12, kLabelCaption,      -1},
    /* 28 */ {"",                        kKindSimpleKnob,       kBmpKnob,        kDistortion,    kPageMain,  692, 243,   2,   39,   39, 16,                 7},
    /* 29 */ {"Density",                 kKindSimpleKnob,       kBmpKnob,        kDensity,       kPageMain,  749, 243,   2,   39,   39, 16,                 7},
    /* 30 */ {"Dry/Wet",                 kKindSimpleKnob,       kBmpKnob,        kDryWet,        kPageMain,  806, 243,   2,   39,   39, 16,                 7},
    /* 31 */ {"Out Gain",                kKindSimpleKnob,       kBmpKnob,        kOutGain,       kPageMain,  863, 243,   2,   39,   39, 16,                 7},
    /* 32 */ {"",                        kKindPane,             kBmpLine,        kNoParam,       kPageMain,  612, 241,   0,   -1,   -1, -1,                 -1},
    /* 33 */ {"Distortion",              kKindLabel,            kNoBitmap,       kNoParam,       kPageMain,  653, 234,   0,   68,   12, kLabelCaption,      -1},
    /* 34 */ {"",                        kKindPane,             kBmpLine,        kNoParam,       kPageMain,  708, 241,   0,   -1,   -1, -1,                 -1},
    /* 35 */ {"OFF",                     kKindLabel,            kNoBitmap,       kNoParam,       kPageMain,  634, 246, 128,   54,   12, kLabelCaption,      -1},
    /* 36 */ {"Pre Reverb",              kKindLabel,            kNoBitmap,       kNoParam,       kPageMain,  634, 257, 128,   54,   12, kLabelCaption,      -1},
    /* 37 */ {"Pre Filter",              kKindLabel,            kNoBitmap,       kNoParam,       kPageMain,  634, 268, 128,   54,   12, kLabelCaption,      -1},
    /* 38 */ {"Post Filter",             kKindLabel,            kNoBitmap,       kNoParam,       kPageMain,  634, 279, 128,   54,   12, kLabelCaption,      -1},
    /* 39 */ {"DistPos",                 kKindLedGroup,         kBmpOnOff,       kDistPost,      kPageMain,  612, 248,   2,   -1,   -1, kGroupColumnOfFour, -1},
    /* 40 */ {"LPT",                     kKindButton,           kBmp1224,        kLpType,        kPageMain,  473, 209,   4,   -1,   -1, 1,                  kSchemeGroupValue},
    /* 41 */ {"",                        kKindLedMomentary,     kNoBitmap,       kNoParam,       kPageAbout,   0,   0,   0, 5000, 5000, 1,                  -1},
    /* 42 */ {"-------------",           kKindLabel,            kNoBitmap,       kNoParam,       kPageMain,  613, 200,   0,  154,   12, kLabelCaption,      -1},
    /* 43 */ {"",                        kKindPane,             kBmpMask,        kNoParam,       kPageMain,   55,  77,   1,   -1,   -1, -1,                 1},
};
// clang-format on

// count, direction, per line, bitmap mode, dx, dy
inline constexpr LedGroupRow ledGroupTable[] = {
    /*  0 */ {4, 1, 4, 0, 0, 11},
    /*  1 */ {3, 0, 3, 0, 24, 24},
    /*  2 */ {3, 1, 3, 0, 0, 48},
    /*  3 */ {3, 0, 5, 0, 22, 0},
    /*  4 */ {2, 1, 5, 0, 0, 85},
    /*  5 */ {3, 1, 5, 0, 0, 85},
    /*  6 */ {4, 1, 5, 0, 0, 85},
    /*  7 */ {2, 0, 5, 0, 440, 0},
    /*  8 */ {2, 0, 2, 1, 120, 0},
    /*  9 */ {3, 0, 3, 0, 99, 0},
    /* 10 */ {3, 90, 3, 0, 30, 18},
    /* 11 */ {3, 0, 3, 1, 80, 0},
    /* 12 */ {1, 0, 6, 1, 149, 0},
    /* 13 */ {2, 0, 6, 1, 149, 0},
    /* 14 */ {3, 0, 6, 1, 149, 0},
    /* 15 */ {4, 0, 6, 1, 149, 0},
    /* 16 */ {5, 0, 6, 1, 149, 0},
    /* 17 */ {6, 0, 6, 1, 149, 0},
    /* 18 */ {1, 0, 6, 0, 149, 0},
    /* 19 */ {2, 0, 6, 0, 149, 0},
    /* 20 */ {3, 0, 6, 0, 149, 0},
    /* 21 */ {4, 0, 6, 0, 149, 0},
    /* 22 */ {5, 0, 6, 0, 149, 0},
    /* 23 */ {6, 0, 6, 0, 149, 0},
    /* 24 */ {4, 0, 2, 2, 0, -1000},
    /* 25 */ {3, 1, 3, 1, 0, 26},
    /* 26 */ {5, 1, 5, 0, 0, 40},
};

// list colour marker, text colour (r, g, b), list offset (x, y), row bitmap mode, top, row and bottom
// bitmaps, separator bitmap, text inset
inline constexpr DropdownStyleRow dropdownStyleTable[] = {
    {-3, 7, 65, 172, 90, -10, -1, -1, -1, -1, -1, -1},
};

// number, kind, file name, double-resolution file name; the last record is the resource list's file.
// The build and the art generator take the bundle's pictures from these records: every ".png" named
// here is drawn, and a second name other than the first is its double-resolution image.
inline constexpr BitmapRecord bitmapTable[] = {
    /*  0 */ {0, 0, "back.png", "back_2x.png"},
    /*  1 */ {0, 0, "mask.png", "mask_2x.png"},
    /*  2 */ {0, 0, "cancel.png", "cancel_2x.png"},
    /*  3 */ {0, 0, "about.png", "about_2x.png"},
    /*  4 */ {0, 0, "knobS.png", "knobS.png"},
    /*  5 */ {0, 0, "VU.png", "VU_2x.png"},
    /*  6 */ {0, 0, "VUBck.png", "VUBck_2x.png"},
    /*  7 */ {10000, 0, "eq_handle.png", "eq_handle_2x.png"},
    /*  8 */ {0, 0, "freeze.png", "freeze_2x.png"},
    /*  9 */ {0, 0, "dnd.png", "dnd_2x.png"},
    /* 10 */ {0, 0, "dnd4.png", "dnd4_2x.png"},
    /* 11 */ {0, 0, "onoff.png", "onoff_2x.png"},
    /* 12 */ {0, 0, "1224.png", "1224_2x.png"},
    /* 13 */ {0, 0, "bongrove.png", "bongrove_2x.png"},
    /* 14 */ {0, 0, "replay.png", "replay_2x.png"},
    /* 15 */ {0, 0, "revreplay.png", "revreplay_2x.png"},
    /* 16 */ {0, 0, "stone.png", "stone_2x.png"},
    /* 17 */ {0, 0, "faderhandle.png", "faderhandle_2x.png"},
    /* 18 */ {0, 0, "faderhandle_hi.png", "faderhandle_hi_2x.png"},
    /* 19 */ {0, 0, "knob.png", "knob_2x.png"},
    /* 20 */ {0, 0, "eq_glass.png", "eq_glass_2x.png"},
    /* 21 */ {0, 0, "line.png", "line_2x.png"},
    /* 22 */ {10000, 0, "BELL_states.bin", nullptr},
};

// x, y, w, h, flag, bitmap
inline constexpr PageRow pageTable[] = {
    /* main  */ {0, 0, -1, -1, 0, kBmpBack},
    /* about */ {-1, -1, -1, -1, 0, kBmpAbout},
};

// The entries of the drop-down menus; "*SPACE*" stands for a separator.
inline constexpr const char* menuStrings[] = {
    /*   0 */ "Slot 1", "Slot 2", "Slot 3", "Slot 4", "Slot 5", "Slot 6",
    /*   6 */ "Slot 7", "Slot 8", "Slot 9", "Slot 10", "Slot 11", "Slot 12",
    /*  12 */ "Slot 13", "Slot 14", "Slot 15", "Slot 16", "Out 1", "Out 2",
    /*  18 */ "Out 3", "Out 4", "Out 5", "Out 6", "Out 7", "Out 8",
    /*  24 */ "Out 9", "Out 10", "Out 11", "Out 12", "Out 13", "Out 14",
    /*  30 */ "Out 15", "Out 16", "New Kit", "Open Kit...", "Save Kit", "Save Kit As...",
    /*  36 */ "*SPACE*", "Load Sample...", "Replace Sample...", "Remove Sample", "*SPACE*", "Copy Slot",
    /*  42 */ "Paste Slot", "Clear Slot", "*SPACE*", "Reveal in Folder", "Rename Kit...", "*SPACE*",
    /*  48 */ "Export Kit...", "Import Folder...", "*SPACE*", "Reset Kit", "Revert Kit", "*SPACE*",
    /*  54 */ "C1", "C#1", "D1", "D#1", "E1", "F1",
    /*  60 */ "F#1", "G1", "G#1", "A1", "A#1", "B1",
    /*  66 */ "C2", "C#2", "D2", "D#2", "E2", "F2",
    /*  72 */ "F#2", "G2", "G#2", "A2", "A#2", "B2",
    /*  78 */ "C3", "C#3", "D3", "D#3", "E3", "F3",
    /*  84 */ "F#3", "G3", "G#3", "A3", "A#3", "B3",
    /*  90 */ "C4", "C#4", "D4", "D#4", "E4", "F4",
    /*  96 */ "F#4", "G4", "G#4", "A4", "A#4", "B4",
    /* 102 */ "C5", "C#5", "D5", "D#5", "E5", "F5",
    /* 108 */ "F#5", "G5", "G#5", "A5", "A#5", "B5",
    /* 114 */ "C6", "C#6", "D6", "D#6", "E6", "F6",
    /* 120 */ "F#6", "G6", "G#6", "A6", "A#6", "B6",
    /* 126 */ "C7", "C#7", "D7", "D#7", "E7", "F7",
    /* 132 */ "F#7", "G7", "G#7", "A7", "A#7", "Stereo",
    /* 138 */ "Mono", "Left", "Right", "Mid", "Side", "Lowpass",
    /* 144 */ "Highpass", "Bandpass", "Notch", "Off", "12 dB", "24 dB",
    /* 150 */ "6 dB", "Choke Off", "Choke 1", "Choke 2", "Choke 3", "Choke 4",
    /* 156 */ "Choke All", "Linear", "Exponential", "Logarithmic", "S-Curve", "Step",
    /* 162 */ "*SPACE*", "Forward", "Reverse", "Ping-Pong", "One Shot", "*SPACE*",
    /* 168 */ "Default", "On", "Off", "1/4", "1/8", "1/16",
    /* 174 */ "1/32", "Free", "Low", "Mid", "High", "Velocity",
    /* 180 */ "Fixed", "Random", "Humanise", "*SPACE*", "Copy", "Paste",
    /* 186 */ "Clear", "Undo Clear", "Save Beat...", "Open Folder", "Show Help", "About",
};

// first string, count, title string (-1: none)
inline constexpr MenuRow menuTable[] = {
    /*  0 */ {188, 4, -1},
    /*  1 */ {184, 4, -1},
    /*  2 */ {179, 4, -1},
    /*  3 */ {176, 3, -1},
    /*  4 */ {151, 6, -1},
    /*  5 */ {16, 16, -1},
    /*  6 */ {0, 16, -1},
    /*  7 */ {137, 6, -1},
    /*  8 */ {143, 5, -1},
    /*  9 */ {148, 3, -1},
    /* 10 */ {54, 16, -1},
    /* 11 */ {54, 16, -1},
    /* 12 */ {54, 16, -1},
    /* 13 */ {32, 21, -1},
    /* 14 */ {169, 2, -1},
    /* 15 */ {157, 5, -1},
    /* 16 */ {157, 6, -1},
    /* 17 */ {163, 4, -1},
    /* 18 */ {171, 5, -1},
};

static_assert(std::size(controlTable) == kNumControlRows);
static_assert(std::size(ledGroupTable) == kNumLedGroupRows);
static_assert(std::size(dropdownStyleTable) == kNumDropdownStyleRows);
static_assert(std::size(bitmapTable) == kNumBitmapRecords);
static_assert(std::size(pageTable) == kNumPages);
static_assert(std::size(menuStrings) == kNumMenuStrings);
static_assert(std::size(menuTable) == kNumMenus);

} // namespace layout
