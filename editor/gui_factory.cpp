// The control factory: one row of the control table becomes one control, with its labels and extra
// views. A row whose kind needs something the row or the loaded bitmaps do not provide (a bitmap that
// did not load or is too small for its frames, a following bitmap, a group row, a parameter, a
// resource) creates nothing, and no labels.

#include "editor/gui.h"
#include "editor/gui_factory_util.h"
#include "editor/gui_views.h"
#include "editor/zem_label.h"
#include "platform/gui/cbitmap.h"
#include "plugin/param_table.h"

#include <cmath>

using namespace VSTGUI;
using namespace factory;

namespace {

// The range test comes first, then the unused codes 0, 17, 18, 49 and 50 inside the range.
// createControl asks this after it has discarded the old row and stored the new kind, so an empty
// kind still clears whatever the row held before.
bool createsNothing(int64_t kind) {
    return kind < 0 || kind > kKindLast || kind == kKindNone || kind == kKindNone17 || kind == kKindNone18 ||
           kind == kKindNone49 || kind == kKindNone50;
}

} // namespace

// Works in two modes. With a frame it builds a control for each table row that can have one.
// Without a frame, createControl just records each row's page and parameter and lists the row
// under its parameter, so the parameter lookup can be filled with no window open.
void CGui::createControls() {
    if (frame) {
        if (!controls) {
            controls = new CControl*[kNumControlRows];
            // new[] leaves the pointers uninitialised, and a null slot is how a row without a
            // control is recognised, so each slot must be cleared before the first row is built.
            for (int i = 0; i < kNumControlRows; ++i) controls[i] = nullptr;
        }
        // A leader of an earlier opening is gone with its controls.
        gangLeader = nullptr;
    }
    // Rows are built in table order. This matters for the slider gangs, because gangLeader carries
    // over from one row to later ones until another row clears it.
    for (int64_t r = 0; r < kNumControlRows; ++r) {
        const ControlRow& row = controlTable[r];
        createControl(r, row.kind, row.bitmap, row.parameter, row.page, row.x, row.y, row.frames, row.w, row.h,
                      row.a, row.b);
        CControl* c = getControl(r);
        // The parameter's default replaces the start value the create method gave. A kKindMeter
        // row starts at 0.75, but if its parameter defaults to 0.2 it ends at 0.2. Rows with no
        // parameter in range keep the value from their create method.
        if (c && row.parameter >= 0 && row.parameter < kNumParams) {
            const float v = kParamTable[row.parameter].defaultValue;
            c->setDefaultValue(v);
            c->setValue(v);
        }
    }
}

// Returns null without a frame, so callers test the result before styling it. The label starts
// passive, with tag 0 and no listener; a caller that wants a clickable label must turn the mouse
// on and set both, as label styles 4 and 5 in createAnimKnob do. The caller keeps the pointer in
// the row's record.
CZemTextEd* CGui::createKnobLabel(const CRect& rect) {
    if (!frame) return nullptr;
    CZemTextEd* label = new CZemTextEd(rect, nullptr, 0, "", nullptr);
    label->setFont(kNormalFontVerySmall);
    label->setFontColor(CColor(180, 180, 180, 255));
    label->setTextStyle(1);
    label->setMouseEnabled(false);
    return label;
}

