// Views that draw curves without flicker.
//
// CGraphDisplay owns an offscreen context of its own size exactly while it is attached (made when it
// is attached, released when it is removed) and can copy the part of its parent's background that lies
// behind it into that context. CLineDisplay draws a polyline through its points there and copies the
// result into the view. The owner sets points by writing pointX / pointY and calling update().
#pragma once

#include "platform/gui/vstgui.h"

#include <cstdint>
#include <vector>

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

class CLineDisplay : public CGraphDisplay {
public:
    // n line segments through n + 1 points, all at 0; n below 1 counts as 1.
    CLineDisplay(const VSTGUI::CRect& size, const VSTGUI::CColor& lineColour, int64_t n);

    void update() override { setDirty(true); }
    // y = sqrt(x) from the lower left to the upper right corner.
    void setRootCurve();
    // Without an offscreen context (detached) nothing is drawn.
    void draw(VSTGUI::CDrawContext* context) override;

    CLASS_METHODS(CLineDisplay, CGraphDisplay)

    int64_t pointCount;        // n
    VSTGUI::CColor lineColour;
    std::vector<float> pointX; // n + 1 fractions of the view width
    std::vector<float> pointY; // n + 1 fractions of the view height, upward from the bottom
};
