/*
 * Shows the selected entry and manages a popup list and an optional edit field. The popup is
 * created with the selector but lies in the frame only between openList() and closePopupNow(). A
 * choice enters through selectEntry(), stepSelection() or setValue(), which keep the value, index
 * and text copy; the first two also tell the listener. The edit field reports back through
 * valueChanged(), which writes its text into the selected entry. The popup, field and font are
 * held by reference, while the button is a plain pointer cleared from both sides.
 */
#include "widgets/cdropdownlst.h"

#include "platform/gui/cdrawcontext.h"
#include "platform/gui/cframe.h"
#include "platform/gui/cviewcontainer.h"
#include "widgets/cdropdownbutton.h"
#include "widgets/index_step.h"

#include <cmath>

using namespace VSTGUI;

// The popup starts with the selector's size, directly below it plus the offsets: a selector with
// top 100 and height 20 and an offset of 2 puts the popup's top at 122. The font reference taken
// here is released in the destructor.
CDropdownLst::CDropdownLst(const CRect& r, IControlListener* l, int32_t t, CBitmap* /*unusedRowBitmap*/,
                           CBitmap* /*unusedSecondBitmap*/, CCoord listOffsetX, CCoord listOffsetY)
    : CControl(r, l, t, nullptr) {
    CRect listRect = r;
    listRect.offset(listOffsetX, r.getHeight() + listOffsetY);
    list = new CLst(listRect, nullptr, 9999);
    list->setOwner(this);
    list->setFrameColor(listFrameColor);
    font = kNormalFont;
    font->remember();
}

// The copy gets a popup of its own with itself as owner, and its own font reference. Button, edit
// field and open state are not taken over.
CDropdownLst::CDropdownLst(const CDropdownLst& o)
    : CControl(o), IControlListener(o), hidden(o.hidden), framed(o.framed), clickOpens(o.clickOpens),
      textAlignment(o.textAlignment), selectedText(o.selectedText), hasSelectedText(o.hasSelectedText),
      selectedIndex(o.selectedIndex), popupMode(o.popupMode), entryCount(o.entryCount), title(o.title),
      hasTitle(o.hasTitle), textInset(o.textInset), disabledFontColor(o.disabledFontColor),
      fontColor(o.fontColor), listBackColor(o.listBackColor), listFrameColor(o.listFrameColor),
      listFont(o.listFont), displayBitmap(o.displayBitmap), showText(o.showText), font(o.font) {
    bitmapFonts[0] = o.bitmapFonts[0];
    bitmapFonts[1] = o.bitmapFonts[1];
    list = new CLst(*o.list);
    list->setOwner(this);
    if (font) font->remember();
}

// The popup leaves the frame first, while the list still exists. The owner and listener pointers
// are cleared before the references go, because another holder could keep those views alive longer
// than the selector.
CDropdownLst::~CDropdownLst() {
    if (open) closePopupNow();
    if (list) {
        list->setOwner(nullptr);
        list->forget();
    }
    if (editField) {
        editField->setListener(nullptr);
        // The container's reference goes with removeView(); the forget() after it releases the
        // selector's own.
        if (CView* holder = editField->getParentView())
            if (CViewContainer* c = holder->asViewContainer()) c->removeView(editField, true);
        editField->forget();
    }
    if (button && button->getSelector() == this) button->forgetSelector();
    if (font) font->forget();
}

// The flag keeps a null text apart from an empty one, which the string alone could not.
void CDropdownLst::takeSelectedText(const char* text) {
    hasSelectedText = text != nullptr;
    selectedText = text ? text : "";
}

void CDropdownLst::addEntry(const char* text, bool separator) {
    list->addEntry(text, separator);
    // Separators do not count as entries here.
    if (!separator) ++entryCount;
}

void CDropdownLst::addEntriesSplit(const char* text, char separator) {
    const int64_t before = list->getEntryCount();
    list->addEntriesSplit(text, separator);
    // The list does the splitting, so the number added is taken from its count before and after: 2
    // before and 5 after adds 3.
    entryCount += list->getEntryCount() - before;
    value = 0.f;
    takeSelectedText(list->getEntryText(0));
}

void CDropdownLst::removeAllEntries() {
    list->removeAllEntries();
    entryCount = 0;
    takeSelectedText(nullptr);
}

// The value is stored as given; only the copy used for the index is limited to 0..1. The index is
// then capped at the last entry, so an empty selector ends at -1. The listener is not told.
void CDropdownLst::setValue(float v) {
    value = v;
    float c = v;
    if (!(c > 0.f)) c = 0.f; // NaN too
    if (c > 1.f) c = 1.f;
    int64_t index = static_cast<int64_t>(c * widgets::kIndexScale);
    if (index > entryCount - 1) index = entryCount - 1;
    selectedIndex = index;
    takeSelectedText(list->getEntryText(index));
    setDirty(true);
}