// Builds or rebuilds a single row. The order is fixed: record page and parameter, stop if there is
// no frame, discard the old control, store the kind, then hand over to the create method for that
// kind. That method writes controls[row] itself, and leaves the slot alone when it gives up.
void CGui::createControl(int64_t row, int64_t kind, int64_t bitmap, int64_t parameter, int64_t page, int64_t x,
                         int64_t y, int64_t frames, int64_t w, int64_t h, int64_t a, int64_t b) {
    if (!isRow(row) || !records) return;
    ControlRecord& rec = records[row];
    // Page and parameter are stored before any test that can end the call, so they are valid even
    // for rows that never get a control.
    rec.page = page;
    rowParameters[row] = parameter;
    if (!frame) {
        // Several rows may share one parameter, so each parameter has a list of rows. The range
        // test keeps a row with parameter -1 from indexing outside tagLists.
        if (parameter >= 0 && parameter < kNumParams) tagLists[parameter].append(row);
        return;
    }
    // A gang row with b above 0 drops the current leader before it is built, so it cannot attach
    // to the gang that came before it.
    if (kind == kKindHSliderGang && b > 0) gangLeader = nullptr;
    // createControls has normally allocated the array already; this covers a call for a single row
    // made before that.
    if (!controls) {
        controls = new CControl*[kNumControlRows];
        for (int i = 0; i < kNumControlRows; ++i) controls[i] = nullptr;
    }
    // A row built again replaces what it had.
    discardRow(row);
    // Set after the old row is discarded, and before the tests below, so the record holds the
    // requested kind even when no control results.
    rec.kind = kind;
    if (createsNothing(kind)) return;
    // A bitmap index that names no loaded bitmap gives no control.
    if (bitmap >= 0 && !bitmapAt(bitmap)) return;

    switch (kind) {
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
        createMechanical(row, kind, bitmap, x, y, frames, w, h, a, b);
        break;
    case kKindLedGroup:
    case kKindButtonGroup:
    case kKindButtonGroupMomentary:
        createGroup(row, kind, bitmap, x, y, frames, w, h, a, b);
        break;
    case kKindAnimKnob:
    case kKindAnimKnobDisplay:
    case kKindAnimKnobHover:
    case kKindAnimKnobOverlay:
    case kKindAnimKnobPassive:
    case kKindAnimKnob57:
        createAnimKnob(row, kind, bitmap, page, x, y, frames, a, b);
        break;
    case kKindSimpleKnob:
        createSimpleKnob(row, bitmap, x, y, frames, w, h, a, b);
        break;
    case kKindMeter:
    case kKindMeter25:
    case kKindMeterStyle1:
    case kKindMeterFast:
    case kKindMeterGain:
    case kKindMeterOffset:
        createMeter(row, kind, bitmap, x, y, frames, w, h, a, b);
        break;
    case kKindTowerFader:
        createFader(row, bitmap, x, y, w, h, a);
        break;
    case kKindLabel:
    case kKindLabelClickable:
        createLabel(row, kind, bitmap, parameter, page, x, y, w, h, a, b);
        break;
    // Takes the remaining kinds: 11 to 16, 19, 20, 28, 31 to 48, 58 to 62 and 66. A new kind added
    // to the enum also lands here unless it gets its own case or is listed in createsNothing.
    default:
        createFurtherKind(row, kind, bitmap, parameter, page, x, y, frames, w, h, a, b);
        break;
    }
}

// --- kinds 1 to 7 and 21 to 23 ---------------------------------------------------------------------

