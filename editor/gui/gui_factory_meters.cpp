// The control factory's meters: LED bar meters, with the clip bitmap that follows a meter's own.

#include "editor/gui/gui.h"
#include "editor/gui/gui_factory_util.h"
#include "platform/gui/cbitmap.h"
#include "widgets/cvuai.h"
#include "widgets/czemtexted.h"

using namespace VSTGUI;
using namespace factory;

// Builds a meter from its lit bitmap, an optional off bitmap and a LED count, then sets it up by
// kind. The bitmaps, the size and the count are all checked before the meter is allocated. A
// negative off index means no off bitmap, but one that is named and not loaded gives no meter.
void CGui::createMeter(int64_t row, const ControlRow& fields) {
    CBitmap* on = bitmapAt(fields.bitmap);
    CBitmap* off = nullptr;
    if (fields.offBitmap() >= 0) {
        off = bitmapAt(fields.offBitmap());
        if (!off) return;
    }
    CRect r;
    if (!frameRect(fields.x, fields.y, fields.w, fields.h, on, fields.frames, r)) return;
    int64_t leds = fields.ledCount();
    // A negative count means one LED per pixel along the meter: the frame height for the two style
    // 2 kinds, the width for the others. A frame 200 high then has 200 LEDs.
    if (leds < 0) {
        if (fields.kind == kKindMeter || fields.kind == kKindMeter25)
            leds = on ? frameHeight(on, fields.frames) : fields.h;
        else
            leds = on ? widthOf(on) : fields.w;
    }
    if (leds < 1) return;
    const int32_t style = (fields.kind == kKindMeter || fields.kind == kKindMeter25) ? 2 : 1;
    CVuAI* meter = new CVuAI(r, on, off, static_cast<int32_t>(leds), style);
    const int64_t clip = fields.bitmap + 1;
    // The next bitmap is taken as the clip bitmap only if the table marks it with the clip number.
    // The bound is tested first, so the last bitmap does not lead to a read past the table.
    if (fields.bitmap >= 0 && clip < kNumBitmaps && bitmapTable[clip].number == kClipBitmapNumber)
        meter->clipBitmap = bitmapAt(clip);
    const int32_t tag = static_cast<int32_t>(row);
    if (fields.kind == kKindMeter || fields.kind == kKindMeter25) {
        meter->peakLedHeight = 4;
        meter->setTag(tag);
        meter->setValue(0.75f);
        meter->setDecreaseStepValue(0.03f);
        meter->showPeak = false;
    } else {
        meter->setMouseEnabled(false);
        meter->setTag(tag);
        if (fields.kind == kKindMeterGain) {
            meter->gain = 2.0f;
            meter->mode = 1;
        } else if (fields.kind == kKindMeterOffset) {
            meter->offset = -1.0f;
            meter->gain = 2.0f;
            meter->mode = 2;
        }
        meter->setDecreaseStepValue(fields.kind == kKindMeterFast ? 123.0f : 0.03f);
    }
    controls[row] = static_cast<CVuMeter*>(meter);
}
