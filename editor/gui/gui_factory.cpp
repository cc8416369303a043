// The control factory: one row of the control table becomes one control, with its labels and extra
// views. A row whose kind needs something the row or the loaded bitmaps do not provide (a bitmap that
// did not load or is too small for its frames, a following bitmap, a group row, a parameter, a
// resource) creates nothing, and no labels.

#include "editor/controls/zem_label.h"
#include "editor/gui/gui.h"
#include "editor/gui/gui_factory_util.h"
#include "editor/gui/gui_views.h"
#include "platform/gui/cbitmap.h"
#include "plugin/param_table.h"

#include <cmath>

using namespace VSTGUI;
using namespace factory;

namespace {

bool createsNothing(int64_t kind) {
    return kind < 0 || kind > kKindLast || kind == kKindNone || kind == kKindNone17 || kind == kKindNone18 ||
           kind == kKindNone49 || kind == kKindNone50;
}

} // namespace

void CGui::createControls() {
    if (frame) {
        if (!controls) {
            controls = new CControl*[kNumControlRows];
            for (int i = 0; i < kNumControlRows; ++i) controls[i] = nullptr;
        }
        // A leader of an earlier opening is gone with its controls.
        gangLeader = nullptr;
    }
    for (int64_t r = 0; r < kNumControlRows; ++r) {
        const ControlRow& row = controlTable[r];
        createControl(r, row);
        CControl* c = getControl(r);
        if (c && row.parameter >= 0 && row.parameter < kNumParams) {
            const float v = kParamTable[row.parameter].defaultValue;
            c->setDefaultValue(v);
            c->setValue(v);
        }
    }
}

CZemTextEd* CGui::createKnobLabel(const CRect& rect) {
    if (!frame) return nullptr;
    CZemTextEd* label = new CZemTextEd(rect, nullptr, 0, "", nullptr);
    label->setFont(kNormalFontVerySmall);
    label->setFontColor(CColor(180, 180, 180, 255));
    label->setTextStyle(1);
    label->setMouseEnabled(false);
    return label;
}

void CGui::createControl(int64_t row, const ControlRow& fields) {
    if (!isRow(row) || !records) return;
    ControlRecord& rec = records[row];
    rec.page = fields.page;
    rowParameters[row] = fields.parameter;
    if (!frame) {
        if (fields.parameter >= 0 && fields.parameter < kNumParams) tagLists[fields.parameter].append(row);
        return;
    }
    if (fields.kind == kKindHSliderGang && fields.startsGang()) gangLeader = nullptr;
    if (!controls) {
        controls = new CControl*[kNumControlRows];
        for (int i = 0; i < kNumControlRows; ++i) controls[i] = nullptr;
    }
    // A row built again replaces what it had.
    discardRow(row);
    rec.kind = fields.kind;
    if (createsNothing(fields.kind)) return;
    // A bitmap index that names no loaded bitmap gives no control.
    if (fields.bitmap >= 0 && !bitmapAt(fields.bitmap)) return;

    switch (fields.kind) {
    case kKindButton:
    case kKindButtonMomentary:
    case kKindLed:
    case kKindDotWalk:
    case kKindLedIndicator:
    case kKindLedMomentary:
    case kKindHoverButton:
    case kKindPane:
    case kKindDragPane:
    case kKindDragPaneTwoState:
        createMechanical(row, fields);
        break;
    case kKindLedGroup:
    case kKindButtonGroup:
    case kKindButtonGroupMomentary:
        createGroup(row, fields);
        break;
    case kKindAnimKnob:
    case kKindAnimKnobDisplay:
    case kKindAnimKnobHover:
    case kKindAnimKnobOverlay:
    case kKindAnimKnobPassive:
    case kKindAnimKnob57:
        createAnimKnob(row, fields);
        break;
    case kKindSimpleKnob:
        createSimpleKnob(row, fields);
        break;
    case kKindMeter:
    case kKindMeter25:
    case kKindMeterStyle1:
    case kKindMeterFast:
    case kKindMeterGain:
    case kKindMeterOffset:
        createMeter(row, fields);
        break;
    case kKindTowerFader:
        createFader(row, fields);
        break;
    case kKindLabel:
    case kKindLabelClickable:
        createLabel(row, fields);
        break;
    default:
        createFurtherKind(row, fields);
        break;
    }
}