void CGui::createMechanical(int64_t row, int64_t kind, int64_t bitmap, int64_t x, int64_t y, int64_t frames,
                            int64_t w, int64_t h, int64_t a, int64_t b) {
    // May be null, because a negative index means the row has no bitmap. Each case decides whether
    // it can do without one; the dot walk, for example, ignores it and uses the plain rectangle.
    CBitmap* bmp = bitmapAt(bitmap);
    ControlRecord& rec = records[row];
    const int32_t tag = static_cast<int32_t>(row);
    CControl* made = nullptr;
    CRect r;
    switch (kind) {
    case kKindDotWalk:
        made = new CDotWalk(plainRect(x, y, w, h), CColor(0, 0, 0, 255));
        break;
    case kKindPane:
    case kKindDragPane:
    case kKindDragPaneTwoState: {
        if (!bmp) return;
        r = bitmapOrPlainRect(x, y, w, h, bmp);
        // The bitmap holds two states stacked vertically, so the pane is half as high as its
        // bitmap: at y = 100 with a bitmap 40 high, the bottom becomes 120. The other panes keep
        // the rectangle computed above.
        if (kind == kKindDragPaneTwoState && frames == 2) r.bottom = y + bmp->getHeight() * 0.5;
        CPane* pane = new CPane(r, bmp);
        // The row number goes in as the tag so that the listener can tell which row was dragged. A
        // plain pane gets neither tag nor listener.
        if (kind != kKindPane) {
            pane->dragOut = true;
            pane->setTag(tag);
            pane->setListener(this);
        }
        pane->setMouseEnabled(true);
        pane->setTransparency(true);
        if (a > 0) pane->ownSlice = true;
        made = pane;
        break;
    }
    case kKindLedMomentary: {
        if (!frameRect(x, y, w, h, bmp, frames, r)) return;
        CLed* led = new CLed(0, r, this, tag, bmp, 1, 0, 0, false);
        led->setMomentaryGroup(false);
        made = led;
        break;
    }
    case kKindHoverButton: {
        if (!frameRect(x, y, w, h, bmp, frames, r)) return;
        CMouseOverButton* button = new CMouseOverButton(r, this, tag, bmp);
        button->setMomentaryGroup(false);
        made = button;
        break;
    }
    case kKindButton:
    case kKindButtonMomentary: {
        if (!bmp || !frameRect(x, y, w, h, bmp, frames, r)) return;
        CCButtonMO* button = new CCButtonMO(0, r, this, tag, bmp, 1, 0, 0, false);
        button->setValue(0);
        // b packs several options by hex digit: the second digit sets the group behaviour, the
        // lowest picks the value label. With b = 0x16, b & 0xF0 is 0x10, so the group flag is set,
        // and b & 0xF is 6, so the label is made further down. b = -1 has all bits set and matches
        // none of these tests.
        if ((b & 0xF0) == 0x10) button->setGroupFlag(true);
        if ((b & 0xF0) == 0x20) button->setGroupValue(1);
        if (kind == kKindButtonMomentary) button->setMomentaryGroup(true);
        button->setValue(0);
        rec.hoverable = true;
        made = button;
        break;
    }
    case kKindLed:
    case kKindLedIndicator: {
        if (!bmp || !frameRect(x, y, w, h, bmp, frames, r)) return;
        CLed* led = new CLed(0, r, this, tag, bmp, 1, 0, 0, false);
        led->setValue(0);
        if (kind == kKindLed) {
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
        (void)bmp, (void)x, (void)y, (void)w, (void)h, (void)frames, (void)a, (void)b, (void)tag;
        break;
    }
    // A kind without a case ends here with no control, and also no label.
    if (!made) return;
    controls[row] = made;
    // Value labels of the button kinds.
    if ((kind == kKindButton || kind == kKindButtonMomentary || kind == kKindLed || kind == kKindLedIndicator) &&
        (b & 0xF) == 6) {
        // The label is 60 wide and 14 high and starts 2 below the control. With m = 120 and a
        // bottom of 50 it covers 90 to 150 across and 52 to 66 down.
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

void CGui::createGroup(int64_t row, int64_t kind, int64_t bitmap, int64_t x, int64_t y, int64_t frames,
                       int64_t w, int64_t h, int64_t a, int64_t b) {
    // Here a is an index into the LED group table, not a bitmap or a size. A bad index or an empty
    // group ends the call before anything is allocated.
    if (a < 0 || a >= kNumLedGroupRows) return;
    const LedGroupRow& g = ledGroupTable[a];
    const int64_t n = g.count;
    if (n < 1) return;
    CBitmap* bmp = bitmapAt(bitmap);
    // Button groups need a bitmap. An LED group in bitmap mode 0 may go on without one, and
    // frameRect then decides.
    if ((kind != kKindLedGroup) && !bmp) return;
    // Item bitmaps must all exist.
    if (g.bitmapMode > 0) {
        if (!bmp) return;
        // Item i uses bitmap + i: a group of 4 starting at bitmap 10 needs 10 to 13. Testing them
        // all before the group exists means a failure leaves nothing half built, and the later
        // loops can use the bitmaps without a null test.
        for (int64_t i = 1; i < n; ++i)
            if (!bitmapAt(bitmap + i)) return;
    }
    CRect r;
    if (!frameRect(x, y, w, h, bmp, frames, r)) return;
    const bool inset = kind != kKindLedGroup && bmp && (b & 0xF000) == 0x1000;
    const int32_t angle = g.direction != 0 ? 90 : 0;
    const int32_t tag = static_cast<int32_t>(row);
    CLed* group;
    if (kind == kKindLedGroup) {
        group = new CLed(0, r, this, tag, bmp, n, angle, 55, false);
    } else {
        CCButtonMO* buttons = new CCButtonMO(0, r, this, tag, bmp, n, angle, 55, false);
        if ((b & 0xF0) == 0x10) {
            buttons->setGroupFlag(true);
            buttons->setMouseOverMode(false);
        } else if ((b & 0xF0) == 0x20) {
            buttons->setGroupValue(1);
        } else if (b > 0 && (b & 1)) {
            // The b > 0 test is needed because -1, the usual mark for none in the table, also has
            // its lowest bit set and would otherwise turn mouse-over off.
            buttons->setMouseOverMode(false);
        }
        group = buttons;
    }
    group->setValue(0);
    if (g.bitmapMode > 0)
        for (int64_t i = 1; i < n; ++i) group->setItemBitmap(i, bitmapAt(bitmap + i), frames);
    // The group object is itself item 0 and stays at r; items 1 to n - 1 are its children and are
    // moved by their offset. This is why item i is fetched as getChild(i - 1) below.
    const std::vector<GroupOffset> offsets = groupOffsets(n, g.direction, g.perLine, g.dx, g.dy);
    for (int64_t i = 1; i < n; ++i)
        group->moveChild(i, static_cast<CCoord>(offsets[i].x), static_cast<CCoord>(offsets[i].y));
    // Mode 2 replaces the offsets just applied and chains each item to the previous one by size. A
    // gap of 0 or more starts after the previous item; a negative one keeps the same edge. With
    // previous 10 to 40 across and 20 to 60 down, dx = 5, dy = -1 and an item bitmap 50 by 80 with
    // 2 frames, the next rectangle is 45 to 95 across and 20 to 60 down.
    if (g.bitmapMode == 2) {
        CRect previous = r;
        for (int64_t i = 1; i < n; ++i) {
            CBitmap* item = bitmapAt(bitmap + i);
            int64_t fh = heightOf(item);
            if (frames > 0) fh /= frames;
            CRect next;
            next.left = g.dx >= 0 ? previous.right + g.dx : previous.left;
            next.top = g.dy >= 0 ? previous.bottom + g.dy : previous.top;
            next.right = next.left + widthOf(item);
            next.bottom = next.top + fh;
            if (CView* child = group->getChild(i - 1)) {
                child->setViewSize(next);
                // The mouse area is separate from the view size, so it has to follow, or clicks
                // would still be taken at the old place.
                child->setMouseableArea(next);
            }
            previous = next;
        }
    }
    if (kind == kKindButtonGroupMomentary) group->setMomentaryGroup(true);
    // The cast holds because inset is false for kKindLedGroup, so the group is a CCButtonMO here.
    // w and h are passed negated. The redraw flag must be set on the group as well as on its
    // children, since the group is the first item.
    if (inset) {
        static_cast<CCButtonMO*>(group)->insetGroup(static_cast<CCoord>(-w), static_cast<CCoord>(-h));
        group->wholeFrameRedraw = true;
        for (int64_t i = 0; i < group->getNumChildren(); ++i)
            if (CLed* child = group->getChild(i)) child->wholeFrameRedraw = true;
    }
    controls[row] = group;
}

// --- kinds 51, 53 to 57 ----------------------------------------------------------------------------

void CGui::createAnimKnob(int64_t row, int64_t kind, int64_t bitmap, int64_t page, int64_t x, int64_t y,
                          int64_t frames, int64_t a, int64_t b) {
    CBitmap* bmp = bitmapAt(bitmap);
    if (!bmp) return;
    // This and the tests below run before the knob is allocated, so giving up needs no cleanup.
    // The hover image is the bitmap that follows the knob's own in the table.
    if (kind == kKindAnimKnobHover && !bitmapAt(bitmap + 1)) return;
    CBitmap* overlayBitmap = nullptr;
    // Here a is the overlay's bitmap index, and 0 or less means no overlay; the knob is still made
    // in that case. An index above 0 that is not loaded cancels the whole row.
    if (kind == kKindAnimKnobOverlay && a > 0) {
        overlayBitmap = bitmapAt(a);
        if (!overlayBitmap) return;
    }
    // Frames are stacked vertically: a strip 1240 high with 31 frames gives 40 per frame. Without
    // a frame count the knob is taken as square, as high as it is wide. A strip with fewer pixel
    // rows than frames gives 0 and is refused.
    const int64_t fh = frames > 0 ? heightOf(bmp) / frames : widthOf(bmp);
    if (fh < 1) return;
    const CRect r = plainRect(x, y, widthOf(bmp), fh);
    const int32_t tag = static_cast<int32_t>(row);
    ControlRecord& rec = records[row];
    CAnimKnobZem* knob = new CAnimKnobZem(r, this, tag, static_cast<int32_t>(frames > 0 ? frames : 1),
                                          static_cast<CCoord>(fh), bmp, CPoint(0, 0));
    knob->setZoomFactor(10.f);
    // Clicks are tested against a circle, with the radius kept squared so no square root is
    // needed. A knob 40 wide at x = 100 gets radius 20, stored as 400, and centre x 120. The
    // radius comes from the width alone, and the centre is in the same coordinates as r, so moving
    // the knob means setting these again.
    knob->hitCircle = true;
    const float radius = static_cast<float>((r.right - r.left) / 2);
    knob->hitRadiusSquared = radius * radius;
    knob->hitCentreX = static_cast<float>((r.left + r.right) / 2);
    knob->hitCentreY = static_cast<float>((r.top + r.bottom) / 2);
    switch (kind) {
    case kKindAnimKnobDisplay:
        knob->setMouseEnabled(false);
        knob->setValue(0);
        break;
    case kKindAnimKnobHover:
        knob->hoverBackground = bitmapAt(bitmap + 1);
        break;
    case kKindAnimKnobOverlay:
        knob->rightClickReset = true;
        if (overlayBitmap) {
            // The overlay shares the knob's tag and listener, has a single frame and starts
            // hidden. Its own size is set afterwards, shifted 6 left and 5 up: for a knob at 100,
            // 80 and an overlay of 52 by 50 it covers 94 to 146 and 75 to 125.
            CAnimKnobZem* overlay =
                new CAnimKnobZem(r, this, tag, 1, static_cast<CCoord>(widthOf(bmp)), overlayBitmap, CPoint(0, 0));
            overlay->setViewSize(CRect(r.left - 6, r.top - 5, r.left - 6 + widthOf(overlayBitmap),
                                       r.top - 5 + heightOf(overlayBitmap)));
            overlay->setVisible(false);
            // The container takes the reference; the row's release takes it back and lets it go.
            if (CViewContainer* container = containerOf(page)) container->addView(overlay);
            rec.overlayView = overlay;
        }
        break;
    case kKindAnimKnobPassive:
        knob->setMouseEnabled(false);
        // The empty mouse area comes on top of disabling the mouse, and this kind is also the one
        // that is not marked hoverable. The display kind takes no mouse either but stays
        // hoverable.
        knob->setMouseableArea(CRect(0, 0, 0, 0));
        break;
    default:
        break;
    }
    if (kind != kKindAnimKnobPassive) rec.hoverable = true;
    controls[row] = knob;

    const int64_t m = mid(r);
    CZemTextEd* label = nullptr;
    // The lowest hex digit of b picks place and style of the value label: 1 and 6 below the knob,
    // 2 and 3 at its right edge, 4 and 5 above it. Other digits give no label.
    switch (b & 0xF) {
    case 1:
        label = createKnobLabel(CRect(m - 30, r.bottom + 2, m + 30, r.bottom + 16));
        if (label) {
            label->setFont(kFontArial16);
            label->setFontColor(CColor(128, 128, 128, 255));
        }
        break;
    case 2:
    case 3:
        label = (b & 0xF) == 2 ? createKnobLabel(CRect(r.right - 20, r.top - 6, r.right + 50, r.top + 8))
                               : createKnobLabel(CRect(r.right - 5, r.top, r.right + 65, r.top + 14));
        if (label) {
            label->setFont(kFontArial16);
            label->setFontColor(CColor(128, 128, 128, 255));
            label->setHoriAlign(kRightText);
        }
        break;
    case 4:
    case 5: {
        const double half = (b == 5) ? 35 : 45;
        const double centre = (r.left + r.right) / 2;
        label = createKnobLabel(CRect(centre - half, r.top - 18, centre + half, r.top - 4));
        if (label) {
            // Undoes the passive state from createKnobLabel. With the row's tag and this listener,
            // events from the label arrive under the same number as those from the knob.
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

void CGui::createSimpleKnob(int64_t row, int64_t bitmap, int64_t x, int64_t y, int64_t frames, int64_t w,
                            int64_t h, int64_t a, int64_t b) {
    CBitmap* bmp = bitmapAt(bitmap);
    CRect r;
    if (!frameRect(x, y, w, h, bmp, frames, r)) return;
    // Puts the edges in order, so that the width used for the label position below is not
    // negative.
    r.normalize();
    ControlRecord& rec = records[row];
    CSimpleKnob* knob = new CSimpleKnob(r, a, b, bmp, frames, this, static_cast<int32_t>(row),
                                        CColor(123, 123, 123, 1), CColor(38, 42, 53, 255), 3.0, 0.52, 0.225);
    knob->setZoomFactor(12.f);
    controls[row] = knob;

    const int64_t m = mid(r);
    // a is the margin at both sides and b the distance from the top, so width minus 2a is the
    // knob's diameter. With top 100, width 60, a = 10 and b = 20, t is 100 + 20 + 40 + 2 = 162:
    // the value label covers 162 to 176 and the name label, above the knob, 104 to 118.
    const double t = r.top + b + (r.right - r.left - 2 * a) + 2;
    CZemTextEd* value = createKnobLabel(CRect(m - 30, t, m + 30, t + 14));
    CZemTextEd* name = createKnobLabel(CRect(r.left, r.top + b - 16, r.right, r.top + b - 2));
    if (name) name->setText(controlTable[row].name);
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

void CGui::createMeter(int64_t row, int64_t kind, int64_t bitmap, int64_t x, int64_t y, int64_t frames,
                       int64_t w, int64_t h, int64_t a, int64_t b) {
    CBitmap* on = bitmapAt(bitmap);
    CBitmap* off = nullptr;
    // a is the index of the unlit bitmap. Index 0 is valid here, unlike the knob overlay, and a
    // negative one means the meter has none.
    if (a >= 0) {
        off = bitmapAt(a);
        if (!off) return;
    }
    CRect r;
    if (!frameRect(x, y, w, h, on, frames, r)) return;
    int64_t leds = b;
    // A negative b derives the LED count from the size, one per pixel: along the height for kinds
    // 24 and 25, along the width for the others. A horizontal bitmap 120 wide gives 120 LEDs. An
    // explicit b of 0 creates no meter.
    if (leds < 0) {
        if (kind == kKindMeter || kind == kKindMeter25)
            leds = on ? frameHeight(on, frames) : h;
        else
            leds = on ? widthOf(on) : w;
    }
    if (leds < 1) return;
    const int32_t style = (kind == kKindMeter || kind == kKindMeter25) ? 2 : 1;
    CVuAI* meter = new CVuAI(r, on, off, static_cast<int32_t>(leds), style);
    // The clip image is found by its place right after the meter's bitmap and by its marker
    // number, so reordering the bitmap table can break the link. The first test matters because -1
    // + 1 would otherwise look at record 0.
    if (bitmap >= 0 && bitmap + 1 < kNumBitmaps && bitmapTable[bitmap + 1].number == kClipBitmapNumber)
        meter->clipBitmap = bitmapAt(bitmap + 1);
    const int32_t tag = static_cast<int32_t>(row);
    if (kind == kKindMeter || kind == kKindMeter25) {
        meter->peakLedHeight = 4;
        meter->setTag(tag);
        meter->setValue(0.75f);
        meter->setDecreaseStepValue(0.03f);
        meter->showPeak = false;
    } else {
        meter->setMouseEnabled(false);
        meter->setTag(tag);
        if (kind == kKindMeterGain) {
            meter->gain = 2.0f;
            meter->mode = 1;
        } else if (kind == kKindMeterOffset) {
            meter->offset = -1.0f;
            meter->gain = 2.0f;
            meter->mode = 2;
        }
        // The step is how far the shown level falls each time. At 0.03 a fall from 1 to 0 takes 34
        // steps; 123 exceeds the whole range, so the fast meter drops at once.
        meter->setDecreaseStepValue(kind == kKindMeterFast ? 123.0f : 0.03f);
    }
    controls[row] = static_cast<CVuMeter*>(meter);
}

// --- kind 63 ---------------------------------------------------------------------------------------

void CGui::createFader(int64_t row, int64_t bitmap, int64_t x, int64_t y, int64_t w, int64_t h, int64_t a) {
    CBitmap* handle = bitmapAt(bitmap);
    if (!handle) return;
    // The view must be wide enough for the handle, while the original w is still passed on
    // separately: w = 10 with a handle 24 wide gives a view of 24 and passes 10.
    const int64_t width = std::max(w, widthOf(handle));
    const CRect r = plainRect(x, y, width, h);
    // The lowest position of the handle's top edge, in the same coordinates as y. With y = 50, h =
    // 200 and a handle 30 high it is 220, so the handle's bottom stops at 250, the bottom of the
    // view.
    const int32_t maxPos = static_cast<int32_t>(std::trunc(y + h - handle->getHeight()));
    CTowerFader* fader = new CTowerFader(r, this, static_cast<int32_t>(row), static_cast<CCoord>(w),
                                         static_cast<int32_t>(y), maxPos, handle, CColor(80, 91, 109, 255), 4,
                                         CColor(145, 152, 170, 255), 2);
    fader->setFreeClick(false);
    // A missing lit handle leaves the fader without one.
    if (a >= 0)
        if (CBitmap* lit = bitmapAt(a)) fader->setHighlightBitmap(lit);
    controls[row] = fader;
}

// --- kinds 64, 65 ----------------------------------------------------------------------------------

void CGui::createLabel(int64_t row, int64_t kind, int64_t bitmap, int64_t parameter, int64_t page, int64_t x,
                       int64_t y, int64_t w, int64_t h, int64_t a, int64_t b) {
    CBitmap* bmp = bitmapAt(bitmap);
    CRect r = plainRect(x, y, w, h);
    // A bitmap's own size wins over w and h from the table.
    if (bmp) {
        r.right = x + bmp->getWidth();
        r.bottom = y + bmp->getHeight();
    }
    CZemLabel* label = new CZemLabel(r, "");
    const int32_t tag = static_cast<int32_t>(row);
    // a is a style code. Codes 103 to 107 are settled in this chain; 100 to 102 take the default
    // branch first and are adjusted near the end, so that later block must stay after this one.
    const bool zemStyle = a == 103 || a == 106 || a == 107;
    if (zemStyle) {
        label->setFont(kFontMontserrat9);
        label->setFontColor(CColor(23, 23, 23, 255));
        label->setTextOffsetX(a == 107 ? 1 : 3);
        label->setTextOffsetY(a == 107 ? 0 : 2);
    } else if (a == 104) {
        label->setFont(kNormalFontSmall);
        label->setFontColor(CColor(8, 66, 173, 255));
        label->setTextOffsetX(5);
        label->setTextOffsetY(1);
    } else if (a == 105) {
        label->setFont(kNormalFont);
        label->setFontColor(CColor(0, 0, 0, 255));
        label->setTextOffsetX(5);
        label->setTextOffsetY(1);
    } else {
        label->setFont(kNormalFontSmall);
        label->setFontColor(CColor(0, 0, 0, 255));
    }
    // These three styles are clickable even under the plain label kind.
    if (zemStyle || kind == kKindLabelClickable) {
        label->clickable = true;
        label->setListener(this);
        label->setTag(tag);
    }
    // The table name is fixed text for rows without a parameter. A row with one stays empty here.
    if (parameter < 0 && controlTable[row].name[0]) label->setText(controlTable[row].name);
    if (bmp) {
        label->setBackgroundBitmap(bmp);
    } else if (w > 0 && h > 0) {
        // A label with an area but no bitmap gets its page's background image. Page -1, the frame
        // itself, has no page row, so it uses kBmpBack.
        const int64_t pageBitmap = page >= 0 && page < kNumPages ? pageTable[page].bitmap : kBmpBack;
        label->pageBackground = bitmapAt(pageBitmap);
    }
    // Code 100 changes colour and offsets but keeps the small font from the default branch; 101
    // and 102 replace both colour and font.
    if (a == 100) {
        label->setFontColor(CColor(252, 145, 0, 255));
        label->setTextOffsetX(9);
        label->setTextOffsetY(2);
    } else if (a == 101) {
        label->setFontColor(CColor(5, 63, 170, 255));
        label->setFont(kNormalFontVeryBig);
    } else if (a == 102) {
        label->setFontColor(CColor(5, 63, 170, 255));
        label->setFont(kNormalFont);
    }
    // The table holds only plain bitmaps, so B never names a bitmap font here.
    (void)b;
    controls[row] = label;
}
