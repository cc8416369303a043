// The control factory: one row of the control table becomes one control, with its labels and extra
// views. A row whose kind needs something the row or the loaded bitmaps do not provide (a bitmap that
// did not load or is too small for its frames, a following bitmap, a group row, a parameter, a
// resource) creates nothing, and no labels.
//
// Here: the dispatch by kind, and the kinds the editor's own table does not use that need no file of
// their own. The families of kinds: gui_factory_buttons.cpp, gui_factory_knobs.cpp,
// gui_factory_meters.cpp, gui_factory_sliders.cpp and gui_factory_text.cpp.

#include "editor/controls/round_rect.h"
#include "editor/gui/gui.h"
#include "editor/gui/gui_factory_util.h"
#include "platform/gui/cbitmap.h"
#include "plugin/param_table.h"
#include "widgets/ccpulseview.h"
#include "widgets/cdrumbutton.h"
#include "widgets/ctexted1.h"
#include "widgets/ctextresource.h"
#include "widgets/cverticalanimslider.h"
#include "widgets/czemtexted.h"

#include <cmath>

using namespace VSTGUI;
using namespace factory;

namespace {

// Tells createControl which kinds to leave empty: numbers below zero or past kKindLast, and the
// five kinds that stand for no control. An out-of-range number in the table is stopped here and
// does not reach the dispatch.
bool createsNothing(int64_t kind) {
    return kind < 0 || kind > kKindLast || kind == kKindNone || kind == kKindNone17 || kind == kKindNone18 ||
           kind == kKindNone49 || kind == kKindNone50;
}

} // namespace

// Walks the table in row order and hands each row to createControl, then applies the parameter
// defaults. The order matters for ganged sliders, because gangLeader carries over from one row to
// the next. Without a frame the loop still runs, and createControl then records only pages,
// parameters and the parameter-to-row lists.
void CGui::createControls() {
    if (frame) {
        if (!controls) {
            controls = new CControl*[kNumControlRows];
            // new leaves the pointers uninitialised, so they are cleared here; a row that has not
            // been built must read as having no control.
            for (int i = 0; i < kNumControlRows; ++i) controls[i] = nullptr;
        }
        // A leader of an earlier opening is gone with its controls.
        gangLeader = nullptr;
    }
    for (int64_t r = 0; r < kNumControlRows; ++r) {
        const ControlRow& row = controlTable[r];
        createControl(r, row);
        CControl* c = getControl(r);
        // The range check guards the index into kParamTable. A default set here replaces the value
        // a create function chose, such as a meter's 0.75; a row without a parameter keeps that
        // value.
        if (c && row.parameter >= 0 && row.parameter < kNumParams) {
            const float v = kParamTable[row.parameter].defaultValue;
            c->setDefaultValue(v);
            c->setValue(v);
        }
    }
}

// Makes the plain small label that the button and knob code then restyles. It has no listener and
// ignores the mouse until a caller changes that. The result is null without a frame, so callers
// test it, and it is the caller who must store it in the row's record.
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
    // Without a frame there can be no views, so the row is only added to the list of its parameter
    // and nothing is built. With a frame this list is left untouched here.
    if (!frame) {
        if (fields.parameter >= 0 && fields.parameter < kNumParams) tagLists[fields.parameter].append(row);
        return;
    }
    // A row that starts a gang clears the leader before its slider is made, so the slider does not
    // meet the leader of the gang before it.
    if (fields.kind == kKindHSliderGang && fields.startsGang()) gangLeader = nullptr;
    if (!controls) {
        controls = new CControl*[kNumControlRows];
        for (int i = 0; i < kNumControlRows; ++i) controls[i] = nullptr;
    }
    // A row built again replaces what it had.
    discardRow(row);
    // The kind is recorded before the checks that may end the call, so a row that creates nothing
    // still has its kind in the record. A negative bitmap index passes the check below; the create
    // functions decide whether they can do without a bitmap.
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
        // The result is ignored: a kind that is unknown there too simply leaves the row without a
        // control.
        createFurtherKind(row, fields);
        break;
    }
}

// --- the kinds the editor's own table does not use -------------------------------------------------

