/*
 * Copies the shown text before CTextEdit::looseFocus takes over the typed one, and puts the copy
 * back afterwards when keepText is set.
 */
#include "widgets/ctexted1.h"

#include "widgets/utf8_cut.h"

using namespace VSTGUI;

CTextEd1::CTextEd1(const CRect& size, IControlListener* listener, int32_t tag, const char* text,
                   CBitmap* background)
    : CTextEdit(size, listener, tag, text, background, 0) {}

bool CTextEd1::looseFocus() {
    char saved[256] = {};
    // Read once, so a listener that changes keepText during the call cannot cause an unfilled copy
    // to be restored.
    const bool keep = keepText;
    if (keep) utf8CopyCut(saved, sizeof saved, getText());
    const bool result = CTextEdit::looseFocus();
    if (keep) setText(saved);
    return result;
}