// --- kinds 1 to 7 and 21 to 23 ---------------------------------------------------------------------

void CGui::createMechanical(int64_t row, const ControlRow& fields) {
    CBitmap* bmp = bitmapAt(fields.bitmap);
    ControlRecord& rec = records[row];
    const int32_t tag = static_cast<int32_t>(row);
    CControl* made = nullptr;
    CRect r;
    switch (fields.kind) {
    case kKindDotWalk:
        made = new CDotWalk(plainRect(fields.x, fields.y, fields.w, fields.h), CColor(0, 0, 0, 255));
        break;
    case kKindPane:
    case kKindDragPane:
    case kKindDragPaneTwoState: {
        if (!bmp) return;
        r = bitmapOrPlainRect(fields.x, fields.y, fields.w, fields.h, bmp);
        if (fields.kind == kKindDragPaneTwoState && fields.frames == 2)
            r.bottom = fields.y + bmp->getHeight() * 0.5;
        CPane* pane = new CPane(r, bmp);
        if (fields.kind != kKindPane) {
            pane->dragOut = true;
            pane->setTag(tag);
            pane->setListener(this);
        }
        pane->setMouseEnabled(true);
        pane->setTransparency(true);
        if (fields.ownSlice()) pane->ownSlice = true;
        made = pane;
        break;
    }
    case kKindLedMomentary: {
        if (!frameRect(fields.x, fields.y, fields.w, fields.h, bmp, fields.frames, r)) return;
        CLed* led = new CLed(0, r, this, tag, bmp, 1, 0, 0, false);
        led->setMomentaryGroup(false);
        made = led;
        break;
    }
    case kKindHoverButton: {
        if (!frameRect(fields.x, fields.y, fields.w, fields.h, bmp, fields.frames, r)) return;
        CMouseOverButton* button = new CMouseOverButton(r, this, tag, bmp);
        button->setMomentaryGroup(false);
        made = button;
        break;
    }
    case kKindButton:
    case kKindButtonMomentary: {
        if (!bmp || !frameRect(fields.x, fields.y, fields.w, fields.h, bmp, fields.frames, r)) return;
        CCButtonMO* button = new CCButtonMO(0, r, this, tag, bmp, 1, 0, 0, false);
        button->setValue(0);
        if (fields.buttonScheme() == kSchemeGroupFlag) button->setGroupFlag(true);
        if (fields.buttonScheme() == kSchemeGroupValue) button->setGroupValue(1);
        if (fields.kind == kKindButtonMomentary) button->setMomentaryGroup(true);
        button->setValue(0);
        rec.hoverable = true;
        made = button;
        break;
    }
    case kKindLed:
    case kKindLedIndicator: {
        if (!bmp || !frameRect(fields.x, fields.y, fields.w, fields.h, bmp, fields.frames, r)) return;
        CLed* led = new CLed(0, r, this, tag, bmp, 1, 0, 0, false);
        led->setValue(0);
        if (fields.kind == kKindLed) {
            rec.hoverable = true;
        } else {
            led->setMouseEnabled(false);
            led->setTransparency(true);
            led->setValue(0);
        }
        made = led;
        break;
    }
    default:
        (void)bmp, (void)tag;
        break;
    }
    if (!made) return;
    controls[row] = made;
    // Value labels of the button kinds.
    const int64_t kind = fields.kind;
    if ((kind == kKindButton || kind == kKindButtonMomentary || kind == kKindLed || kind == kKindLedIndicator) &&
        fields.buttonLabel() == kButtonValueLabel) {
        const CRect& v = made->getViewSize();
        const int64_t m = mid(v);
        if (CZemTextEd* label = createKnobLabel(CRect(m - 30, v.bottom + 2, m + 30, v.bottom + 16))) {
            label->setFont(kNormalFontBig);
            label->setFontColor(CColor(128, 128, 128, 255));
            rec.valueLabel = label;
        }
    }
}

