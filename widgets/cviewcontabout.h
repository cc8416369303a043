// CViewContAbout: a page (a CViewContainer1) that takes itself away on any click; it is meant to be the
// frame's modal view.
#pragma once

#include "widgets/cviewcontainer1.h"

class CViewContAbout : public CViewContainer1 {
public:
    CViewContAbout(const VSTGUI::CRect& size, VSTGUI::CFrame* frame, VSTGUI::CBitmap* background = nullptr);

    // Ends the frame's modal view, takes this page out of the frame and releases it.
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;

    CLASS_METHODS(CViewContAbout, CViewContainer1)
};