void CDropdownLst::stepSelection(bool up) {
    const int64_t index = selectedIndex + (up ? 1 : -1);
    // Stops at both ends without wrapping: with 3 entries, a step up from index 2 gives 3 and is
    // ignored.
    if (index < 0 || index >= entryCount) return;
    setValue(static_cast<float>(index) * widgets::kIndexStep);
    if (listener) listener->valueChanged(this);
}

void CDropdownLst::selectEntry(int64_t index) {
    // Keeps the selector alive until the end, since the listener calls below may release it.
    CBaseObjectGuard guard(this);
    selectedIndex = index;
    const float v = static_cast<float>(index) * widgets::kIndexStep;
    if (open) {
        // Taken before closing, because closeList() tells the listener, which may already ask for
        // the text.
        takeSelectedText(list->getEntryText(index));
        closeList();
    }
    // With a title, or when hidden, choosing the same entry again is reported too.
    if (v != value || hasTitle || hidden) {
        value = v;
        if (listener) listener->valueChanged(this);
    }
    setDirty(true);
    if (CFrame* frame = getFrame()) frame->setDirty(true);
    // draw() stays dirty while this counts down: the next two draws each ask for another, so three
    // follow in all.
    redrawCountdown = 2;
}

void CDropdownLst::openList() {
    if (open || !list) return;
    CFrame* frame = getFrame();
    // A popup that already has a parent must not be added a second time.
    if (!frame || list->getParentView()) return;
    if (popupMode == 1) {
        CView* parent = getParentView();
        const CPoint origin = parent ? parent->getViewSize().getTopLeft() : CPoint(0, 0);
        const CRect r = list->getViewSize();
        // Moves the popup's top left corner to the selector's bottom left, in the coordinates
        // around the parent. With the parent at (100, 50), the selector's left 10 and bottom 30,
        // and the popup at (10, 30), the shift is (100, 50). It is measured from the current
        // place, so reopening does not add it again.
        const CCoord dx = origin.x + size.left - r.left;
        const CCoord dy = origin.y + size.bottom - r.top;
        CRect moved = r;
        list->setViewSize(moved.offset(dx, dy), false);
        CRect row = list->getRowRect();
        list->setRowRect(row.offset(dx, dy));
    }
    // The frame holds a reference of its own while the popup lies in it.
    list->remember();
    // If the frame refuses the popup, the extra reference is given back and the selector stays
    // closed.
    if (!frame->addView(list)) {
        list->forget();
        return;
    }
    list->setDirty(true);
    open = true;
    if (listener) listener->valueChanged(list);
    frame->setFocusView(list);
}

void CDropdownLst::closeList() {
    if (closing) return;
    CBaseObjectGuard guard(this); // a listener may drop the selector while it is told
    closePopupNow();
}

// Has no guard of its own because the destructor calls it too, where taking and releasing a
// reference could start a second deletion. The closing flag stops a listener from re-entering it
// through closeList().
void CDropdownLst::closePopupNow() {
    if (closing) return;
    closing = true;
    if (CView* holder = list ? list->getParentView() : nullptr) {
        if (CViewContainer* c = holder->asViewContainer()) {
            c->removeView(list, true);
            c->setDirty(true);
        }
    }
    // Cleared before the listener is told, so that it finds the popup closed.
    open = false;
    if (listener && list) listener->valueChanged(list);
    setDirty(true);
    if (CFrame* frame = getFrame()) frame->setDirty(true);
    closing = false;
}

void CDropdownLst::setTitle(const char* text) {
    hasTitle = text != nullptr;
    title = text ? text : "";
    setDirty(true);
}

void CDropdownLst::setTextInset(CCoord x, CCoord y) {
    textInset = CPoint(x, y);
}

bool CDropdownLst::isButtonPressed() const {
    return button && button->isPressed();
}

void CDropdownLst::setFontColor(const CColor& color) {
    fontColor = color;
    list->setFontColor(color);
    setDirty(true);
}

void CDropdownLst::setListBackColor(const CColor& color) {
    // The same colour fills the selector itself when it is framed without a display bitmap.
    listBackColor = color;
    list->setBackColor(color);
}

void CDropdownLst::setListFrameColor(const CColor& color) {
    listFrameColor = color;
    list->setFrameColor(color);
}

void CDropdownLst::setListHighlightColor(const CColor& color) {
    list->setHighlightColor(color);
}

void CDropdownLst::setListFont(CFontRef f) {
    listFont = f;
    // A null font is stored but not passed on, so the list keeps the font it has.
    if (f) list->setFont(f);
}

void CDropdownLst::setListAlpha(uint8_t alpha) {
    list->setColourAlpha(alpha);
}

void CDropdownLst::setBitmapFonts(CBmpFont* first, CBmpFont* second) {
    bitmapFonts[0] = first;
    bitmapFonts[1] = second;
    list->setBitmapFonts(first, second);
}

