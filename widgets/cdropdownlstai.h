// CDropdownLstAI: a drop-down selector (CDropdownLst) with an active and an inactive colour.
#pragma once

#include "platform/gui/ccolor.h"
#include "widgets/cactinact.h"
#include "widgets/cdropdownlst.h"

class CDropdownLstAI : public CActInact, public CDropdownLst {
public:
    CDropdownLstAI(const VSTGUI::CRect& size, VSTGUI::IControlListener* listener, int32_t tag,
                   VSTGUI::CBitmap* unusedRowBitmap, VSTGUI::CBitmap* unusedSecondBitmap,
                   VSTGUI::CCoord listOffsetX, VSTGUI::CCoord listOffsetY);

    // The active or the inactive colour becomes the font colour and the disabled font colour; the
    // mouse is switched on or off with it.
    void setActive(bool active) override;
    // As the selector, then a strike-through when the selected index has no entry or is blocked.
    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI_TYPE_METHODS(CDropdownLstAI, CDropdownLst)
    VSTGUI::CBaseObject* newCopy() const override { return new CDropdownLstAI(*this); }

    VSTGUI::CColor activeColor{255, 255, 255, 255};
    VSTGUI::CColor inactiveColor{111, 0, 0, 255};
};
