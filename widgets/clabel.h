// CLabel: a static label on the kit's CParamDisplay, with its own 256-byte text.
#pragma once

#include "platform/gui/cparamdisplay.h"

class CLabel : public VSTGUI::CParamDisplay {
public:
    CLabel(const VSTGUI::CRect& size, const char* text);

    // Copies at most 255 bytes (null keeps the text); marks the view dirty either way.
    void setLabel(const char* text);
    const char* getLabel() const { return label; }
    // Back colour fill, frame in the font colour, the label centred in the display's font.
    void draw(VSTGUI::CDrawContext* context) override;

    CLASS_METHODS(CLabel, VSTGUI::CParamDisplay)

protected:
    char label[256] = {};
};
