// The editor's layout as data: one row per control, the LED group layouts, the drop-down style, the
// bitmaps (and the one bundle resource behind them), the pages and the menus. The rows are numbered;
// a row's number is its control's tag, its index in the control array and in the records.
#pragma once

#include <cstdint>

// Widget kind codes of the control table. Codes not listed (and codes above kKindLast) create nothing.
enum WidgetKind : int64_t {
    kKindNone = 0,
    kKindButton = 1,           // CCButtonMO
    kKindButtonMomentary = 2,  // CCButtonMO, momentary
    kKindLed = 3,              // CLed
    kKindDotWalk = 4,          // CDotWalk
    kKindLedIndicator = 5,     // CLed, not clickable, transparent
    kKindLedMomentary = 6,     // CLed, momentary
    kKindHoverButton = 7,      // CMouseOverButton
    kKindLedGroup = 8,         // CLed group
    kKindButtonGroup = 9,      // CCButtonMO group
    kKindButtonGroupMomentary = 10,
    kKindDrumButton = 11,      // CDrumButton
    kKindTextKnob = 12,        // CZemTextKnob
    kKindTextKnobSteps = 13,
    kKindTextKnobStrip = 14,
    kKindTextKnobStripPassive = 15,
    kKindTextKnobFine = 16,
    kKindNone17 = 17,
    kKindNone18 = 18,
    kKindTextKnobSlow = 19,
    kKindRoundRect = 20,       // CRoundRect
    kKindPane = 21,            // CPane
    kKindDragPane = 22,
    kKindDragPaneTwoState = 23,
    kKindMeter = 24,           // CVuAI, style 2
    kKindMeter25 = 25,
    kKindMeterStyle1 = 26,
    kKindMeterFast = 27,
    kKindPulseView = 28,       // CCPulseView
    kKindMeterGain = 29,
    kKindMeterOffset = 30,
    kKindTextName = 31,        // CZemTextEd
    kKindTextNameAI = 32,      // CTextEdAI
    kKindTextEmpty = 33,
    kKindTextDark = 34,
    kKindTextLight = 35,
    kKindTextPassive = 36,
    kKindTextPassiveBig = 37,
    kKindDropdown = 38,        // CDropdownLst
    kKindDropdownAI = 39,      // CDropdownLstAI
    kKindDropdownButton = 40,
    kKindDropdownEdit = 41,
    kKindDropdownClosed = 42,
    kKindDropdownAI43 = 43,
    kKindDropdownHidden = 44,
    kKindDropdownAI45 = 45,
    kKindDropdownDisplay = 46,
    kKindTextEd1 = 47,         // CTextEd1
    kKindTextEd1Keep = 48,
    kKindNone49 = 49,
    kKindNone50 = 50,
    kKindAnimKnob = 51,        // CAnimKnobZem
    kKindSimpleKnob = 52,      // CSimpleKnob
    kKindAnimKnobDisplay = 53,
    kKindAnimKnobHover = 54,
    kKindAnimKnobOverlay = 55,
    kKindAnimKnobPassive = 56,
    kKindAnimKnob57 = 57,
    kKindHSlider = 58,         // CHSlider
    kKindHSliderGang = 59,
    kKindZemVerticalSlider = 60,
    kKindVerticalSlider = 61,  // VSTGUI::CVerticalSlider
    kKindHorizontalSlider = 62,
    kKindTowerFader = 63,      // CTowerFader
    kKindLabel = 64,           // CZemLabel
    kKindLabelClickable = 65,
    kKindAnimSlider = 66,      // CVerticalAnimSlider
    kKindLast = 66,
};

struct ControlRow {
    char name[64];
    int64_t kind;
    int64_t bitmap; // bitmap table index, -1 for none
    int64_t parameter;
    int64_t page; // -1: the frame itself
    int64_t x, y;
    int64_t frames;
    int64_t w, h;
    int64_t a, b; // meaning depends on the kind
};

