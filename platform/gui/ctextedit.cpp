/*
 * Edits a line of UTF-8 text in place, on a working copy, so the committed text stays as it was
 * until the editing ends. takeFocus fills editText from text and sets the caret; onKeyDown and
 * onMouseDown then touch only the copy and the caret. looseFocus writes the copy back and reports
 * it, while removed drops it. The caret is a byte offset that has to stay on a character boundary,
 * or an insertion or deletion would split a multi-byte character.
 */
#include "platform/gui/ctextedit.h"

#include "platform/gui/cdrawcontext.h"
#include "platform/gui/cframe.h"

#include <cmath>

namespace VSTGUI {

namespace {
bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Steps back one byte, then over continuation bytes to the lead byte. In the bytes 61 C3 A9,
// position 3 passes A9 and gives 1.
size_t previousChar(const std::string& s, size_t pos) {
    if (pos == 0) return 0;
    --pos;
    while (pos > 0 && isContinuation(static_cast<unsigned char>(s[pos]))) --pos;
    return pos;
}

size_t nextChar(const std::string& s, size_t pos) {
    if (pos >= s.size()) return s.size();
    ++pos;
    while (pos < s.size() && isContinuation(static_cast<unsigned char>(s[pos]))) ++pos;
    return pos;
}

// Picks the shortest UTF-8 form for the code point: 0x20AC falls in the three-byte range and
// becomes E2 82 AC. Values from 0x110000 up append nothing.
void appendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x110000) {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}
} // namespace

CTextEdit::CTextEdit(const CRect& r, IControlListener* l, int32_t t, const char* txt, CBitmap* background,
                     int32_t s)
    : CParamDisplay(r, background, s) {
    setListener(l);
    setTag(t);
    setWantsFocus(true);
    text.reserve(256);
    setText(txt);
    // setText has just marked the field dirty; construction ends with that mark cleared.
    CControl::setDirty(false);
}

// Only the committed text is copied; an editing in progress stays with the source, and the copy
// starts with the caret at 0.
CTextEdit::CTextEdit(const CTextEdit& t) : CParamDisplay(t), text(t.text) {}

// Null counts as empty text. During an editing the new text is not shown, because draw uses
// editText, and the commit in looseFocus replaces it.
void CTextEdit::setText(const char* txt) {
    text = txt ? txt : "";
    setDirty(true);
}

void CTextEdit::setValue(float val) {
    CParamDisplay::setValue(val);
    // Formats the stored value rather than val, so the text follows what the base class kept.
    char buffer[256];
    formatValue(value, buffer);
    setText(buffer);
}

void CTextEdit::draw(CDrawContext* context) {
    drawBack(context);
    const std::string& shown = editing ? editText : text;
    drawText(context, shown.c_str());
    if (editing) {
        context->setFont(fontID ? fontID : kNormalFont);
        const CCoord total = context->getStringWidth(shown.c_str());
        // The caret's x is the text start plus the width of the bytes before it. Centred text 40
        // wide in an area from 10 to 110 starts at 40; with 15 before the caret, the line is at
        // 55. caretFromX repeats this alignment arithmetic, so the two must change together.
        const CCoord before = context->getStringWidth(shown.substr(0, caret).c_str());
        CRect area = size;
        area.inset(textInset.x, textInset.y);
        CCoord x = area.left;
        if (horiTxtAlign == kCenterText)
            x = area.left + (area.getWidth() - total) / 2;
        else if (horiTxtAlign == kRightText)
            x = area.right - total;
        x += before;
        context->setFrameColor(fontColor);
        context->setLineWidth(1);
        context->drawLine(CPoint(x, size.top + 2), CPoint(x, size.bottom - 2));
    }
    setDirty(false);
}