bool CGui::createFurtherKind(int64_t row, const ControlRow& fields) {
    CBitmap* bmp = bitmapAt(fields.bitmap);
    const int32_t tag = static_cast<int32_t>(row);
    ControlRecord& rec = records[row];
    // True means that the kind is handled here, not that a control was made: a drum button without
    // its bitmap also returns true.
    switch (fields.kind) {
    case kKindDrumButton: {
        if (!bmp) return true;
        CRect r;
        // A row that gives no frame count is taken to have two frames.
        const int64_t frames = fields.frames > 0 ? fields.frames : 2;
        if (!frameRect(fields.x, fields.y, fields.w, fields.h, bmp, frames, r)) return true;
        const unsigned char* mask = nullptr;
        int64_t maskSize = 0;
        // A negative resource index means no mask, and the button gets a null mask of size 0. A
        // resource that is named but has no data gives no button at all.
        if (fields.maskResource() >= 0) {
            CTextResource* res = getResource(fields.maskResource());
            if (!res || !res->data()) return true;
            mask = res->data();
            maskSize = res->size();
        }
        controls[row] = new CDrumButton(r, this, tag, bmp, mask, maskSize);
        return true;
    }
    case kKindTextKnob:
    case kKindTextKnobSteps:
    case kKindTextKnobStrip:
    case kKindTextKnobStripPassive:
    case kKindTextKnobFine:
    case kKindTextKnobSlow:
        createTextKnob(row, fields);
        return true;
    case kKindRoundRect: {
        // Only a negative radius selects the default of 10; a radius of 0 is passed on as 0.
        const double radius = fields.cornerRadius() < 0 ? 10.0 : static_cast<double>(fields.cornerRadius());
        controls[row] = new CRoundRect(plainRect(fields.x, fields.y, fields.w, fields.h), CColor(0, 0, 0, 255),
                                       CColor(105, 147, 147, 0), nullptr, 1.6, radius);
        return true;
    }
    case kKindPulseView: {
        if (!bmp) return true;
        // The view is a square with the bitmap's width as its side, whatever size the row gives: a
        // bitmap 40 wide makes a 40 by 40 view.
        const CRect r = plainRect(fields.x, fields.y, widthOf(bmp), widthOf(bmp));
        CCPulseView* pulse = new CCPulseView(r, this, tag, bmp, 30, CPoint(0, 0));
        pulse->setMouseEnabled(false);
        controls[row] = pulse;
        return true;
    }
    case kKindTextName:
    case kKindTextNameAI:
    case kKindTextEmpty:
    case kKindTextDark:
    case kKindTextLight:
    case kKindTextPassive:
    case kKindTextPassiveBig:
        createTextField(row, fields);
        return true;
    case kKindDropdown:
    case kKindDropdownAI:
    case kKindDropdownButton:
    case kKindDropdownEdit:
    case kKindDropdownClosed:
    case kKindDropdownAI43:
    case kKindDropdownHidden:
    case kKindDropdownAI45:
    case kKindDropdownDisplay:
        createDropdown(row, fields);
        return true;
    case kKindTextEd1:
    case kKindTextEd1Keep: {
        CTextEd1* field =
            new CTextEd1(plainRect(fields.x, fields.y, fields.w, fields.h), this, tag, nullptr, nullptr);
        if (fields.kind == kKindTextEd1Keep) field->keepText = true;
        controls[row] = field;
        return true;
    }
    case kKindHSlider:
    case kKindHSliderGang:
    case kKindZemVerticalSlider:
    case kKindVerticalSlider:
    case kKindHorizontalSlider:
        createSlider(row, fields);
        return true;
    case kKindAnimSlider: {
        // The strip holds 128 frames side by side, so a bitmap 6400 wide gives frames 50 wide.
        // Without a bitmap the row's own width is divided the same way, so it must be the width of
        // the whole strip. The division drops any remainder, and a width under 128 gives 0.
        const int64_t frameWidth = bmp ? widthOf(bmp) / 128 : fields.w / 128;
        const CRect r = plainRect(fields.x, fields.y, frameWidth, bmp ? heightOf(bmp) : fields.h);
        CVerticalAnimSlider* slider = new CVerticalAnimSlider(r, this, tag, static_cast<int32_t>(fields.y),
                                                              static_cast<int32_t>(r.bottom), 128,
                                                              static_cast<int32_t>(frameWidth), bmp);
        slider->setMouseEnabled(false);
        controls[row] = slider;
        return true;
    }
    default:
        (void)rec, (void)bmp, (void)tag;
        return false;
    }
}
