// CLst: a list of text entries drawn row by row, with separator rows, hover highlighting, row bitmaps
// and selection by click. It works alone (a selection reports to its listener) or as the popup of a
// drop-down selector (CDropdownLst), its owner. The owner opens and closes it and takes the selection.
// With an owner its value is a marker: kMarkerOpen while the popup is open, kMarkerClosed while it is
// closed.
//
// Entries live twice: as a chain of SList nodes (texts cut to 127 bytes; getEntryText reads these) and
// as rows (full texts; drawing uses these). A row's top and bottom are written when it is drawn.
#pragma once

#include "platform/gui/cbitmap.h"
#include "platform/gui/ccolor.h"
#include "platform/gui/cparamdisplay.h"
#include "widgets/cbmpfont.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CDropdownLst;

class CLst : public VSTGUI::CParamDisplay {
public:
    // The value of a list that has an owner, while its popup is open or closed.
    static constexpr float kMarkerOpen = 65535.f;
    static constexpr float kMarkerClosed = 65534.f;

    struct SList {
        SList() = default;
        virtual ~SList() = default;
        char text[128] = {};
        int64_t index = -1;
        SList* next = nullptr;
    };
    struct Entry {
        std::string text; // "---" for a separator
        int64_t index;    // -1 for a separator
        int64_t top = 0;
        int64_t bottom = 0;
    };

    CLst(const VSTGUI::CRect& size, VSTGUI::IControlListener* listener, int32_t tag);
    // Its own entries and settings; not open and without an owner until one is set.
    CLst(const CLst& other);
    ~CLst() override;
    CLst& operator=(const CLst&) = delete;

    // --- entries ---
    void addEntry(const char* text, bool separator = false);
    // The pieces of the text between the separator characters, empty ones too.
    void addEntriesSplit(const char* text, char separator);
    // The strings in order, stopping at the count, at a null string or once the budget is 1 or less;
    // each string's length is taken from the budget.
    void addEntries(const char* const* texts, std::size_t count, int64_t budget);
    template <std::size_t N>
    void addEntries(const char* const (&texts)[N], int64_t budget) {
        addEntries(texts, N, budget);
    }
    void removeAllEntries();
    const char* getEntryText(int64_t i) const;
    const char* getSelectedText() const { return getEntryText(selected); }
    // Replaces entry i's text in its node and in the row that shows it.
    void setEntryText(int64_t i, const char* text);
    int64_t getEntryCount() const { return entryCount; }
    int64_t getSeparatorCount() const { return separatorCount; }
    int64_t getSelected() const { return selected; }
    int64_t getLastSelected() const { return lastSelected; }
    void setSelected(int64_t i);
    void clearSelection();
    void setValueIsIndex(bool state) { valueIsIndex = state; }
    void setDisabled(bool state) { disabled = state; }
    const std::vector<Entry>& getRows() const { return rows; }

    // --- entry flags and block map: a flagged or blocked entry cannot be selected ---
    void resetEntryFlags();
    void clearEntryFlags();
    void setEntryFlag(int64_t i, unsigned char flag);
    // The map is the caller's and must outlive its use here.
    void setBlockMap(const unsigned char* map, int64_t length, int64_t multiplier, int64_t offset);
    bool isBlocked(int64_t i) const;

    // --- geometry (the mouseable area follows every change of the list's rectangle) ---
    void setRowRect(const VSTGUI::CRect& rect);
    const VSTGUI::CRect& getRowRect() const { return rowRect; }
    void setRowHeight(VSTGUI::CCoord h);
    void setRowWidth(VSTGUI::CCoord w);
    void extendSize(VSTGUI::CCoord left, VSTGUI::CCoord top, VSTGUI::CCoord right, VSTGUI::CCoord bottom);
    void setRowsPerColumn(int64_t n);
    void setRowBitmaps(VSTGUI::CBitmap* row, VSTGUI::CBitmap* top, VSTGUI::CBitmap* bottom);
    void updateSize();
    void setSelectableRowCount(int64_t n) { selectableRowCount = n; }
    const VSTGUI::CRect& getInsideRect() const { return insideRect; }
    void setViewSize(const VSTGUI::CRect& rect, bool invalid = true) override;

