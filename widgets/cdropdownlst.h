// CDropdownLst: a drop-down selector. It shows the selected entry of a popup list (CLst) and opens the
// list below itself when clicked. Choosing an entry closes the popup, updates the shown text and reports
// the new value (index * kIndexStep) to the listener. While the popup opens or closes, the listener is
// told with the list, whose value is then CLst::kMarkerOpen or CLst::kMarkerClosed. A CDropdownButton
// can open and close it.
//
// The open popup lies in the frame, which holds a reference of its own on it; the selector keeps its
// own reference for its whole life.
#pragma once

#include "platform/gui/cbitmap.h"
#include "platform/gui/ccolor.h"
#include "platform/gui/ccontrol.h"
#include "platform/gui/cfont.h"
#include "widgets/cbmpfont.h"
#include "widgets/clst.h"
#include "widgets/czemtexted.h"

#include <string>

class CDropdownButton;

class CDropdownLst : public VSTGUI::CControl, public VSTGUI::IControlListener {
public:
    // The list: tag 9999, no listener, placed directly below the selector (its rectangle moved down by
    // the selector's height) and moved by the offsets. The two bitmaps are not used.
    CDropdownLst(const VSTGUI::CRect& size, VSTGUI::IControlListener* listener, int32_t tag,
                 VSTGUI::CBitmap* unusedRowBitmap, VSTGUI::CBitmap* unusedSecondBitmap,
                 VSTGUI::CCoord listOffsetX, VSTGUI::CCoord listOffsetY);
    // A closed selector with its own list (copies of the entries and the list's settings) and its own
    // title; no edit field and no button.
    CDropdownLst(const CDropdownLst& other);
    ~CDropdownLst() override;
    CDropdownLst& operator=(const CDropdownLst&) = delete;

    // --- entries ---
    void addEntry(const char* text, bool separator = false);
    // The pieces become entries; the value becomes 0 and entry 0 is shown.
    void addEntriesSplit(const char* text, char separator);
    void removeAllEntries();
    // The stored value is v; the selected index is (int)(v × 128) with v limited to 0..1 (NaN as 0),
    // at most the last entry.
    void setValue(float v) override;
    // The next (up) or previous index, when there is one, set as index * kIndexStep and reported.
    void stepSelection(bool up);
    // Called by the list for a click on an entry.
    void selectEntry(int64_t index);

    // --- popup ---
    void openList();
    void closeList();
    bool isOpen() const { return open; }
    CLst* getList() const { return list; }
    // A copy of the selected entry's text, taken when the selection is made; null when none.
    const char* getSelectedText() const { return hasSelectedText ? selectedText.c_str() : nullptr; }
    int64_t getSelectedIndex() const { return selectedIndex; }
    int64_t getEntryCount() const { return entryCount; }
    // Shown instead of the selected text; null for none.
    void setTitle(const char* text);
    const char* getTitle() const { return hasTitle ? title.c_str() : nullptr; }
    void setDisplayBitmap(VSTGUI::CBitmap* bitmap) { displayBitmap = bitmap; }
    // 0: the popup opens at the list's own rectangle; 1: below the selector inside its parent.
    void setPopupMode(int64_t mode) { popupMode = mode; }
    void setTextInset(VSTGUI::CCoord x, VSTGUI::CCoord y);
    void setButton(CDropdownButton* b) { button = b; }
    CDropdownButton* getButton() const { return button; }
    bool isButtonPressed() const;

    // --- styling (passed on to the list) ---
    void setFontColor(const VSTGUI::CColor& color);
    VSTGUI::CColor getFontColor() const { return fontColor; }
    void setListBackColor(const VSTGUI::CColor& color);
    void setListFrameColor(const VSTGUI::CColor& color);
    void setListHighlightColor(const VSTGUI::CColor& color);
    // Stored without taking a reference.
    void setListFont(VSTGUI::CFontRef font);
    void setListAlpha(uint8_t alpha);
    void setBitmapFonts(CBmpFont* first, CBmpFont* second);
    void setDisabledFontColor(const VSTGUI::CColor& color) { disabledFontColor = color; }
    VSTGUI::CColor getDisabledFontColor() const { return disabledFontColor; }
    // Moves the list down by dy / its left edge out by `left` and its right edge by `right`; the row
    // rectangle then equals the list's rectangle, which recomputes the list's height.
    void moveList(VSTGUI::CCoord dy);
    void setListOffset(VSTGUI::CCoord left, VSTGUI::CCoord right);
    // A hidden text field over the selector for renaming the selected entry.
    void createEditField();
    CZemTextEd* getEditField() const { return editField; }
    int64_t getRedrawCountdown() const { return redrawCountdown; }

    // --- kit ---
    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    void setMouseEnabled(bool state = true) override;
    bool attached(VSTGUI::CView* parent) override;
    bool removed(VSTGUI::CView* parent) override;
    VSTGUI_TYPE_METHODS(CDropdownLst, VSTGUI::CControl)
    VSTGUI::CBaseObject* newCopy() const override { return new CDropdownLst(*this); }
    // From the edit field only: its text renames the selected entry.
    void valueChanged(VSTGUI::CControl* control) override;
    using VSTGUI::CControl::valueChanged;

    bool hidden = false;   // nothing is drawn
    bool framed = true;    // without a display bitmap the face is filled and framed
    bool clickOpens = true;
    int32_t textAlignment = VSTGUI::kLeftText;

protected:
    void takeSelectedText(const char* text);
    // closeList without holding a reference (the destructor's way).
    void closePopupNow();

    CLst* list = nullptr; // one reference, held for the selector's life
    std::string selectedText;
    bool hasSelectedText = false;
    int64_t selectedIndex = 0;
    bool open = false;
    bool closing = false;
    int64_t popupMode = 0;
    int64_t entryCount = 0;
    CDropdownButton* button = nullptr;
    // The second font is kept with the first although nothing in this editor draws with it.
    CBmpFont* bitmapFonts[2] = {nullptr, nullptr};
    std::string title;
    bool hasTitle = false;
    VSTGUI::CPoint textInset{5.0, 0.0};
    VSTGUI::CColor disabledFontColor{0, 0, 0, 0};
    VSTGUI::CColor fontColor = VSTGUI::kWhiteCColor;
    VSTGUI::CColor listBackColor = VSTGUI::kBlackCColor;
    VSTGUI::CColor listFrameColor = VSTGUI::kGreyCColor;
    VSTGUI::CFontRef listFont = nullptr;
    VSTGUI::CBitmap* displayBitmap = nullptr;
    bool showText = true;
    VSTGUI::CFontRef font = nullptr; // one reference held
    int64_t redrawCountdown = 0;
    CZemTextEd* editField = nullptr; // one reference of its own
};
