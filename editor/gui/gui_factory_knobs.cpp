// The control factory's knobs: film-strip knobs with their value labels, the vector knob, and the
// text knobs (kept for the kinds the editor's own table does not use).

#include "editor/gui/gui.h"
#include "editor/gui/gui_factory_util.h"
#include "platform/gui/cbitmap.h"
#include "plugin/param_table.h"
#include "widgets/canimknobzem.h"
#include "widgets/csimpleknob.h"
#include "widgets/czemtexted.h"
#include "widgets/czemtextknob.h"
#include "widgets/index_step.h"

using namespace VSTGUI;
using namespace factory;

// --- film-strip knobs ------------------------------------------------------------------------------

void CGui::createAnimKnob(int64_t row, const ControlRow& fields) {
    CBitmap* bmp = bitmapAt(fields.bitmap);
    if (!bmp) return;
    // The hover and overlay bitmaps are checked before the knob is allocated, so a missing one
    // leaves the row empty instead of giving a knob without that part.
    if (fields.kind == kKindAnimKnobHover && !bitmapAt(fields.bitmap + 1)) return;
    CBitmap* overlayBitmap = nullptr;
    // An overlay index of 0 or less means that there is no overlay. The knob is still made, and it
    // still resets on a right click.
    if (fields.kind == kKindAnimKnobOverlay && fields.overlayBitmap() > 0) {
        overlayBitmap = bitmapAt(fields.overlayBitmap());
        if (!overlayBitmap) return;
    }
    // The frames are stacked vertically: a strip 60 wide and 7680 high with 128 frames gives
    // frames 60 high. Without a frame count the knob is a single square frame as high as the
    // bitmap is wide. More frames than pixel rows gives 0, and then no knob.
    const int64_t fh = fields.frames > 0 ? heightOf(bmp) / fields.frames : widthOf(bmp);
    if (fh < 1) return;
    const CRect r = plainRect(fields.x, fields.y, widthOf(bmp), fh);
    const int32_t tag = static_cast<int32_t>(row);
    ControlRecord& rec = records[row];
    const int32_t frames = static_cast<int32_t>(fields.frames > 0 ? fields.frames : 1);
    CAnimKnobZem* knob = new CAnimKnobZem(r, this, tag, frames, static_cast<CCoord>(fh), bmp, CPoint(0, 0));
    knob->setZoomFactor(10.f);
    knob->hitCircle = true;
    // The mouse area is a circle inside the rectangle, with half the width as its radius. The
    // radius is stored squared: a knob 60 wide has a radius of 30 and stores 900.
    const float radius = static_cast<float>((r.right - r.left) / 2);
    knob->hitRadiusSquared = radius * radius;
    knob->hitCentreX = static_cast<float>((r.left + r.right) / 2);
    knob->hitCentreY = static_cast<float>((r.top + r.bottom) / 2);
    switch (fields.kind) {
    case kKindAnimKnobDisplay:
        // This kind ignores the mouse but is still marked hoverable further down, unlike the
        // passive kind.
        knob->setMouseEnabled(false);
        knob->setValue(0);
        break;
    case kKindAnimKnobHover:
        knob->hoverBackground = bitmapAt(fields.bitmap + 1);
        break;
    case kKindAnimKnobOverlay:
        knob->rightClickReset = true;
        if (overlayBitmap) {
            CAnimKnobZem* overlay =
                new CAnimKnobZem(r, this, tag, 1, static_cast<CCoord>(widthOf(bmp)), overlayBitmap, CPoint(0, 0));
            // The overlay keeps its own bitmap's size and is shifted 6 left and 5 up from the
            // knob. For a knob at 100, 50 and an overlay of 72 by 70, it covers 94 to 166 across
            // and 45 to 115 down. It starts hidden, and the record keeps the pointer to it.
            overlay->setViewSize(CRect(r.left - 6, r.top - 5, r.left - 6 + widthOf(overlayBitmap),
                                       r.top - 5 + heightOf(overlayBitmap)));
            overlay->setVisible(false);
            // The container takes the reference; the row's release takes it back and lets it go.
            if (CViewContainer* container = containerOf(fields.page)) container->addView(overlay);
            rec.overlayView = overlay;
        }
        break;
    case kKindAnimKnobPassive:
        knob->setMouseEnabled(false);
        // The mouse area is emptied as well, and the kind is left out of the hoverable ones below.
        knob->setMouseableArea(CRect(0, 0, 0, 0));
        break;
    default:
        break;
    }
    if (fields.kind != kKindAnimKnobPassive) rec.hoverable = true;
    controls[row] = knob;

    const int64_t m = mid(r);
    CZemTextEd* label = nullptr;
    const int64_t labelStyle = fields.knobLabel();
    // The low four bits of the label style choose the placement, and a value without a case here
    // gives no label.
    switch (labelStyle & 0xF) {
    case kKnobLabelBelow:
        label = createKnobLabel(CRect(m - 30, r.bottom + 2, m + 30, r.bottom + 16));
        if (label) {
            label->setFont(kFontArial16);
            label->setFontColor(CColor(128, 128, 128, 255));
        }
        break;
    case kKnobLabelRightRaised:
    case kKnobLabelRight:
        // Both labels are 70 wide and overlap the knob's right edge. For a right edge at 100, the
        // raised one spans 80 to 150 and starts 6 above the knob's top, while the other spans 95
        // to 165 and starts level with it.
        label = (labelStyle & 0xF) == kKnobLabelRightRaised
                    ? createKnobLabel(CRect(r.right - 20, r.top - 6, r.right + 50, r.top + 8))
                    : createKnobLabel(CRect(r.right - 5, r.top, r.right + 65, r.top + 14));
        if (label) {
            label->setFont(kFontArial16);
            label->setFontColor(CColor(128, 128, 128, 255));
            label->setHoriAlign(kRightText);
        }
        break;
    case kKnobLabelAboveWide:
    case kKnobLabelAboveNarrow: {
        const double half = (labelStyle == kKnobLabelAboveNarrow) ? 35 : 45;
        const double centre = (r.left + r.right) / 2;
        label = createKnobLabel(CRect(centre - half, r.top - 18, centre + half, r.top - 4));
        if (label) {
            // Unlike the other knob labels, this one takes the mouse. It has the knob's tag and
            // listener, so what it reports arrives under the same row as the knob.
            label->setMouseEnabled(true);
            label->setTag(tag);
            label->setListener(this);
            label->setFont(kFontArial16);
            label->setFontColor(CColor(44, 44, 44, 255));
            label->setBackColor(CColor(44, 44, 44, 0));
            label->setFrameColor(CColor(44, 44, 44, 0));
            label->setHoriAlign(kCenterText);
        }
        break;
    }
    case kKnobLabelBelowLight:
        label = createKnobLabel(CRect(m - 30, r.bottom + 6, m + 30, r.bottom + 20));
        if (label) {
            label->setFont(kNormalFontSmall);
            label->setFontColor(CColor(228, 228, 228, 255));
        }
        break;
    default:
        break;
    }
    if (label) rec.valueLabel = label;
}

