// CInvisibleButton: a control that draws nothing; only a subclass that supplies newCopy can be made.
#pragma once

#include "platform/gui/ccontrol.h"

class CInvisibleButton : public VSTGUI::CControl {
public:
    CInvisibleButton(const VSTGUI::CRect& size, VSTGUI::IControlListener* listener, int32_t tag);
    ~CInvisibleButton() override = default;

    VSTGUI_TYPE_METHODS(CInvisibleButton, VSTGUI::CControl)
    void draw(VSTGUI::CDrawContext* context) override;
};
