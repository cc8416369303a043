// CViewContainer1: a page container of the editor. It knows the container it is attached to, so that a
// page can take itself out (close). It resets the cursor when the pointer enters or presses, can stop
// drawing, and offers every press first to a tracked control (an open drop-down list, say) before the
// usual routing.
#pragma once

#include "platform/gui/vstgui.h"

class CViewContainer1 : public VSTGUI::CViewContainer {
public:
    CViewContainer1(const VSTGUI::CRect& size, VSTGUI::CFrame* frame, VSTGUI::CBitmap* background = nullptr);
    // A copy lies in no container yet.
    CViewContainer1(const CViewContainer1& c);

    // Takes the page out of its container without releasing it: the caller keeps its reference.
    void close();

    bool attached(VSTGUI::CView* parentView) override;
    bool removed(VSTGUI::CView* parentView) override;
    void drawRect(VSTGUI::CDrawContext* context, const VSTGUI::CRect& updateRect) override;
    VSTGUI::CMouseEventResult onMouseEntered(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;

    CLASS_METHODS(CViewContainer1, VSTGUI::CViewContainer)

    bool transparent = false;                 // from the editor's page table
    VSTGUI::CViewContainer* parent = nullptr; // set while attached; not a reference
    bool drawEnabled = true;
    VSTGUI::CView* trackedControl = nullptr;  // offered each press first; not owned
};
