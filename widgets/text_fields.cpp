/*
 * Keeps what a text field shows apart from the value it holds, and adds looks, press handling and
 * a static label on top of the kit's text classes. A new value leaves the text alone; textToValue
 * goes the other way on request, rescaling the typed number from the text range. The two-look
 * field remembers its active colour and bitmap so that setActive can bring them back. Text copied
 * here goes into 256-byte buffers, cut at a whole UTF-8 character.
 */
#include "widgets/text_fields.h"

#include "platform/gui/cdrawcontext.h"
#include "platform/gui/cframe.h"
#include "widgets/utf8_cut.h"

#include <clocale>
#include <cstdlib>
#include <locale.h>

using namespace VSTGUI;

namespace {
// Numbers are read by the C locale's rules whatever locale the host process set.
double readNumberInCLocale(const char* text) {
    // Created once, on the first call, and kept for the life of the process.
    static const locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
    if (cLocale == static_cast<locale_t>(nullptr)) return std::strtod(text, nullptr);
    return strtod_l(text, nullptr, cLocale);
}
} // namespace

// --- CZemTextEd -------------------------------------------------------------------------------------

CZemTextEd::CZemTextEd(const CRect& size, IControlListener* listener, int32_t tag, const char* text,
                       CBitmap* background)
    : CTextEdit(size, listener, tag, text, background, 0) {}

void CZemTextEd::setValue(float val) {
    // A value that changes nothing shown must not make the field redraw either.
    const bool pending = isDirty();
    // Names CControl directly, which bypasses the kit text class's own handling of a new value.
    CControl::setValue(val);
    // Clears only a dirty mark set by this call; a redraw that was already pending survives.
    if (!pending) setDirty(false);
}

void CZemTextEd::setTextStyle(int32_t align) {
    if (align >= kLeftText && align <= kRightText) setHoriAlign(static_cast<CHoriTxtAlign>(align));
}

void CZemTextEd::textToValue() {
    std::memset(conversionBuffer, 0, sizeof conversionBuffer);
    utf8CopyCut(conversionBuffer, sizeof conversionBuffer, getText());
    bool valid = true;
    for (char* p = conversionBuffer; *p; ++p) {
        if (*p == ',')
            *p = '.';
        else if (!((*p >= '0' && *p <= '9') || *p == '.'))
            valid = false;
    }
    const float number = static_cast<float>(readNumberInCLocale(conversionBuffer));
    // With a range of 20 to 220, "70" gives (70 - 20) / 200 = 0.25. A minus sign counts as
    // invalid, so "-5" keeps the old value. Equal limits would divide by zero.
    if (valid && textRangeMax != textRangeMin) value = (number - textRangeMin) / (textRangeMax - textRangeMin);
    // Runs for rejected text too. The value is written directly, without setValue.
    if (value > getMax())
        value = getMax();
    else if (value < getMin())
        value = getMin();
}

// --- CTextEdAI --------------------------------------------------------------------------------------

CTextEdAI::CTextEdAI(const CRect& size, IControlListener* listener, int32_t tag, const char* text,
                     CBitmap* background)
    : CZemTextEd(size, listener, tag, text, background) {}

void CTextEdAI::setFontColor(CColor color) {
    activeFontColor = color;
    CZemTextEd::setFontColor(color);
}

void CTextEdAI::setSecondBitmap(CBitmap* bitmap) {
    activeBitmap = bitmap;
    CZemTextEd::setSecondBitmap(bitmap);
}

// Calls the base setters by name: the overrides would record the inactive colour as the active
// one, and it could not be restored.
void CTextEdAI::setActive(bool active) {
    if (active) {
        if (activeBitmap) CZemTextEd::setSecondBitmap(activeBitmap);
        CZemTextEd::setFontColor(activeFontColor);
    } else if (inactiveFontColor.a != 0) {
        CZemTextEd::setFontColor(inactiveFontColor);
    }
}

void CTextEdAI::setMouseEnabled(bool state) {
    if (mouseEnabledLocked) return;
    CZemTextEd::setMouseEnabled(state);
}

CMouseEventResult CTextEdAI::onMouseDown(CPoint& where, const CButtonState& buttons) {
    pressed = true;
    return CZemTextEd::onMouseDown(where, buttons);
}

CMouseEventResult CTextEdAI::onMouseMoved(CPoint& /*where*/, const CButtonState& /*buttons*/) {
    if (pressed)
        if (CFrame* frame = getFrame()) frame->setCursor(kCursorVSize);
    return kMouseEventHandled;
}

// Focus is released before the listener hears of the change, and pressed stays true during both,
// so isPressed() still answers true inside valueChanged. A release without a press reports nothing
// but still resets the cursor.
CMouseEventResult CTextEdAI::onMouseUp(CPoint& where, const CButtonState& buttons) {
    CFrame* frame = getFrame();
    if (pressed) {
        if (frame && frame->getFocusView() == this) frame->setFocusView(nullptr);
        if (listener) listener->valueChanged(this);
    }
    pressed = false;
    if (frame) frame->setCursor(kCursorDefault);
    return CView::onMouseUp(where, buttons);
}

// --- CTextEd1 ---------------------------------------------------------------------------------------

CTextEd1::CTextEd1(const CRect& size, IControlListener* listener, int32_t tag, const char* text,
                   CBitmap* background)
    : CTextEdit(size, listener, tag, text, background, 0) {}

bool CTextEd1::looseFocus() {
    char saved[256] = {};
    // Read once: if the flag were switched on during the base call, the empty buffer would be
    // written back as the text.
    const bool keep = keepText;
    if (keep) utf8CopyCut(saved, sizeof saved, getText());
    const bool result = CTextEdit::looseFocus();
    if (keep) setText(saved);
    return result;
}

// --- CLabel -----------------------------------------------------------------------------------------

CLabel::CLabel(const CRect& size, const char* text) : CParamDisplay(size, nullptr, 0) {
    setLabel(text);
}

void CLabel::setLabel(const char* text) {
    // The null test matters, since utf8CopyCut would turn null into an empty label.
    if (text) utf8CopyCut(label, sizeof label, text);
    setDirty(true);
}

// The order counts: the fill would cover the frame and the text if it came later.
void CLabel::draw(CDrawContext* context) {
    context->setFillColor(backColor);
    context->drawRect(size, kDrawFilled);
    context->setFrameColor(fontColor);
    context->drawRect(size, kDrawStroked);
    context->setFont(fontID ? fontID : kNormalFont);
    context->setFontColor(fontColor);
    context->drawString(label, size, kCenterText, true);
    setDirty(false);
}
