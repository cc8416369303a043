// The control factory's faders and sliders: the tower fader, and the ganged, vertical and
// horizontal sliders (kept for the kinds the editor's own table does not use).

#include "editor/controls/hslider.h"
#include "editor/controls/zem_vertical_slider.h"
#include "editor/gui/gui.h"
#include "editor/gui/gui_factory_util.h"
#include "platform/gui/cbitmap.h"
#include "platform/gui/cslider.h"
#include "widgets/ctowerfader.h"
#include "widgets/czemtexted.h"

#include <algorithm>
#include <cmath>

using namespace VSTGUI;
using namespace factory;

// --- the tower fader -------------------------------------------------------------------------------

void CGui::createFader(int64_t row, const ControlRow& fields) {
    // The handle's size enters into both the width and the travel, so without it no fader is made
    // and the slot in controls stays as it was.
    CBitmap* handle = bitmapAt(fields.bitmap);
    if (!handle) return;
    // The control is never narrower than its handle: a row width of 6 with a handle 22 wide gives
    // 22. The row's own width of 6 is still passed to the fader as a separate argument.
    const int64_t width = std::max(fields.w, widthOf(handle));
    const CRect r = plainRect(fields.x, fields.y, width, fields.h);
    // The end position is that of the handle's top edge, so its height comes off: y 30, height 150
    // and a handle 25 high give 155.
    const int32_t maxPos = static_cast<int32_t>(std::trunc(fields.y + fields.h - handle->getHeight()));
    CTowerFader* fader =
        new CTowerFader(r, this, static_cast<int32_t>(row), static_cast<CCoord>(fields.w),
                        static_cast<int32_t>(fields.y), maxPos, handle, CColor(80, 91, 109, 255), 4,
                        CColor(145, 152, 170, 255), 2);
    fader->setFreeClick(false);
    // A missing lit handle leaves the fader without one.
    if (fields.litHandleBitmap() >= 0)
        if (CBitmap* lit = bitmapAt(fields.litHandleBitmap())) fader->setHighlightBitmap(lit);
    controls[row] = fader;
}

// --- sliders ---------------------------------------------------------------------------------------

void CGui::createSlider(int64_t row, const ControlRow& fields) {
    CBitmap* bmp = bitmapAt(fields.bitmap);
    // Without the first bitmap no slider of any kind is made. It is the track for the kinds that
    // also load a second bitmap, and the handle for the other two.
    if (!bmp) return;
    const int32_t tag = static_cast<int32_t>(row);
    ControlRecord& rec = records[row];
    switch (fields.kind) {
    case kKindHSlider:
    case kKindHSliderGang: {
        // Track and handle must be neighbours in the bitmap numbering, the handle coming second.
        CBitmap* handle = bitmapAt(fields.bitmap + 1);
        if (!handle) return;
        const int64_t width = fields.w < 0 ? widthOf(bmp) : fields.w;
        const int64_t height = fields.h < 0 ? heightOf(bmp) : fields.h;
        const CRect r = plainRect(fields.x, fields.y, width, height);
        // The start is x + 3, and the end leaves the same margin after taking off the handle's
        // width: x 0, width 100 and a handle 10 wide give 3 to 87.
        const int32_t maxPos = static_cast<int32_t>(std::trunc(fields.x + width - 3 - handle->getWidth()));
        CHSlider* slider = new CHSlider(r, this, tag, static_cast<int32_t>(fields.x + 3), maxPos, handle, bmp,
                                        CPoint(0, 0), kLeft | kVertical);
        if (fields.kind == kKindHSliderGang) slider->setTransparency(true);
        slider->setOffsetHandle(CPoint(0, (bmp->getHeight() - handle->getHeight()) * 0.5));
        if (fields.kind == kKindHSliderGang) {
            // setLeader runs before gangLeader is filled, so the first ganged slider receives null
            // rather than itself. Each later one receives the first, which makes the creation
            // order of the rows significant.
            slider->setLeader(gangLeader);
            if (!gangLeader) gangLeader = slider;
        }
        rec.hoverable = true;
        controls[row] = slider;
        return;
    }
    case kKindZemVerticalSlider: {
        CBitmap* handle = bitmapAt(fields.bitmap + 1);
        if (!handle) return;
        const CRect r = plainRect(fields.x, fields.y, widthOf(bmp), heightOf(bmp));
        CZemVerticalSlider* slider =
            new CZemVerticalSlider(r, this, tag, static_cast<int32_t>(fields.y),
                                   static_cast<int32_t>(std::trunc(r.bottom - handle->getHeight())), handle, bmp,
                                   CPoint(0, 0), kBottom);
        // Centres the handle across the width: a track 24 wide and a handle 18 wide give an offset
        // of 3.
        slider->setOffsetHandle(CPoint((bmp->getWidth() - handle->getWidth()) * 0.5, 0));
        rec.hoverable = true;
        controls[row] = slider;
        return;
    }
    case kKindVerticalSlider: {
        // Adding the handle's height makes the row's height the pure travel: 80 with a handle 12
        // high gives a slider of 92.
        const int64_t height = static_cast<int64_t>(std::trunc(fields.h + bmp->getHeight()));
        const CRect r = plainRect(fields.x, fields.y, widthOf(bmp), height);
        CVerticalSlider* slider =
            new CVerticalSlider(r, this, tag, static_cast<int32_t>(fields.y),
                                static_cast<int32_t>(std::trunc(r.bottom - bmp->getHeight())), bmp, nullptr,
                                CPoint(0, 0), kBottom);
        // At 0.025 a step, 40 wheel steps cover a range of 1.
        slider->setWheelInc(0.025f);
        slider->setFreeClick(false);
        rec.hoverable = true;
        controls[row] = slider;
        if (fields.sliderLabel()) {
            const int64_t m = mid(r);
            // The label is 74 wide and 12 high and starts 21 below the slider; with m at 100 it
            // reaches from 63 to 137. If it cannot be made, the slider stays in place without a
            // value label.
            if (CZemTextEd* label = createKnobLabel(CRect(m - 37, r.bottom + 21, m + 37, r.bottom + 33))) {
                label->setMouseEnabled(true);
                label->setTag(tag);
                label->setListener(this);
                label->setFont(kNormalFontSmall);
                label->setFontColor(CColor(228, 228, 228, 255));
                label->setBackColor(CColor(44, 44, 44, 0));
                label->setFrameColor(CColor(44, 44, 44, 0));
                label->setHoriAlign(kCenterText);
                rec.valueLabel = label;
            }
        }
        return;
    }
    case kKindHorizontalSlider: {
        const CRect r = plainRect(fields.x, fields.y, fields.w, fields.h);
        // The row's width includes the handle here, unlike the vertical kind's height, so the
        // handle's width is taken off the end position.
        CHorizontalSlider* slider =
            new CHorizontalSlider(r, this, tag, static_cast<int32_t>(fields.x),
                                  static_cast<int32_t>(std::trunc(fields.x + fields.w - bmp->getWidth())), bmp,
                                  nullptr, CPoint(0, 0), kLeft);
        slider->setFreeClick(false);
        rec.hoverable = true;
        controls[row] = slider;
        return;
    }
    default:
        return;
    }
}
