// The control factory's buttons: plain and momentary buttons, LEDs, hover buttons, panes and drag
// panes, the busy indicator, and the LED and button groups.

#include "editor/gui/gui.h"
#include "editor/gui/gui_factory_util.h"
#include "platform/gui/cbitmap.h"
#include "widgets/ccbuttonmo.h"
#include "widgets/cdotwalk.h"
#include "widgets/cled.h"
#include "widgets/cmouseoverbutton.h"
#include "widgets/cpane.h"
#include "widgets/czemtexted.h"

#include <vector>

using namespace VSTGUI;
using namespace factory;

// --- buttons, LEDs, panes and the busy indicator ---------------------------------------------------

void CGui::createMechanical(int64_t row, const ControlRow& fields) {
    CBitmap* bmp = bitmapAt(fields.bitmap);
    ControlRecord& rec = records[row];
    const int32_t tag = static_cast<int32_t>(row);
    // Stays null until a control is complete. The early returns below come before anything is
    // allocated, so a row that fails a check leaves nothing behind and its slot in controls is not
    // written.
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
        // With two frames in the bitmap the pane shows one, so its height is half the bitmap's: a
        // bitmap 80 high at y 10 ends at 50. With another frame count the rectangle stays as it
        // was.
        if (fields.kind == kKindDragPaneTwoState && fields.frames == 2)
            r.bottom = fields.y + bmp->getHeight() * 0.5;
        CPane* pane = new CPane(r, bmp);
        // Only the two drag kinds report to this object, under the row number as their tag. A
        // plain pane gets neither a tag nor a listener here.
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
        // The scheme adds either the group flag or the group value to a single button, the same
        // choice createGroup makes for a whole group.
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
        // Both kinds are built alike. The plain LED takes part in hovering, while the indicator
        // ignores the mouse, is drawn transparent and is not marked hoverable.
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
        // The label is 60 wide and 14 high and starts 2 below the control. With the control's
        // middle at 100 and its bottom at 50, it covers 70 to 130 across and 52 to 66 down.
        const CRect& v = made->getViewSize();
        const int64_t m = mid(v);
        if (CZemTextEd* label = createKnobLabel(CRect(m - 30, v.bottom + 2, m + 30, v.bottom + 16))) {
            label->setFont(kNormalFontBig);
            label->setFontColor(CColor(128, 128, 128, 255));
            rec.valueLabel = label;
        }
    }
}

// --- LED and button groups -------------------------------------------------------------------------

void CGui::createGroup(int64_t row, const ControlRow& fields) {
    // The group row supplies the item count and the layout, while the control row supplies the
    // first item's position and bitmap. All checks are made before the group is allocated, so a
    // group is either built whole or not at all.
    if (fields.groupRow() < 0 || fields.groupRow() >= kNumLedGroupRows) return;
    const LedGroupRow& g = ledGroupTable[fields.groupRow()];
    const int64_t n = g.count;
    if (n < 1) return;
    CBitmap* bmp = bitmapAt(fields.bitmap);
    // An LED group may go on without a bitmap as long as its items do not need bitmaps of their
    // own; a button group may not.
    if ((fields.kind != kKindLedGroup) && !bmp) return;
    // Item bitmaps must all exist.
    if (g.bitmapMode > 0) {
        // Item i uses the bitmap i places after the row's own. With three items and bitmap 10,
        // bitmaps 11 and 12 must be loaded as well.
        if (!bmp) return;
        for (int64_t i = 1; i < n; ++i)
            if (!bitmapAt(fields.bitmap + i)) return;
    }
    CRect r;
    if (!frameRect(fields.x, fields.y, fields.w, fields.h, bmp, fields.frames, r)) return;
    const bool inset = fields.kind != kKindLedGroup && bmp && fields.insetGroup();
    const int32_t angle = g.direction != 0 ? 90 : 0;
    const int32_t tag = static_cast<int32_t>(row);
    // Held as a CLed for both families, so the layout code below serves LED and button groups
    // alike.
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
    // Item 0 is the group control itself and stays at r, so the loops over the items start at 1.
    for (int64_t i = 1; i < n; ++i)
        group->moveChild(i, static_cast<CCoord>(offsets[i].x), static_cast<CCoord>(offsets[i].y));
    // In this mode the items may differ in size, so the fixed offsets above are replaced: each
    // item is placed from the edges of the one before it.
    if (g.bitmapMode == 2) {
        CRect previous = r;
        for (int64_t i = 1; i < n; ++i) {
            CBitmap* item = bitmapAt(fields.bitmap + i);
            // The bitmap's height covers all frames, but the item shows one: 120 high with 3
            // frames gives an item 40 high.
            int64_t fh = heightOf(item);
            if (fields.frames > 0) fh /= fields.frames;
            CRect next;
            // A step of zero or more is a gap after the previous item, and a negative step keeps
            // the same edge. If the previous item spans 100 to 140, a dx of 5 puts the next one at
            // 145 and a dx of -1 puts it at 100. A horizontal line therefore needs a negative dy.
            next.left = g.dx >= 0 ? previous.right + g.dx : previous.left;
            next.top = g.dy >= 0 ? previous.bottom + g.dy : previous.top;
            next.right = next.left + widthOf(item);
            next.bottom = next.top + fh;
            // Children are counted without item 0, so item i is child i - 1. The mouse area is set
            // along with the size so that clicks follow the item to its new place.
            if (CView* child = group->getChild(i - 1)) {
                child->setViewSize(next);
                child->setMouseableArea(next);
            }
            previous = next;
        }
    }
    if (fields.kind == kKindButtonGroupMomentary) group->setMomentaryGroup(true);
    if (inset) {
        // The cast holds because inset is true only for the button kinds, and those were created
        // as CCButtonMO above. The row's width and height are passed negated.
        static_cast<CCButtonMO*>(group)->insetGroup(static_cast<CCoord>(-fields.w),
                                                    static_cast<CCoord>(-fields.h));
        group->wholeFrameRedraw = true;
        // The flag is set on every child as well, because each item is a control with a flag of
        // its own.
        for (int64_t i = 0; i < group->getNumChildren(); ++i)
            if (CLed* child = group->getChild(i)) child->wholeFrameRedraw = true;
    }
    controls[row] = group;
}