// --- kinds 8 to 10 ---------------------------------------------------------------------------------

void CGui::createGroup(int64_t row, const ControlRow& fields) {
    if (fields.groupRow() < 0 || fields.groupRow() >= kNumLedGroupRows) return;
    const LedGroupRow& g = ledGroupTable[fields.groupRow()];
    const int64_t n = g.count;
    if (n < 1) return;
    CBitmap* bmp = bitmapAt(fields.bitmap);
    if ((fields.kind != kKindLedGroup) && !bmp) return;
    // Item bitmaps must all exist.
    if (g.bitmapMode > 0) {
        if (!bmp) return;
        for (int64_t i = 1; i < n; ++i)
            if (!bitmapAt(fields.bitmap + i)) return;
    }
    CRect r;
    if (!frameRect(fields.x, fields.y, fields.w, fields.h, bmp, fields.frames, r)) return;
    const bool inset = fields.kind != kKindLedGroup && bmp && fields.insetGroup();
    const int32_t angle = g.direction != 0 ? 90 : 0;
    const int32_t tag = static_cast<int32_t>(row);
    CLed* group;
    if (fields.kind == kKindLedGroup) {
        group = new CLed(0, r, this, tag, bmp, n, angle, 55, false);
    } else {
        CCButtonMO* buttons = new CCButtonMO(0, r, this, tag, bmp, n, angle, 55, false);
        if (fields.buttonScheme() == kSchemeGroupFlag) {
            buttons->setGroupFlag(true);
            buttons->setMouseOverMode(false);
        } else if (fields.buttonScheme() == kSchemeGroupValue) {
            buttons->setGroupValue(1);
        } else if (fields.oddButtonFlags()) {
            buttons->setMouseOverMode(false);
        }
        group = buttons;
    }
    group->setValue(0);
    if (g.bitmapMode > 0)
        for (int64_t i = 1; i < n; ++i) group->setItemBitmap(i, bitmapAt(fields.bitmap + i), fields.frames);
    const std::vector<GroupOffset> offsets = groupOffsets(n, g.direction, g.perLine, g.dx, g.dy);
    for (int64_t i = 1; i < n; ++i)
        group->moveChild(i, static_cast<CCoord>(offsets[i].x), static_cast<CCoord>(offsets[i].y));
    if (g.bitmapMode == 2) {
        CRect previous = r;
        for (int64_t i = 1; i < n; ++i) {
            CBitmap* item = bitmapAt(fields.bitmap + i);
            int64_t fh = heightOf(item);
            if (fields.frames > 0) fh /= fields.frames;
            CRect next;
            next.left = g.dx >= 0 ? previous.right + g.dx : previous.left;
            next.top = g.dy >= 0 ? previous.bottom + g.dy : previous.top;
            next.right = next.left + widthOf(item);
            next.bottom = next.top + fh;
            if (CView* child = group->getChild(i - 1)) {
                child->setViewSize(next);
                child->setMouseableArea(next);
            }
            previous = next;
        }
    }
    if (fields.kind == kKindButtonGroupMomentary) group->setMomentaryGroup(true);
    if (inset) {
        static_cast<CCButtonMO*>(group)->insetGroup(static_cast<CCoord>(-fields.w),
                                                    static_cast<CCoord>(-fields.h));
        group->wholeFrameRedraw = true;
        for (int64_t i = 0; i < group->getNumChildren(); ++i)
            if (CLed* child = group->getChild(i)) child->wholeFrameRedraw = true;
    }
    controls[row] = group;
}

