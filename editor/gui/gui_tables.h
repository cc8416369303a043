// The types and names of the editor's layout tables: one row per control, the LED group layouts, the
// drop-down style, the bitmaps (and the one bundle resource behind them), the pages and the menus.
// The rows are numbered; a row's number is its control's tag, its index in the control array and in
// the records. The tables themselves are editor/gui/gui_layout.h.
#pragma once

#include <cstdint>

// Widget kind codes of the control table. Codes not listed (and codes above kKindLast) create nothing.
// This editor's rows use kKindNone, kKindButton, kKindButtonMomentary, kKindDotWalk, kKindLedMomentary,
// kKindHoverButton, kKindLedGroup, kKindPane, kKindDragPaneTwoState, kKindMeter, kKindAnimKnob,
// kKindSimpleKnob, kKindTowerFader and kKindLabel; the others are kept for the kinds this table does
// not use.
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

// A control row with no bitmap, one bound to no parameter.
constexpr int64_t kNoBitmap = -1;
constexpr int64_t kNoParam = -1;

// Page numbers of the control rows and the page table.
enum PageIndex : int64_t {
    kPageFrame = -1, // the control sits on the frame itself
    kPageMain = 0,
    kPageAbout = 1,
};

// B of the buttons, LEDs and button groups: the low four bits choose a value label, the next four a
// group scheme of CCButtonMO, bits 12 to 15 an inset group.
constexpr int64_t kButtonValueLabel = 0x6;
constexpr int64_t kSchemeGroupFlag = 0x10;
constexpr int64_t kSchemeGroupValue = 0x20;
constexpr int64_t kInsetGroup = 0x1000;

// A of the labels: their style. kLabelCaption is this table's; the others are kept for the rows it does
// not have.
enum LabelStyle : int64_t {
    kLabelAccent = 100,
    kLabelTitle = 101,
    kLabelBlue = 102,
    kLabelCaption = 103, // "Montserrat" 9, offset (3, 2)
    kLabelSmallBlue = 104,
    kLabelPlain = 105,
    kLabelCaptionAlike = 106,
    kLabelCaptionTight = 107, // as kLabelCaption, offset (1, 0)
};

// Rows of the LED group table that the control table names.
enum LedGroupIndex : int64_t {
    kGroupColumnOfFour = 0, // four LEDs in a column, 11 pixels apart
};

// Where a film-strip knob's value label sits and how it looks (the low four bits of its B field); any
// other style gives no label.
enum KnobLabelStyle : int64_t {
    kKnobLabelBelow = 1,       // below the knob, grey
    kKnobLabelRightRaised = 2, // right of the knob, raised above its top, right-aligned
    kKnobLabelRight = 3,       // right of the knob at its top, right-aligned
    kKnobLabelAboveWide = 4,   // above the knob, centred, 90 wide; reports to the editor with the knob's tag
    kKnobLabelAboveNarrow = 5, // the same, 70 wide
    kKnobLabelBelowLight = 6,  // below the knob in the small font, light, for a dark ground
};

struct ControlRow {
    char name[64];
    int64_t kind;
    int64_t bitmap; // bitmap table index, kNoBitmap for none
    int64_t parameter;
    int64_t page; // kPageFrame: the frame itself
    int64_t x, y;
    int64_t frames;
    int64_t w, h;
    int64_t a, b; // meaning depends on the kind: read them through the accessors below

    // Buttons, LEDs and their groups: B's value label, group scheme and inset bits.
    constexpr int64_t buttonLabel() const { return b & 0xF; }
    constexpr int64_t buttonScheme() const { return b & 0xF0; }
    constexpr bool insetGroup() const { return (b & 0xF000) == kInsetGroup; }
    // Whether B asks a button group for no mouse-over look without a scheme (an odd B above 0).
    constexpr bool oddButtonFlags() const { return b > 0 && (b & 1); }
    // LED and button groups: their row of the LED group table.
    constexpr int64_t groupRow() const { return a; }
    // Drum button: the resource holding its hit mask, negative for none.
    constexpr int64_t maskResource() const { return b; }
    // Rounded frame: its corner radius, negative for the default.
    constexpr int64_t cornerRadius() const { return a; }
    // Panes: the pane draws its own slice of the bitmap.
    constexpr bool ownSlice() const { return a > 0; }
    // Meters: the off-bitmap and the LED count, negative for none and for the bitmap's count.
    constexpr int64_t offBitmap() const { return a; }
    constexpr int64_t ledCount() const { return b; }
    // Text fields: kKindTextLight with the normal font, kKindTextPassiveBig centred.
    constexpr bool normalFontField() const { return a == 1; }
    constexpr bool centredField() const { return b == 1; }
    // Drop-downs: their row of the drop-down style table and their menu (negative: none).
    constexpr int64_t styleRow() const { return a; }
    constexpr int64_t menu() const { return b; }
    // Film-strip knobs: the value label's style (KnobLabelStyle in the low four bits) and
    // (kKindAnimKnobOverlay) the overlay knob's bitmap.
    constexpr int64_t knobLabel() const { return b; }
    constexpr int64_t overlayBitmap() const { return a; }
    // Vector knob: the insets of its inner square.
    constexpr int64_t insetX() const { return a; }
    constexpr int64_t insetY() const { return b; }
    // Sliders: a kKindHSliderGang row that starts a gang; a kKindVerticalSlider row with a value label.
    constexpr bool startsGang() const { return b > 0; }
    constexpr bool sliderLabel() const { return (b & 0xF) == 1; }
    // Fader: the lit handle's bitmap, negative for none.
    constexpr int64_t litHandleBitmap() const { return a; }
    // Labels: their style; B would name a bitmap font.
    constexpr int64_t labelStyle() const { return a; }
    constexpr int64_t labelFont() const { return b; }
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

// A view's place on its page: left, top, right, bottom.
struct ViewPlace {
    int64_t left, top, right, bottom;
};

// The equaliser view's tag: its edits reach the editor's listener under it, outside the rows' tags.
constexpr int32_t kTagEqualiserView = 5001;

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
    kRowInputMeterBack = 17,
    kRowInputMeter = 18,
    kRowOutputMeterBack = 19,
    kRowOutputMeter = 20,
    kRowFirstKnob = 21,
    kRowAttack = 21,
    kRowAttackSlope = 22,
    kRowHold = 23,
    kRowRelease = 24,
    kRowReleaseSlope = 25,
    kRowDamping = 26,
    kRowDampingLabel = 27,
    kRowDistortion = 28,
    kRowDensity = 29,
    kRowLastDisabledKnob = 29,
    kRowDryWet = 30,
    kRowOutGain = 31,
    kRowRuleLeft = 32,
    kRowDistortionLabel = 33,
    kRowRuleRight = 34,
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