    // --- colours and fonts ---
    void setBackColor(VSTGUI::CColor color) override { backColor = color; }
    void setFrameColor(VSTGUI::CColor color) override { frameColor = color; }
    void setHighlightColor(const VSTGUI::CColor& color) { highlightColor = color; }
    VSTGUI::CColor getHighlightColor() const { return highlightColor; }
    void setColourAlpha(uint8_t alpha);
    // Not owned: the list never releases fonts set here.
    void setBitmapFonts(CBmpFont* normal, CBmpFont* hover);
    void setNoBackground(bool state) { noBackground = state; }

    // --- popup ---
    void setOwner(CDropdownLst* dropdown) { owner = dropdown; }
    CDropdownLst* getOwner() const { return owner; }
    bool isOpen() const { return open; }
    int64_t getHoverRow() const { return hoverRow; }
    // Follows the pointer (in the coordinates of the inside rectangle) while the popup is open. True when
    // it lies on the list. Outside the view that holds an owned list it closes the popup.
    bool trackMouse(VSTGUI::CCoord x, VSTGUI::CCoord y);
    void closePopup();

    // --- rows ---
    // The entry index of the first row whose top <= y - list top <= bottom (-1 for a separator or none).
    int64_t rowAt(VSTGUI::CCoord x, VSTGUI::CCoord y) const;
    // Draws row r's bitmap (if any) at y below the list's top and records its top and bottom; its height,
    // or -1 for an r outside the rows.
    int64_t rowGeometry(VSTGUI::CDrawContext* context, int64_t r, int64_t y);
    // rowGeometry and the row's text; -1 for an r outside the rows.
    int64_t drawEntry(VSTGUI::CDrawContext* context, int64_t r, int64_t y);
    // A click at the point with the given mouse buttons (see the class comment of the behaviour).
    void selectAt(const VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons);

    // --- kit ---
    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseUp(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    // Always true: an open popup on top of the frame takes every press, which is how a click outside
    // it closes it.
    bool hitTest(const VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons = -1) override;
    bool looseFocus() override;
    bool attached(VSTGUI::CView* parent) override;
    // Leaving the container closes the popup state (the value turns to kMarkerClosed with an owner).
    bool removed(VSTGUI::CView* parent) override;
    // With an owner: kMarkerOpen while open, kMarkerClosed while closed.
    float getValue() const override;

    CLASS_METHODS(CLst, VSTGUI::CParamDisplay)

    VSTGUI::CBitmap* rowBitmap = nullptr;    // not owned; see setRowBitmaps
    VSTGUI::CBitmap* headerBitmap = nullptr; // not owned
    VSTGUI::CBitmap* footerBitmap = nullptr;
    VSTGUI::CBitmap* separatorBitmap = nullptr;
    int64_t textInset = 0;     // distance of a row's text from its left edge
    bool keepOnScreen = true;  // attached moves the list into its parent

protected:
    void applySize(const VSTGUI::CRect& rect, bool redraw);
    bool entryFlagged(int64_t i) const { return i >= 0 && i < entryFlagCount && entryFlags[i] != 0; }

    unsigned char* entryFlags = nullptr; // owned, entryFlagCount bytes
    int64_t entryFlagCount = 0;
    int64_t startOffset = 0;
    int64_t rowsPerColumn = 27;
    int64_t entryCount = 0;
    int64_t nextEntryIndex = 0;
    int64_t separatorCount = 0;
    int64_t selectableRowCount = 0;
    VSTGUI::CRect rowRect;
    VSTGUI::CRect insideRect;
    int64_t hoverRow = -1;
    CDropdownLst* owner = nullptr;
    bool open = false;
    VSTGUI::CColor highlightColor{127, 127, 127, 255};
    CBmpFont* normalFont = nullptr;
    CBmpFont* hoverFont = nullptr;
    // Kept for owners that hand the list its fonts; nothing in this editor does, so it stays false.
    bool ownsFonts = false;
    VSTGUI::CBitmap* topRowBitmap = nullptr;
    VSTGUI::CBitmap* bottomRowBitmap = nullptr;
    bool noBackground = false;
    bool valueIsIndex = false;
    int64_t selected = -1;
    int64_t lastSelected = -1;
    bool disabled = false;
    const unsigned char* blockMap = nullptr;
    int64_t blockMapLength = 0;
    int64_t blockMultiplier = 1;
    int64_t blockOffset = 0;
    VSTGUI::CPoint lastPoint;
    int32_t lastButtons = 0;

    SList head; // empty; the entries follow it
    SList* tail = &head;
    std::vector<Entry> rows;
};
