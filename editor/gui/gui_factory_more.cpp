// The control factory's further kinds: drum button, text knobs, rounded frame, pulse view, text
// fields, drop-down lists, sliders and the film-strip slider. The editor's own table uses none of them:
// they are kept for the kinds this table does not use.

#include "editor/controls/hslider.h"
#include "editor/controls/round_rect.h"
#include "editor/controls/zem_vertical_slider.h"
#include "editor/gui/gui.h"
#include "editor/gui/gui_factory_util.h"
#include "editor/gui/gui_views.h"
#include "platform/gui/cbitmap.h"
#include "platform/gui/cslider.h"
#include "plugin/param_table.h"

#include <cmath>
#include <cstring>

using namespace VSTGUI;
using namespace factory;

// Builds the control for one table row of the further kinds and stores it in controls under the
// row index, which is also the control's tag. The switch on the kind either constructs the control
// on the spot or passes the row to createTextKnob, createTextField, createDropdown or
// createSlider, which fill the same slot. When a needed bitmap, resource or index is missing, the
// slot is left untouched. The result tells only whether the kind is known here, not whether a
// control was made. Ganged sliders share gangLeader across calls, so the order in which rows are
// created matters to them.
bool CGui::createFurtherKind(int64_t row, const ControlRow& fields) {
    // The lookup happens before the kind is known, so the pointer may be null. Cases that cannot
    // work without a picture test it themselves; the others ignore it or look it up again.
    CBitmap* bmp = bitmapAt(fields.bitmap);
    const int32_t tag = static_cast<int32_t>(row);
    ControlRecord& rec = records[row];
    switch (fields.kind) {
    case kKindDrumButton: {
        // True without a control is deliberate in the sense of the result: the kind was
        // recognised, so the caller need not try another factory method.
        if (!bmp) return true;
        CRect r;
        // A frame count of zero or below falls back to 2, so frameRect receives a positive count.
        const int64_t frames = fields.frames > 0 ? fields.frames : 2;
        if (!frameRect(fields.x, fields.y, fields.w, fields.h, bmp, frames, r)) return true;
        const unsigned char* mask = nullptr;
        int64_t maskSize = 0;
        // A negative resource number means no mask, and the button gets a null pointer with size
        // 0. A resource that is named but absent or without data stops the button from being made
        // at all.
        if (fields.maskResource() >= 0) {
            CTextResource* res = getResource(fields.maskResource());
            if (!res || !res->data()) return true;
            mask = res->data();
            maskSize = res->size();
        }
        // The mask goes in as a bare pointer into the resource's data. No copy is made here, so
        // the resource must stay loaded for as long as the button reads from it.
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
        // The bitmap's width serves for both sides, so the view is square whatever the bitmap's
        // height: a bitmap 40 wide and 1200 high gives a view of 40 by 40.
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
        // The two kinds build the same field and differ in this flag alone.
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
        // The strip is 128 frames side by side, so one frame is a 128th of its width, with the
        // remainder dropped: 2560 gives 20, and so does 2600. Without a bitmap the row's own width
        // is read as the width of the whole strip.
        const int64_t frameWidth = bmp ? widthOf(bmp) / 128 : fields.w / 128;
        const CRect r = plainRect(fields.x, fields.y, frameWidth, bmp ? heightOf(bmp) : fields.h);
        CVerticalAnimSlider* slider = new CVerticalAnimSlider(r, this, tag, static_cast<int32_t>(fields.y),
                                                              static_cast<int32_t>(r.bottom), 128,
                                                              static_cast<int32_t>(frameWidth), bmp);
        // The slider only displays a value; it takes no mouse input.
        slider->setMouseEnabled(false);
        controls[row] = slider;
        return true;
    }
    default:
        (void)rec, (void)bmp, (void)tag;
        return false;
    }
}

// --- text knobs ------------------------------------------------------------------------------------

