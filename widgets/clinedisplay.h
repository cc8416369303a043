// CLineDisplay: a CGraphDisplay that draws a polyline through its points in the offscreen context and
// copies the result into the view. The owner writes pointX / pointY and calls update().
#pragma once

#include "widgets/cgraphdisplay.h"

#include <cstdint>
#include <vector>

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