// --- the vector knob -------------------------------------------------------------------------------

void CGui::createSimpleKnob(int64_t row, const ControlRow& fields) {
    CBitmap* bmp = bitmapAt(fields.bitmap);
    CRect r;
    if (!frameRect(fields.x, fields.y, fields.w, fields.h, bmp, fields.frames, r)) return;
    // Puts the edges in order, since the insets and label positions below count on left being at
    // or before right and top at or above bottom.
    r.normalize();
    ControlRecord& rec = records[row];
    const int64_t insetX = fields.insetX(), insetY = fields.insetY();
    CSimpleKnob* knob = new CSimpleKnob(r, insetX, insetY, bmp, fields.frames, this, static_cast<int32_t>(row),
                                        CColor(123, 123, 123, 1), CColor(38, 42, 53, 255), 3.0, 0.52, 0.225);
    knob->setZoomFactor(12.f);
    controls[row] = knob;

    const int64_t m = mid(r);
    // The knob's face is taken as a square inside the insets, so its height comes from the width.
    // With top 100, width 60, insetX 5 and insetY 20, the face is 50 high and the value label
    // starts at 100 + 20 + 50 + 2 = 172. The name label ends 2 above the face, at 118.
    const double t = r.top + insetY + (r.right - r.left - 2 * insetX) + 2;
    CZemTextEd* value = createKnobLabel(CRect(m - 30, t, m + 30, t + 14));
    CZemTextEd* name = createKnobLabel(CRect(r.left, r.top + insetY - 16, r.right, r.top + insetY - 2));
    if (name) name->setText(fields.name);
    for (CZemTextEd* label : {value, name}) {
        // createKnobLabel can return null, and both labels share this styling.
        if (!label) continue;
        label->setFont(kFontMontserrat9);
        label->setBackColor(CColor(0, 0, 0, 0));
        label->setFrameColor(CColor(0, 0, 0, 0));
        label->setFontColor(CColor(52, 52, 52, 255));
    }
    rec.valueLabel = value;
    rec.nameLabel = name;
}