void CDropdownLst::moveList(CCoord dy) {
    CRect r = list->getViewSize();
    r.offset(0, dy);
    list->setViewSize(r);
    list->setRowRect(r);
}

// Positive amounts widen the popup on both sides: with 10 and 5, a list from 20 to 120 becomes 10
// to 125. Further calls add to that.
void CDropdownLst::setListOffset(CCoord left, CCoord right) {
    CRect r = list->getViewSize();
    r.left -= left;
    r.right += right;
    list->setViewSize(r);
    list->setRowRect(r);
}

void CDropdownLst::createEditField() {
    // One field per selector. If there is no parent yet, attached() puts it in later.
    if (editField) return;
    editField = new CZemTextEd(size, this, 9999, "", nullptr);
    editField->setVisible(false);
    if (CView* parent = getParentView())
        if (CViewContainer* c = parent->asViewContainer()) {
            // This reference is for the container; the one from new stays with the selector.
            editField->remember();
            if (!c->addView(editField)) editField->forget();
        }
}

void CDropdownLst::draw(CDrawContext* context) {
    if (hidden) {
        setDirty(false);
        return;
    }
    // Read before the count goes down, so that the last counted draw also asks for another.
    const bool keepDirty = redrawCountdown > 0;
    if (keepDirty) --redrawCountdown;
    // Without height there is no room for text, so at most the parent's background is drawn.
    if (size.top >= size.bottom) {
        if (CView* parent = getParentView())
            if (CBitmap* bg = parent->getBackground()) bg->draw(context, size, size.getTopLeft());
    } else {
        if (displayBitmap) {
            displayBitmap->draw(context, size, size.getTopLeft());
        } else if (framed) {
            context->setFillColor(listBackColor);
            context->drawRect(size, kDrawFilled);
            context->setFrameColor(listFrameColor);
            context->drawRect(size, kDrawStroked);
        }
        // A title replaces the selected text. With text display off, only the background appears.
        const char* text = showText ? (hasTitle ? title.c_str() : getSelectedText()) : nullptr;
        if (text) {
            // The first bitmap font has priority over the kit font; the text inset applies to it
            // alone.
            if (bitmapFonts[0]) {
                bitmapFonts[0]->drawString(text, context, CPoint(size.left + textInset.x, size.top + textInset.y),
                                           size, 1);
            } else {
                context->setFont(font);
                context->setFontColor(getMouseEnabled() ? fontColor : disabledFontColor);
                CRect r = size;
                r.left += 1;
                context->drawString(text, r, static_cast<CHoriTxtAlign>(textAlignment), true);
            }
        }
    }
    setDirty(false);
    if (keepDirty) setDirty(true);
}

CMouseEventResult CDropdownLst::onMouseDown(CPoint& /*where*/, const CButtonState& buttons) {
    // With an edit field a press starts editing and the popup stays closed. Otherwise a press
    // without Alt opens it, if the mouse, text display and click opening are all enabled.
    if (editField) {
        editField->setVisible(true);
        editField->setText(getSelectedText());
        if (CFrame* frame = getFrame()) frame->setFocusView(editField);
    } else if (!(buttons & kAlt)) {
        if (getMouseEnabled() && showText && clickOpens) openList();
    }
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

void CDropdownLst::setMouseEnabled(bool state) {
    CControl::setMouseEnabled(state);
    if (button) button->setMouseEnabled(state);
    setDirty(true);
}

bool CDropdownLst::attached(CView* parent) {
    if (!CControl::attached(parent)) return false;
    // Brings back a field that removed() took out, or one created before there was a parent. The
    // parent check avoids adding it twice.
    if (editField && !editField->getParentView())
        if (CViewContainer* c = parent->asViewContainer()) {
            editField->remember();
            if (!c->addView(editField)) editField->forget();
        }
    return true;
}

bool CDropdownLst::removed(CView* parent) {
    // The field leaves with the selector. It is taken out only when it lies behind the selector, so that
    // a container detaching its children one by one (by index) misses none of them.
    if (editField && editField->getParentView() == parent && parent)
        if (CViewContainer* c = parent->asViewContainer()) {
            int32_t mine = -1, field = -1;
            for (int32_t i = 0; i < c->getNbViews(); ++i) {
                if (c->getView(i) == this) mine = i;
                if (c->getView(i) == editField) field = i;
            }
            // With the selector at index 0 and the field at 1 the field is taken out; with the
            // field at 0 it is left to the container.
            if (mine >= 0 && field > mine) c->removeView(editField, true);
        }
    return CControl::removed(parent);
}

void CDropdownLst::valueChanged(CControl* control) {
    // Reports from controls other than the edit field are ignored.
    if (!editField || control != editField) return;
    editField->setVisible(false);
    list->setEntryText(selectedIndex, editField->getText());
    // Read back from the list, so that the selector shows what the entry now holds.
    takeSelectedText(list->getEntryText(selectedIndex));
    setDirty(true);
    if (listener) listener->valueChanged(this);
}
