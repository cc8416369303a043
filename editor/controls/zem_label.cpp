/*
 * Draws a text label whose text can rotate, and turns a click into a horizontal fraction of the
 * width. scrollStep advances scrollOffset and marks the label dirty; draw then gets the rotated
 * text from getShownText. The rotation buffer is as large as the text, so a rotated copy with its
 * zero always fits.
 */
#include "editor/controls/zem_label.h"

#include "editor/gui/gui_layout.h"

#include "platform/gui/cbitmap.h"
#include "platform/gui/cdrawcontext.h"

#include "widgets/cbmpfont.h"

#include <algorithm>
#include <cstring>

using namespace VSTGUI;

CZemLabel::CZemLabel(const CRect& size, const char* initialText) : CParamDisplay(size, nullptr, 0) {
    setText(initialText);
    setBackColor(CColor(8, 66, 173, 0));
}

void CZemLabel::setText(const char* newText) {
    if (newText) {
        // The limit of kTextBytes - 1 leaves room for the zero written at text[n].
        std::size_t n = strnlen(newText, kTextBytes - 1);
        std::memcpy(text, newText, n);
        text[n] = 0;
    }
    setDirty(true);
}

void CZemLabel::setBackgroundBitmap(CBitmap* bitmap) {
    backgroundBitmap = bitmap;
    if (!bitmap) return;
    CRect r = getViewSize();
    r.right = r.left + bitmap->getWidth();
    r.bottom = r.top + bitmap->getHeight();
    CView::setViewSize(r);
}

void CZemLabel::setColours() {
    setFontColor(CColor(8, 66, 173, 0));
    setBackColor(layout::kAccentColour);
    labelFrameColour = layout::kAccentColour;
}

void CZemLabel::scrollStep() {
    if (++scrollCounter < scrollPeriod) return;
    scrollCounter = 0;
    ++scrollOffset;
    // An offset equal to the length is allowed and shows the unrotated text, just as 0 does.
    if (scrollOffset > static_cast<int64_t>(std::strlen(text))) scrollOffset = 0;
    setDirty(true);
}

const char* CZemLabel::getShownText() {
    const int64_t length = static_cast<int64_t>(std::strlen(text));
    if (scrollOffset <= 0) return text;
    // A shorter text may have been set since the last step, so the offset is limited before it
    // serves as a copy position.
    const int64_t from = std::min(scrollOffset, length);
    const int64_t tail = length - from;
    // For HELLO at offset 2, LLO is copied first and HE after it, which gives LLOHE.
    std::memcpy(scrollBuffer, text + from, static_cast<std::size_t>(tail));
    std::memcpy(scrollBuffer + tail, text, static_cast<std::size_t>(from));
    scrollBuffer[length] = 0;
    return scrollBuffer;
}

void CZemLabel::draw(CDrawContext* context) {
    const CRect& r = getViewSize();
    if (backgroundBitmap) {
        backgroundBitmap->draw(context, r, CPoint(0, 0), 1.f);
    } else if (pageBackground) {
        // The label's own position is the offset into the page bitmap; the two line up when that
        // bitmap starts at the origin of the label's coordinates.
        pageBackground->draw(context, r, CPoint(r.left, r.top), 1.f);
    } else {
        context->setFillColor(getBackColor());
        context->drawRect(r, kDrawFilled);
        context->setFrameColor(labelFrameColour);
        context->drawRect(r, kDrawStroked);
    }
    const CRect textRect(r.left + textOffsetX, r.top + textOffsetY, r.right, r.bottom - 1);
    context->setFontColor(getFontColor());
    const char* shown = getShownText();
    if (bitmapFont) {
        bitmapFont->drawString(shown, context, CPoint(textRect.left, textRect.top), textRect, 0);
        setDirty(false);
        return;
    }
    if (getFont()) context->setFont(getFont());
    context->drawString(shown, textRect, kLeftText, true);
    setDirty(false);
}

CMouseEventResult CZemLabel::onMouseDown(CPoint& where, const CButtonState&) {
    // At least 1, so that an empty view does not cause a division by zero.
    const float width = std::max(1.f, static_cast<float>(getViewSize().getWidth()));
    // A click 30 pixels into a view 120 wide stores 0.25.
    value = static_cast<float>(where.x - getViewSize().left) / width;
    if (clickable && listener) listener->valueChanged(this);
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}