struct LedGroupRow {
    int64_t count;
    int64_t direction; // 0: rows (x first), else columns
    int64_t perLine;
    int64_t bitmapMode; // 0 the row's bitmap, 1 bitmap + i, 2 as 1 and chained by size
    int64_t dx, dy;
};

struct DropdownStyleRow {
    int64_t listColourMarker; // -3: the list's own background colour is set too
    int64_t textRed, textGreen, textBlue;
    int64_t listOffsetX, listOffsetY;
    int64_t rowBitmapMode;
    int64_t topBitmap, rowBitmap, bottomBitmap;
    int64_t separatorBitmap;
    int64_t textInset;
};

struct BitmapRecord {
    int64_t number; // 10000 on the equaliser handle and the resource; 10001 marks a meter's clip bitmap
    int64_t kind;   // 0 or 1: loaded as a bitmap at opening
    const char* fileName;
    const char* secondFileName; // the double-resolution image, null for none
};

struct PageRow {
    int64_t x, y, w, h;
    int64_t flag;
    int64_t bitmap;
};

struct MenuRow {
    int64_t first, count, title;
};

constexpr int kNumControlRows = 44;
constexpr int kNumLedGroupRows = 27;
constexpr int kNumDropdownStyleRows = 1;
constexpr int kNumBitmaps = 22;            // bitmap records, loaded at opening
constexpr int kNumBitmapRecords = 23;      // plus the resource record
constexpr int kNumPages = 2;
constexpr int kNumMenuStrings = 192;
constexpr int kNumMenus = 19;
constexpr int kNumResources = 1;

constexpr int64_t kClipBitmapNumber = 10001;
constexpr const char* kMenuSeparator = "*SPACE*";

// Bitmap table indices.
enum BitmapIndex : int64_t {
    kBmpBack = 0,
    kBmpMask = 1,
    kBmpCancel = 2,
    kBmpAbout = 3,
    kBmpKnobS = 4,
    kBmpVU = 5,
    kBmpVUBack = 6,
    kBmpEqHandle = 7,
    kBmpFreeze = 8,
    kBmpDnd = 9,
    kBmpDnd4 = 10,
    kBmpOnOff = 11,
    kBmp1224 = 12,
    kBmpLogo = 13,
    kBmpReplay = 14,
    kBmpRevReplay = 15,
    kBmpStone = 16,
    kBmpFaderHandle = 17,
    kBmpFaderHandleLit = 18,
    kBmpKnob = 19,
    kBmpEqGlass = 20,
    kBmpLine = 21,
};

// Control rows that the editor names.
enum ControlRowIndex : int64_t {
    kRowUndo = 1,
    kRowRedo = 2,
    kRowLogo = 3,
    kRowWaitingLabel = 4,
    kRowCancel = 5,
    kRowDotWalk = 6,
    kRowRecordingLabel = 7,
    kRowFreezeLabel = 8,
    kRowFreeze = 9,
    kRowDropBeat = 10,
    kRowDropFourBeats = 11,
    kRowDropReverseBeat = 12,
    kRowDropFourReverseBeats = 13,
    kRowReplay = 14,
    kRowReverseReplay = 15,
    kRowThreshold = 16,
    kRowInputMeter = 18,
    kRowOutputMeter = 20,
    kRowFirstKnob = 21,
    kRowLastDisabledKnob = 29,
    kRowDistPosFirstLabel = 35,
    kRowDistPos = 39,
    kRowLowpassType = 40,
    kRowAboutClose = 41,
    kRowBandInfo = 42,
    kRowMask = 43,
};

// Resource list indices (the resources loaded by the editor's constructor).
constexpr int64_t kResourceBell = 0;
constexpr const char* kBellResourceName = "BELL_states.bin";

// The tables themselves are static members of CGui (editor/gui.h), defined in editor/gui_tables.cpp.