size_t CTextEdit::caretFromX(CCoord x) const {
    CFontRef font = fontID ? fontID : kNormalFont;
    const CCoord total = font->getStringWidth(editText.c_str());
    CRect area = size;
    area.inset(textInset.x, textInset.y);
    CCoord start = area.left;
    if (horiTxtAlign == kCenterText)
        start = area.left + (area.getWidth() - total) / 2;
    else if (horiTxtAlign == kRightText)
        start = area.right - total;
    size_t best = 0;
    CCoord bestDistance = 1e30;
    // Measures each character boundary, both ends included, and keeps the nearest; a tie stays
    // with the earlier one. With boundaries at 10, 18 and 26, x = 15 picks the second. The end
    // test sits after the measurement because nextChar stays at size() once there.
    for (size_t pos = 0;; pos = nextChar(editText, pos)) {
        const CCoord d = std::abs(start + font->getStringWidth(editText.substr(0, pos).c_str()) - x);
        if (d < bestDistance) {
            bestDistance = d;
            best = pos;
        }
        if (pos >= editText.size()) break;
    }
    return best;
}

CMouseEventResult CTextEdit::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (buttons & kLButton) {
        CFrame* frame = getFrame();
        // The click that brings the focus does not place the caret; a later click does.
        if (frame && frame->getFocusView() != this) {
            frame->setFocusView(this);
            return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
        }
        if (editing) {
            caret = caretFromX(where.x);
            invalid();
            return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
        }
    }
    return CParamDisplay::onMouseDown(where, buttons);
}

bool CTextEdit::takeFocus() {
    // A repeated call must not restart the editing, which would discard what was typed.
    if (editing) return true;
    editing = true;
    textBeforeEdit = text;
    editText = text;
    caret = editText.size();
    invalid();
    return true;
}

bool CTextEdit::looseFocus() {
    if (!editing) return false;
    // Cleared before the listener is called, so a nested looseFocus returns false instead of
    // committing twice.
    editing = false;
    const std::string result = editText;
    beginEdit();
    setText(result.c_str());
    valueChanged();
    endEdit();
    invalid();
    return true;
}

void CTextEdit::finishEditing() {
    CFrame* frame = getFrame();
    if (frame && frame->getFocusView() == this)
        frame->setFocusView(nullptr);
    else
        looseFocus();
}

int32_t CTextEdit::onKeyDown(VstKeyCode& key) {
    if (!editing) return -1;
    switch (key.virt) {
    case VKEY_RETURN:
    case VKEY_ENTER:
    case VKEY_TAB:
        finishEditing();
        return 1;
    case VKEY_ESCAPE:
        // Escape takes the normal commit path with the old text, so the listener still gets an
        // edit bracket.
        editText = textBeforeEdit;
        finishEditing();
        return 1;
    case VKEY_BACK:
        if (caret > 0) {
            const size_t from = previousChar(editText, caret);
            editText.erase(from, caret - from);
            caret = from;
        }
        break;
    case VKEY_DELETE:
        if (caret < editText.size()) editText.erase(caret, nextChar(editText, caret) - caret);
        break;
    case VKEY_LEFT:
        caret = previousChar(editText, caret);
        break;
    case VKEY_RIGHT:
        caret = nextChar(editText, caret);
        break;
    case VKEY_HOME:
        caret = 0;
        break;
    case VKEY_END:
        caret = editText.size();
        break;
    default:
        // Control characters, delete (127) and Control or Command combinations are refused with
        // -1.
        if (key.character >= 32 && key.character != 127 &&
            !(key.modifier & (MODIFIER_CONTROL | MODIFIER_COMMAND))) {
            std::string piece;
            appendUtf8(piece, static_cast<uint32_t>(key.character));
            editText.insert(caret, piece);
            caret += piece.size();
            break;
        }
        return -1;
    }
    // Reached even when nothing changed, such as Left at position 0: the key still counts as used.
    invalid();
    return 1;
}

int32_t CTextEdit::onKeyUp(VstKeyCode&) {
    return editing ? 1 : -1;
}

bool CTextEdit::removed(CView* parent) {
    // Leaving the tree drops the editing without a report: the frame forgets its focus silently.
    editing = false;
    return CParamDisplay::removed(parent);
}

} // namespace VSTGUI
