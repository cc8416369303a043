// CTextEd1: a text field on the kit's CTextEdit that can keep the text it showed before the user typed.
#pragma once

#include "platform/gui/cbitmap.h"
#include "platform/gui/ctextedit.h"

class CTextEd1 : public VSTGUI::CTextEdit {
public:
    CTextEd1(const VSTGUI::CRect& size, VSTGUI::IControlListener* listener, int32_t tag, const char* text,
             VSTGUI::CBitmap* background);

    // Ends the editing as the kit does: the typed text is taken over and reported. With keepText the
    // field then shows the text from before the editing again (at most 255 bytes of it).
    bool looseFocus() override;

    CLASS_METHODS(CTextEd1, VSTGUI::CTextEdit)

    bool keepText = false;
};