void CGui::createTextKnob(int64_t row, const ControlRow& fields) {
    // The stepped kind later indexes kParamTable with this number, so it is checked before
    // anything is allocated. The other kinds never read the table and accept any parameter.
    if (fields.kind == kKindTextKnobSteps && (fields.parameter < 0 || fields.parameter >= kNumParams)) return;
    // The strip is fetched only for a positive frame count, which also keeps the division by the
    // frame count below from dividing by zero.
    CBitmap* strip = fields.frames > 0 ? bitmapAt(fields.bitmap) : nullptr;
    int64_t w = fields.w, h = fields.h;
    if (strip) {
        w = widthOf(strip);
        // Frames are stacked vertically, and the knob takes the size of one frame instead of the
        // row's size. A strip 1280 high with 128 frames gives 10. A strip lower than its frame
        // count gives 0, and then no knob is made.
        h = heightOf(strip) / fields.frames;
        if (h < 1) return;
    }
    ControlRecord& rec = records[row];
    CZemTextKnob* knob =
        new CZemTextKnob(plainRect(fields.x, fields.y, w, h), this, static_cast<int32_t>(row), nullptr);
    // These defaults apply to all text knobs and must come before the switch, whose cases
    // overwrite only what differs. The plain kind keeps them as they are.
    knob->font = kNormalFont;
    knob->textColour = CColor(0, 0, 0, 255);
    switch (fields.kind) {
    case kKindTextKnobSlow:
        // The limit is 60/128, so with the wheel increment of 1/128 set next, the top lies 60
        // wheel steps above zero.
        knob->maxValue = 0.46875f;
        knob->setWheelInc(1.f / 128.f);
        knob->textColour = CColor(222, 222, 222, 255);
        knob->textOffset = CPoint(5, 1);
        knob->dragFactor = 0.33f;
        rec.hoverable = true;
        break;
    case kKindTextKnobFine:
        knob->setWheelInc(1.f / 128.f);
        knob->textColour = CColor(222, 222, 222, 255);
        rec.hoverable = true;
        // The strip is optional for this kind and changes only the picture. Unlike the strip kinds
        // below, it does not call setStrip, so the number of frames does not set the steps.
        if (strip) knob->setStripBitmap(strip, fields.frames);
        break;
    case kKindTextKnobSteps:
        // The step count comes from the parameter, not from the row. The index was checked at the
        // top of the method.
        knob->setStrip(true, kParamTable[fields.parameter].steps);
        rec.hoverable = true;
        break;
    case kKindTextKnobStrip:
    case kKindTextKnobStripPassive:
        // If no strip is found the knob is still created, but it keeps the default look and is not
        // marked hoverable.
        if (strip) {
            knob->setStripBitmap(strip, fields.frames);
            // The steps are the gaps between frames, one fewer than the frames themselves: 128
            // frames give 127 steps.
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

// --- text fields -----------------------------------------------------------------------------------

void CGui::createTextField(int64_t row, const ControlRow& fields) {
    CBitmap* bmp = bitmapAt(fields.bitmap);
    const CRect r = plainRect(fields.x, fields.y, fields.w, fields.h);
    const int64_t kind = fields.kind;
    // Only these four kinds show the row's name. The empty, dark and light fields start with an
    // empty string, even if the row has a name.
    const bool named = kind == kKindTextName || kind == kKindTextNameAI || kind == kKindTextPassive ||
                       kind == kKindTextPassiveBig;
    const char* text = named ? fields.name : "";
    const int32_t tag = static_cast<int32_t>(row);
    CZemTextEd* field;
    CTextEdAI* ai = nullptr;
    // Two classes are in play. field points to the object in both cases, while ai is set only for
    // a CTextEdAI, so the later blocks test ai before using members such as inactiveFontColor.
    if (fields.kind == kKindTextName || fields.kind == kKindTextEmpty) {
        field = new CZemTextEd(r, this, tag, text, bmp);
    } else {
        ai = new CTextEdAI(r, this, tag, text, bmp);
        field = ai;
    }
    if (fields.kind == kKindTextName || fields.kind == kKindTextNameAI) field->setTextStyle(1);
    field->setText(text);
    if (ai && (fields.kind == kKindTextPassive || fields.kind == kKindTextPassiveBig)) {
        // The mouse is switched off before the lock flag is set, so the lock is not yet in force
        // when that call runs.
        ai->setMouseEnabled(false);
        ai->mouseEnabledLocked = true;
    }
    if (fields.kind == kKindTextName) {
        field->setFont(kNormalFontBig);
        field->setFontColor(CColor(244, 244, 244, 255));
        field->setTransparency(true);
    }
    // Both kinds share dark text on a light ground; the passive one also gets its own font.
    if (ai && (fields.kind == kKindTextDark || fields.kind == kKindTextPassive)) {
        ai->setFontColor(CColor(11, 11, 11, 255));
        ai->inactiveFontColor = kEditorGrey;
        ai->setBackColor(CColor(222, 222, 222, 255));
        if (fields.kind == kKindTextPassive) ai->setFont(kNormalFont);
    }
    if (ai && fields.kind == kKindTextLight) {
        ai->setFontColor(CColor(222, 222, 222, 255));
        ai->inactiveFontColor = kEditorGrey;
        ai->setBackColor(CColor(11, 11, 11, 255));
        ai->setTextStyle(0);
        ai->setFont(kNormalFontVerySmall);
        // The very small font set just above is the default for this kind. A row can ask for the
        // normal font, which replaces it and brings a text inset of 2 with it.
        if (fields.normalFontField()) {
            ai->setFont(kNormalFont);
            ai->setTextInset(CPoint(2, 0));
        }
    }
    if (ai && fields.kind == kKindTextPassiveBig) {
        ai->setFontColor(CColor(44, 44, 44, 255));
        ai->inactiveFontColor = kEditorGrey;
        // Style 0 is set only when the row does not ask for centring; otherwise the field keeps
        // the style it was constructed with.
        if (!fields.centredField()) ai->setTextStyle(0);
        ai->setFont(kNormalFontVeryBig);
        ai->setTextInset(CPoint(2, 0));
    }
    controls[row] = field;
}

// --- drop-down lists -------------------------------------------------------------------------------

void CGui::createDropdown(int64_t row, const ControlRow& fields) {
    // Both numbers index tables below, so they are checked before anything is allocated. A
    // negative style row is refused, while a negative menu passes and means a list without entries
    // or title.
    if (fields.styleRow() < 0 || fields.styleRow() >= kNumDropdownStyleRows) return;
    if (fields.menu() >= kNumMenus) return;
    const DropdownStyleRow& style = dropdownStyleTable[fields.styleRow()];
    CBitmap* bmp = bitmapAt(fields.bitmap);
    int64_t width = fields.w, height = fields.h;
    if (bmp) {
        // The display kind takes the full size of its bitmap. The others keep the row's width and
        // use half the bitmap's height, rounded down: 41 gives 20.
        if (fields.kind == kKindDropdownDisplay) {
            height = heightOf(bmp);
            width = widthOf(bmp);
        } else {
            height = static_cast<int64_t>(std::trunc(bmp->getHeight() * 0.5));
        }
    }
    const CRect r = plainRect(fields.x, fields.y, width, height);
    const int32_t tag = static_cast<int32_t>(row);
    // This is a range test on the numeric values of the kinds, so their order matters. A kind
    // given a value between these two gets the CDropdownLstAI class and the grey list colours
    // further down.
    const bool activeLook = fields.kind >= kKindDropdownAI && fields.kind <= kKindDropdownAI45;
    CDropdownLst* dropdown;
    if (activeLook) {
        CDropdownLstAI* ai = new CDropdownLstAI(r, this, tag, nullptr, nullptr, 0, 0);
        ai->framed = false;
        ai->inactiveColor = kEditorGrey;
        if (fields.kind == kKindDropdownClosed) ai->clickOpens = false;
        dropdown = ai;
    } else {
        dropdown = new CDropdownLst(r, this, tag, nullptr, nullptr, 0, 0);
    }
    // Height 0 arises from a row height of 0 without a bitmap, or from a bitmap one pixel high,
    // since half of 1 is cut to 0. Such a control exists but is hidden.
    if (height == 0 || fields.kind == kKindDropdownHidden) dropdown->hidden = true;
    dropdown->setListOffset(static_cast<CCoord>(style.listOffsetX), static_cast<CCoord>(style.listOffsetY));
    dropdown->setTextInset(1, 1);
    if (fields.menu() >= 0) {
        const MenuRow& menu = menuTable[fields.menu()];
        // A menu is a consecutive run in menuStrings: first 5 and count 3 give entries 5, 6 and 7.
        // The loop ends at the first index outside the table and keeps the entries already added.
        for (int64_t i = 0; i < menu.count; ++i) {
            const int64_t s = menu.first + i;
            if (s < 0 || s >= kNumMenuStrings) break;
            // Separators are ordinary strings in the table, recognised by comparing their text;
            // the flag tells addEntry which entries they are.
            dropdown->addEntry(menuStrings[s], std::strcmp(menuStrings[s], kMenuSeparator) == 0);
        }
        if (menu.title >= 0 && menu.title < kNumMenuStrings) dropdown->setTitle(menuStrings[menu.title]);
    }
    // The display kind shows the bitmap itself and gets no button. The button and edit kinds get a
    // button 20 wide without a picture, even if the row has a bitmap. The remaining kinds get a
    // button only if there is a bitmap to draw it with.
    if (fields.kind == kKindDropdownDisplay) {
        dropdown->setDisplayBitmap(bmp);
    } else if (fields.kind == kKindDropdownButton || fields.kind == kKindDropdownEdit) {
        // The button registers itself with the drop-down.
        new CDropdownButton(CRect(r.right, r.top, r.right + 20, r.bottom), dropdown, 0, 0, nullptr, CPoint(0, 0));
    } else if (bmp) {
        // The button is half the bitmap high and receives the other half's offset. A bitmap 24 by
        // 40 gives a button of 24 by 20 at the right edge of the field, with offset 20.
        const double half = std::trunc(bmp->getHeight() * 0.5);
        CDropdownButton* button = new CDropdownButton(
            CRect(r.right, r.top, r.right + bmp->getWidth(), r.top + bmp->getHeight() * 0.5), dropdown, 0, half, bmp,
            CPoint(0, 0));
        button->moveHorizontally(0);
    }
    if (fields.kind == kKindDropdownEdit) dropdown->createEditField();
    dropdown->setListFrameColor(CColor(167, 104, 13, 255));
    dropdown->setListBackColor(CColor(255, 148, 0, 255));
    dropdown->setFontColor(CColor(0, 0, 0, 255));
    dropdown->setListFont(kNormalFontSmall);
    CLst* list = dropdown->getList();
    // The list may be null, so each direct use of it from here on is guarded.
    if (list) {
        list->extendSize(0, 0, 3, 5);
        if (style.listColourMarker == -3) list->setBackColor(CColor(255, 148, 0, 255));
        list->setHighlightColor(CColor(234, 234, 234, 255));
    }
    // This block replaces colours set just above, so it must stay after them. The text colours are
    // cut to eight bits, so the style table has to hold values from 0 to 255; 300 would become 44.
    if (activeLook) {
        dropdown->setFontColor(CColor(static_cast<uint8_t>(style.textRed), static_cast<uint8_t>(style.textGreen),
                                      static_cast<uint8_t>(style.textBlue), 255));
        dropdown->setListBackColor(CColor(88, 88, 88, 255));
        if (list) {
            list->setFontColor(CColor(180, 180, 180, 255));
            list->setHighlightColor(CColor(235, 235, 235, 255));
            list->resetEntryFlags();
            list->setRowHeight(13);
        }
        dropdown->textAlignment = kCenterText;
    }
    dropdown->setValue(0);
    if (list) {
        // Mode 0 assigns the three bitmaps directly and switches the list's background off. Mode 1
        // passes them through setRowBitmaps and leaves the background setting alone. Any other
        // mode sets no row bitmaps.
        if (style.rowBitmapMode == 0) {
            list->rowBitmap = bitmapAt(style.rowBitmap);
            list->headerBitmap = bitmapAt(style.topBitmap);
            list->footerBitmap = bitmapAt(style.bottomBitmap);
            list->setNoBackground(true);
        } else if (style.rowBitmapMode == 1) {
            list->setRowBitmaps(bitmapAt(style.rowBitmap), bitmapAt(style.topBitmap), bitmapAt(style.bottomBitmap));
        }
        list->separatorBitmap = bitmapAt(style.separatorBitmap);
        // The size is updated once the entries, row height and bitmaps are in place; changing any
        // of those later would call for another update.
        list->updateSize();
        // A negative inset keeps the list's own value, while 0 is a real setting.
        if (style.textInset >= 0) list->textInset = style.textInset;
    }
    controls[row] = dropdown;
}

// --- sliders ---------------------------------------------------------------------------------------

void CGui::createSlider(int64_t row, const ControlRow& fields) {
    CBitmap* bmp = bitmapAt(fields.bitmap);
    // All the slider kinds need this bitmap, but its role differs: it is the background for the
    // first three kinds and the handle for the last two.
    if (!bmp) return;
    const int32_t tag = static_cast<int32_t>(row);
    ControlRecord& rec = records[row];
    switch (fields.kind) {
    case kKindHSlider:
    case kKindHSliderGang: {
        // The handle is the bitmap directly after the background, so background 12 needs its
        // handle at 13. Renumbering the bitmaps must keep such pairs together.
        CBitmap* handle = bitmapAt(fields.bitmap + 1);
        if (!handle) return;
        // A negative width or height takes the bitmap's size; 0 is used as it stands.
        const int64_t width = fields.w < 0 ? widthOf(bmp) : fields.w;
        const int64_t height = fields.h < 0 ? heightOf(bmp) : fields.h;
        const CRect r = plainRect(fields.x, fields.y, width, height);
        // The handle keeps 3 pixels from both ends. With x 10, width 200 and a handle 20 wide, its
        // left edge travels from 13 to 187.
        const int32_t maxPos = static_cast<int32_t>(std::trunc(fields.x + width - 3 - handle->getWidth()));
        CHSlider* slider = new CHSlider(r, this, tag, static_cast<int32_t>(fields.x + 3), maxPos, handle, bmp,
                                        CPoint(0, 0), kLeft | kVertical);
        if (fields.kind == kKindHSliderGang) slider->setTransparency(true);
        // Centres the handle across the track: a background 30 high and a handle 20 high give an
        // offset of 5.
        slider->setOffsetHandle(CPoint(0, (bmp->getHeight() - handle->getHeight()) * 0.5));
        if (fields.kind == kKindHSliderGang) {
            // The first ganged slider is given a null leader and then becomes the leader; later
            // ones are given that slider. The pointer outlives this call, so it must not be left
            // pointing to a deleted slider.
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
        // The background alone decides the size; the row's width and height are not used for this
        // kind.
        const CRect r = plainRect(fields.x, fields.y, widthOf(bmp), heightOf(bmp));
        CZemVerticalSlider* slider =
            new CZemVerticalSlider(r, this, tag, static_cast<int32_t>(fields.y),
                                   static_cast<int32_t>(std::trunc(r.bottom - handle->getHeight())), handle, bmp,
                                   CPoint(0, 0), kBottom);
        slider->setOffsetHandle(CPoint((bmp->getWidth() - handle->getWidth()) * 0.5, 0));
        rec.hoverable = true;
        controls[row] = slider;
        return;
    }
    case kKindVerticalSlider: {
        // The row's height is the handle's travel, not the slider's full height. A travel of 100
        // and a handle 20 high make the slider 120 high, and taking the handle off the bottom
        // again leaves the 100.
        const int64_t height = static_cast<int64_t>(std::trunc(fields.h + bmp->getHeight()));
        const CRect r = plainRect(fields.x, fields.y, widthOf(bmp), height);
        CVerticalSlider* slider =
            new CVerticalSlider(r, this, tag, static_cast<int32_t>(fields.y),
                                static_cast<int32_t>(std::trunc(r.bottom - bmp->getHeight())), bmp, nullptr,
                                CPoint(0, 0), kBottom);
        slider->setWheelInc(0.025f);
        slider->setFreeClick(false);
        rec.hoverable = true;
        controls[row] = slider;
        // The slider is already stored, so a label that cannot be created does not affect it.
        if (fields.sliderLabel()) {
            const int64_t m = mid(r);
            if (CZemTextEd* label = createKnobLabel(CRect(m - 37, r.bottom + 21, m + 37, r.bottom + 33))) {
                label->setMouseEnabled(true);
                // The label carries the slider's tag and reports to the same listener, so its
                // events arrive under the same row.
                label->setTag(tag);
                label->setListener(this);
                label->setFont(kNormalFontSmall);
                label->setFontColor(CColor(228, 228, 228, 255));
                // Alpha 0 here and for the frame leaves only the text visible.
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
        // The bitmap is the handle and there is no background. With x 20, width 200 and a handle
        // 16 wide, the handle's left edge travels from 20 to 204.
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