// --- text knobs ------------------------------------------------------------------------------------

void CGui::createTextKnob(int64_t row, const ControlRow& fields) {
    // This kind reads its step count from kParamTable below, so a parameter outside the table must
    // be turned away first.
    if (fields.kind == kKindTextKnobSteps && (fields.parameter < 0 || fields.parameter >= kNumParams)) return;
    // A strip counts only when the row gives a frame count. It then sets the knob's size in place
    // of the row's width and height: 30 by 640 with 64 frames makes a knob 30 by 10.
    CBitmap* strip = fields.frames > 0 ? bitmapAt(fields.bitmap) : nullptr;
    int64_t w = fields.w, h = fields.h;
    if (strip) {
        w = widthOf(strip);
        h = heightOf(strip) / fields.frames;
        if (h < 1) return;
    }
    ControlRecord& rec = records[row];
    CZemTextKnob* knob =
        new CZemTextKnob(plainRect(fields.x, fields.y, w, h), this, static_cast<int32_t>(row), nullptr);
    knob->font = kNormalFont;
    knob->textColour = CColor(0, 0, 0, 255);
    switch (fields.kind) {
    case kKindTextKnobSlow:
        // This kind stops at 0.46875 instead of running over the full range, and a drag is scaled
        // to about a third. The wheel step is the same as for the fine kind.
        knob->maxValue = 0.46875f;
        knob->setWheelInc(widgets::kIndexStep);
        knob->textColour = CColor(222, 222, 222, 255);
        knob->textOffset = CPoint(5, 1);
        knob->dragFactor = 0.33f;
        rec.hoverable = true;
        break;
    case kKindTextKnobFine:
        knob->setWheelInc(widgets::kIndexStep);
        knob->textColour = CColor(222, 222, 222, 255);
        rec.hoverable = true;
        if (strip) knob->setStripBitmap(strip, fields.frames);
        break;
    case kKindTextKnobSteps:
        // The second argument is the number of steps, one less than the number of positions; for
        // this kind it comes straight from the parameter table.
        knob->setStrip(true, kParamTable[fields.parameter].steps);
        rec.hoverable = true;
        break;
    case kKindTextKnobStrip:
    case kKindTextKnobStripPassive:
        // Without a strip the knob stays a plain text knob and is not marked hoverable. With one,
        // the last frame's index is the step count, so 32 frames give 31 steps.
        if (strip) {
            knob->setStripBitmap(strip, fields.frames);
            knob->setStrip(true, fields.frames - 1);
            rec.hoverable = true;
            if (fields.kind == kKindTextKnobStripPassive) knob->setMouseEnabled(false);
        }
        break;
    default:
        break;
    }
    controls[row] = knob;
}
