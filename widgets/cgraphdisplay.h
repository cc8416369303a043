// CGraphDisplay: a view that draws curves without flicker. It owns an offscreen context of its own size
// exactly while it is attached (made when it is attached, released when it is removed). It can copy the
// part of its parent's background that lies behind it into that context. The owner sets the curve and
// calls update().
#pragma once

#include "platform/gui/vstgui.h"

class CGraphDisplay : public VSTGUI::CView {
public:
    explicit CGraphDisplay(const VSTGUI::CRect& size);
    // A copy has no offscreen context until it is attached.
    CGraphDisplay(const CGraphDisplay& g);
    ~CGraphDisplay() override;
    CGraphDisplay& operator=(const CGraphDisplay&) = delete;

    virtual void update() {}

    bool attached(VSTGUI::CView* parent) override;
    bool removed(VSTGUI::CView* parent) override;
    // Draws the parent's background behind the view into the offscreen context.
    void copyParentBackground();

    CLASS_METHODS(CGraphDisplay, VSTGUI::CView)

    VSTGUI::COffscreenContext* offscreen = nullptr; // owned; exists while attached
};
