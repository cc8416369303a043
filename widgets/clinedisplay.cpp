/*
 * Scales points held as fractions of the view to whole pixels, joins them in the offscreen context
 * and copies the finished picture into the view.
 */
#include "widgets/clinedisplay.h"

#include <cmath>

using namespace VSTGUI;

CLineDisplay::CLineDisplay(const CRect& r, const CColor& colour, int64_t n)
    : CGraphDisplay(r), pointCount(n < 1 ? 1 : n), lineColour(colour),
      pointX(static_cast<size_t>(pointCount) + 1, 0.f), pointY(static_cast<size_t>(pointCount) + 1, 0.f) {}

void CLineDisplay::setRootCurve() {
    const int64_t n = pointCount;
    for (int64_t i = 0; i <= n; ++i) {
        // Stepping y evenly and squaring it for x gives the root curve: with n = 4, i = 2 lands at
        // x = 4/16 = 0.25, y = 0.5.
        pointX[static_cast<size_t>(i)] = static_cast<float>(i * i) / static_cast<float>(n * n);
        pointY[static_cast<size_t>(i)] = static_cast<float>(i) / static_cast<float>(n);
    }
}

void CLineDisplay::draw(CDrawContext* context) {
    setDirty(false);
    if (!offscreen) return;
    copyParentBackground();
    offscreen->setFrameColor(lineColour);
    offscreen->setLineWidth(1.0);
    const auto W = static_cast<float>(std::trunc(getWidth()));
    const auto H = static_cast<float>(std::trunc(getHeight()));
    auto at = [&](size_t i) {
        // Point fractions rise from the bottom while view coordinates grow downward, hence the
        // subtraction from H.
        return CPoint(std::trunc(W * pointX[i]), std::trunc(H - H * pointY[i]));
    };
    for (size_t i = 0; i + 1 < pointX.size(); ++i) {
        offscreen->moveTo(at(i));
        offscreen->lineTo(at(i + 1));
    }
    offscreen->copyFrom(context, size, CPoint(0, 0));
}
