/*
 * Keeps a text field's number separate from its text and converts the text on request. setValue
 * stores a number without causing a redraw of its own, while textToValue works on a copy in the
 * conversion buffer, checks it, scales it by the text range and limits the result.
 */
#include "widgets/czemtexted.h"

#include "widgets/utf8_cut.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <locale.h>

using namespace VSTGUI;

namespace {
// Numbers are read by the C locale's rules whatever locale the host process set.
double readNumberInCLocale(const char* text) {
    // Being static, the locale is created on the first call and reused from then on. If creation
    // fails, strtod reads by the process's locale instead.
    static const locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
    if (cLocale == static_cast<locale_t>(nullptr)) return std::strtod(text, nullptr);
    return strtod_l(text, nullptr, cLocale);
}
} // namespace

CZemTextEd::CZemTextEd(const CRect& size, IControlListener* listener, int32_t tag, const char* text,
                       CBitmap* background)
    : CTextEdit(size, listener, tag, text, background, 0) {}

void CZemTextEd::setValue(float val) {
    // A value that changes nothing shown must not make the field redraw either.
    const bool pending = isDirty();
    // Calling CControl directly bypasses any override in the kit classes between.
    CControl::setValue(val);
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
        // A minus sign, a space or an exponent makes the text invalid. Several points pass:
        // "1.2.3" is read as 1.2, since parsing stops at the second point.
        if (*p == ',')
            *p = '.';
        else if (!((*p >= '0' && *p <= '9') || *p == '.'))
            valid = false;
    }
    const float number = static_cast<float>(readNumberInCLocale(conversionBuffer));
    // With a text range of 0 to 10, "2,5" becomes 0.25. Equal limits are excluded because they
    // would divide by zero.
    if (valid && textRangeMax != textRangeMin) value = (number - textRangeMin) / (textRangeMax - textRangeMin);
    // The limits apply even when the text was rejected and the value kept.
    if (value > getMax())
        value = getMax();
    else if (value < getMin())
        value = getMin();
}