// --- kinds 51, 53 to 57 ----------------------------------------------------------------------------

void CGui::createAnimKnob(int64_t row, const ControlRow& fields) {
    CBitmap* bmp = bitmapAt(fields.bitmap);
    if (!bmp) return;
    if (fields.kind == kKindAnimKnobHover && !bitmapAt(fields.bitmap + 1)) return;
    CBitmap* overlayBitmap = nullptr;
    if (fields.kind == kKindAnimKnobOverlay && fields.overlayBitmap() > 0) {
        overlayBitmap = bitmapAt(fields.overlayBitmap());
        if (!overlayBitmap) return;
    }
    const int64_t fh = fields.frames > 0 ? heightOf(bmp) / fields.frames : widthOf(bmp);
    if (fh < 1) return;
    const CRect r = plainRect(fields.x, fields.y, widthOf(bmp), fh);
    const int32_t tag = static_cast<int32_t>(row);
    ControlRecord& rec = records[row];
    const int32_t frames = static_cast<int32_t>(fields.frames > 0 ? fields.frames : 1);
    CAnimKnobZem* knob = new CAnimKnobZem(r, this, tag, frames, static_cast<CCoord>(fh), bmp, CPoint(0, 0));
    knob->setZoomFactor(10.f);
    knob->hitCircle = true;
    const float radius = static_cast<float>((r.right - r.left) / 2);
    knob->hitRadiusSquared = radius * radius;
    knob->hitCentreX = static_cast<float>((r.left + r.right) / 2);
    knob->hitCentreY = static_cast<float>((r.top + r.bottom) / 2);
    switch (fields.kind) {
    case kKindAnimKnobDisplay:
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
    switch (labelStyle & 0xF) {
    case 1:
        label = createKnobLabel(CRect(m - 30, r.bottom + 2, m + 30, r.bottom + 16));
        if (label) {
            label->setFont(kFontArial16);
            label->setFontColor(CColor(128, 128, 128, 255));
        }
        break;
    case 2:
    case 3:
        label = (labelStyle & 0xF) == 2
                    ? createKnobLabel(CRect(r.right - 20, r.top - 6, r.right + 50, r.top + 8))
                    : createKnobLabel(CRect(r.right - 5, r.top, r.right + 65, r.top + 14));
        if (label) {
            label->setFont(kFontArial16);
            label->setFontColor(CColor(128, 128, 128, 255));
            label->setHoriAlign(kRightText);
        }
        break;
    case 4:
    case 5: {
        const double half = (labelStyle == 5) ? 35 : 45;
        const double centre = (r.left + r.right) / 2;
        label = createKnobLabel(CRect(centre - half, r.top - 18, centre + half, r.top - 4));
        if (label) {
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
    case 6:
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

// --- kind 52 ---------------------------------------------------------------------------------------

void CGui::createSimpleKnob(int64_t row, const ControlRow& fields) {
    CBitmap* bmp = bitmapAt(fields.bitmap);
    CRect r;
    if (!frameRect(fields.x, fields.y, fields.w, fields.h, bmp, fields.frames, r)) return;
    r.normalize();
    ControlRecord& rec = records[row];
    const int64_t insetX = fields.insetX(), insetY = fields.insetY();
    CSimpleKnob* knob = new CSimpleKnob(r, insetX, insetY, bmp, fields.frames, this, static_cast<int32_t>(row),
                                        CColor(123, 123, 123, 1), CColor(38, 42, 53, 255), 3.0, 0.52, 0.225);
    knob->setZoomFactor(12.f);
    controls[row] = knob;

    const int64_t m = mid(r);
    const double t = r.top + insetY + (r.right - r.left - 2 * insetX) + 2;
    CZemTextEd* value = createKnobLabel(CRect(m - 30, t, m + 30, t + 14));
    CZemTextEd* name = createKnobLabel(CRect(r.left, r.top + insetY - 16, r.right, r.top + insetY - 2));
    if (name) name->setText(fields.name);
    for (CZemTextEd* label : {value, name}) {
        if (!label) continue;
        label->setFont(kFontMontserrat9);
        label->setBackColor(CColor(0, 0, 0, 0));
        label->setFrameColor(CColor(0, 0, 0, 0));
        label->setFontColor(CColor(52, 52, 52, 255));
    }
    rec.valueLabel = value;
    rec.nameLabel = name;
}

// --- kinds 24 to 27, 29, 30 ------------------------------------------------------------------------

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

// --- kind 63 ---------------------------------------------------------------------------------------

void CGui::createFader(int64_t row, const ControlRow& fields) {
    CBitmap* handle = bitmapAt(fields.bitmap);
    if (!handle) return;
    const int64_t width = std::max(fields.w, widthOf(handle));
    const CRect r = plainRect(fields.x, fields.y, width, fields.h);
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

// --- kinds 64, 65 ----------------------------------------------------------------------------------

void CGui::createLabel(int64_t row, const ControlRow& fields) {
    CBitmap* bmp = bitmapAt(fields.bitmap);
    CRect r = plainRect(fields.x, fields.y, fields.w, fields.h);
    if (bmp) {
        r.right = fields.x + bmp->getWidth();
        r.bottom = fields.y + bmp->getHeight();
    }
    CZemLabel* label = new CZemLabel(r, "");
    const int32_t tag = static_cast<int32_t>(row);
    const int64_t style = fields.labelStyle();
    const bool zemStyle = style == kLabelCaption || style == kLabelCaptionAlike || style == kLabelCaptionTight;
    if (zemStyle) {
        label->setFont(kFontMontserrat9);
        label->setFontColor(CColor(23, 23, 23, 255));
        label->setTextOffsetX(style == kLabelCaptionTight ? 1 : 3);
        label->setTextOffsetY(style == kLabelCaptionTight ? 0 : 2);
    } else if (style == kLabelSmallBlue) {
        label->setFont(kNormalFontSmall);
        label->setFontColor(CColor(8, 66, 173, 255));
        label->setTextOffsetX(5);
        label->setTextOffsetY(1);
    } else if (style == kLabelPlain) {
        label->setFont(kNormalFont);
        label->setFontColor(CColor(0, 0, 0, 255));
        label->setTextOffsetX(5);
        label->setTextOffsetY(1);
    } else {
        label->setFont(kNormalFontSmall);
        label->setFontColor(CColor(0, 0, 0, 255));
    }
    if (zemStyle || fields.kind == kKindLabelClickable) {
        label->clickable = true;
        label->setListener(this);
        label->setTag(tag);
    }
    if (fields.parameter < 0 && fields.name[0]) label->setText(fields.name);
    if (bmp) {
        label->setBackgroundBitmap(bmp);
    } else if (fields.w > 0 && fields.h > 0) {
        const int64_t page = fields.page;
        const int64_t pageBitmap = page >= 0 && page < kNumPages ? pageTable[page].bitmap : kBmpBack;
        label->pageBackground = bitmapAt(pageBitmap);
    }
    if (style == kLabelAccent) {
        label->setFontColor(CColor(252, 145, 0, 255));
        label->setTextOffsetX(9);
        label->setTextOffsetY(2);
    } else if (style == kLabelTitle) {
        label->setFontColor(CColor(5, 63, 170, 255));
        label->setFont(kNormalFontVeryBig);
    } else if (style == kLabelBlue) {
        label->setFontColor(CColor(5, 63, 170, 255));
        label->setFont(kNormalFont);
    }
    // The table holds only plain bitmaps, so B (labelFont) never names a bitmap font here.
    controls[row] = label;
}
