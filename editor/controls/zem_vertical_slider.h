// A vertical slider that can be switched off: it then stops taking the mouse and shows an alternate
// handle, when it has one.
#pragma once

#include "platform/gui/cslider.h"

class CZemVerticalSlider : public VSTGUI::CVerticalSlider {
public:
    CZemVerticalSlider(const VSTGUI::CRect& size, VSTGUI::IControlListener* listener, int32_t tag,
                       int32_t iMinPos, int32_t iMaxPos, VSTGUI::CBitmap* handle, VSTGUI::CBitmap* background,
                       const VSTGUI::CPoint& offset = VSTGUI::CPoint(0, 0), int32_t style = VSTGUI::kBottom);
    CZemVerticalSlider(const VSTGUI::CRect& size, VSTGUI::IControlListener* listener, int32_t tag,
                       const VSTGUI::CPoint& offsetHandle, VSTGUI::CCoord rangeHandle, VSTGUI::CBitmap* handle,
                       VSTGUI::CBitmap* background, const VSTGUI::CPoint& offset = VSTGUI::CPoint(0, 0),
                       int32_t style = VSTGUI::kBottom);
    // Puts the normal handle back, so that the kit slider releases the bitmap it took.
    ~CZemVerticalSlider() override;

    void setHighlight(bool on);
    // Borrowed; shown from the next setHighlight(false) on.
    void setAltHandle(VSTGUI::CBitmap* handle) { alternateHandle = handle; }
    bool isEnabled() const { return enabled; }

    CLASS_METHODS(CZemVerticalSlider, CVerticalSlider)

private:
    bool enabled = true;
    VSTGUI::CBitmap* alternateHandle = nullptr;
    VSTGUI::CBitmap* normalHandle = nullptr;
};
