// The control factory's text: labels, and the text fields and drop-down lists (kept for the kinds
// the editor's own table does not use).

#include "editor/controls/zem_label.h"
#include "editor/gui/gui.h"
#include "editor/gui/gui_factory_util.h"
#include "platform/gui/cbitmap.h"
#include "widgets/cdropdownbutton.h"
#include "widgets/cdropdownlst.h"
#include "widgets/cdropdownlstai.h"
#include "widgets/clst.h"
#include "widgets/ctextedai.h"
#include "widgets/czemtexted.h"

#include <cmath>
#include <cstring>

using namespace VSTGUI;
using namespace factory;

// --- labels ----------------------------------------------------------------------------------------

void CGui::createLabel(int64_t row, const ControlRow& fields) {
    CBitmap* bmp = bitmapAt(fields.bitmap);
    CRect r = plainRect(fields.x, fields.y, fields.w, fields.h);
    // A bitmap overrides the row's width and height, so the label fits its picture exactly; only
    // the position still comes from the row.
    if (bmp) {
        r.right = fields.x + bmp->getWidth();
        r.bottom = fields.y + bmp->getHeight();
    }
    CZemLabel* label = new CZemLabel(r, "");
    const int32_t tag = static_cast<int32_t>(row);
    const int64_t style = fields.labelStyle();
    // These three styles share font and colour, differ only in the text offsets, and are also made
    // clickable below whatever the row's kind.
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
        // This branch also catches the accent, title and blue styles, which are finished in the
        // second chain further down. It sets no text offsets.
        label->setFont(kNormalFontSmall);
        label->setFontColor(CColor(0, 0, 0, 255));
    }
    // A label can become clickable by its style or by its kind. Only such labels need a listener
    // and a tag, since the tag tells the listener which row was clicked.
    if (zemStyle || fields.kind == kKindLabelClickable) {
        label->clickable = true;
        label->setListener(this);
        label->setTag(tag);
    }
    // The name is used only for rows without a parameter. A row with one starts out with the empty
    // text from the constructor, and so does a row with an empty name.
    if (fields.parameter < 0 && fields.name[0]) label->setText(fields.name);
    if (bmp) {
        label->setBackgroundBitmap(bmp);
    } else if (fields.w > 0 && fields.h > 0) {
        const int64_t page = fields.page;
        // A page number outside pageTable falls back to kBmpBack instead of indexing the table.
        const int64_t pageBitmap = page >= 0 && page < kNumPages ? pageTable[page].bitmap : kBmpBack;
        label->pageBackground = bitmapAt(pageBitmap);
    }
    // This second chain must follow the first, because it overwrites what the fallback branch set.
    // Accent keeps the small font and changes colour and offsets; title and blue change colour and
    // font.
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

// --- text fields -----------------------------------------------------------------------------------

void CGui::createTextField(int64_t row, const ControlRow& fields) {
    CBitmap* bmp = bitmapAt(fields.bitmap);
    const CRect r = plainRect(fields.x, fields.y, fields.w, fields.h);
    const int64_t kind = fields.kind;
    // The row's name is read for these kinds only; the remaining text kinds begin empty.
    const bool named = kind == kKindTextName || kind == kKindTextNameAI || kind == kKindTextPassive ||
                       kind == kKindTextPassiveBig;
    const char* text = named ? fields.name : "";
    const int32_t tag = static_cast<int32_t>(row);
    CZemTextEd* field;
    CTextEdAI* ai = nullptr;
    // The plain class serves two kinds and CTextEdAI the rest. ai stays null for the plain class,
    // which is what the tests below rely on before reaching for the derived class's members.
    if (fields.kind == kKindTextName || fields.kind == kKindTextEmpty) {
        field = new CZemTextEd(r, this, tag, text, bmp);
    } else {
        ai = new CTextEdAI(r, this, tag, text, bmp);
        field = ai;
    }
    if (fields.kind == kKindTextName || fields.kind == kKindTextNameAI) field->setTextStyle(1);
    field->setText(text);
    if (ai && (fields.kind == kKindTextPassive || fields.kind == kKindTextPassiveBig)) {
        // The call comes first and the lock second, so that the lock cannot affect the call.
        ai->setMouseEnabled(false);
        ai->mouseEnabledLocked = true;
    }
    if (fields.kind == kKindTextName) {
        field->setFont(kNormalFontBig);
        field->setFontColor(CColor(244, 244, 244, 255));
        field->setTransparency(true);
    }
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
        // The font is set twice on purpose for such rows: the very small one is the rule, and the
        // normal one with its inset is the row's exception.
        if (fields.normalFontField()) {
            ai->setFont(kNormalFont);
            ai->setTextInset(CPoint(2, 0));
        }
    }
    if (ai && fields.kind == kKindTextPassiveBig) {
        ai->setFontColor(CColor(44, 44, 44, 255));
        ai->inactiveFontColor = kEditorGrey;
        if (!fields.centredField()) ai->setTextStyle(0);
        ai->setFont(kNormalFontVeryBig);
        ai->setTextInset(CPoint(2, 0));
    }
    controls[row] = field;
}

// --- drop-down lists -------------------------------------------------------------------------------

void CGui::createDropdown(int64_t row, const ControlRow& fields) {
    // The checks guard the two table lookups below and come before any allocation. Only the menu
    // may be negative, which gives an empty list without a title.
    if (fields.styleRow() < 0 || fields.styleRow() >= kNumDropdownStyleRows) return;
    if (fields.menu() >= kNumMenus) return;
    const DropdownStyleRow& style = dropdownStyleTable[fields.styleRow()];
    CBitmap* bmp = bitmapAt(fields.bitmap);
    int64_t width = fields.w, height = fields.h;
    if (bmp) {
        if (fields.kind == kKindDropdownDisplay) {
            height = heightOf(bmp);
            width = widthOf(bmp);
        } else {
            // Half the bitmap's height, cut to a whole number, becomes the field's height, so a
            // bitmap 30 high gives 15. The row's width is kept.
            height = static_cast<int64_t>(std::trunc(bmp->getHeight() * 0.5));
        }
    }
    const CRect r = plainRect(fields.x, fields.y, width, height);
    const int32_t tag = static_cast<int32_t>(row);
    // The test depends on the kinds' numeric order: whatever lies between the two ends is built as
    // a CDropdownLstAI and recoloured below.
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
    // The control is still created and stored when hidden, so its slot in controls is filled.
    if (height == 0 || fields.kind == kKindDropdownHidden) dropdown->hidden = true;
    dropdown->setListOffset(static_cast<CCoord>(style.listOffsetX), static_cast<CCoord>(style.listOffsetY));
    dropdown->setTextInset(1, 1);
    if (fields.menu() >= 0) {
        const MenuRow& menu = menuTable[fields.menu()];
        for (int64_t i = 0; i < menu.count; ++i) {
            const int64_t s = menu.first + i;
            // Running past the string table ends the menu early rather than failing: with 100
            // strings, first 98 and count 5 add only 98 and 99.
            if (s < 0 || s >= kNumMenuStrings) break;
            dropdown->addEntry(menuStrings[s], std::strcmp(menuStrings[s], kMenuSeparator) == 0);
        }
        if (menu.title >= 0 && menu.title < kNumMenuStrings) dropdown->setTitle(menuStrings[menu.title]);
    }
    if (fields.kind == kKindDropdownDisplay) {
        // The display kind draws the bitmap on its own face, which is why it took the full bitmap
        // size above and has no button.
        dropdown->setDisplayBitmap(bmp);
    } else if (fields.kind == kKindDropdownButton || fields.kind == kKindDropdownEdit) {
        // The button registers itself with the drop-down.
        new CDropdownButton(CRect(r.right, r.top, r.right + 20, r.bottom), dropdown, 0, 0, nullptr, CPoint(0, 0));
    } else if (bmp) {
        // The button shows half the bitmap at a time, and this is the offset of the second half:
        // 20 for a bitmap 40 high.
        const double half = std::trunc(bmp->getHeight() * 0.5);
        CDropdownButton* button = new CDropdownButton(
            CRect(r.right, r.top, r.right + bmp->getWidth(), r.top + bmp->getHeight() * 0.5), dropdown, 0, half, bmp,
            CPoint(0, 0));
        button->moveHorizontally(0);
    }
    if (fields.kind == kKindDropdownEdit) dropdown->createEditField();
    dropdown->setListFrameColor(CColor(167, 104, 13, 255));
    dropdown->setListBackColor(layout::kAccentColour);
    dropdown->setFontColor(CColor(0, 0, 0, 255));
    dropdown->setListFont(kNormalFontSmall);
    CLst* list = dropdown->getList();
    if (list) {
        list->extendSize(0, 0, 3, 5);
        // Only the marker -3 gives the list this back colour directly; other values leave it to
        // the call on the drop-down above.
        if (style.listColourMarker == -3) list->setBackColor(layout::kAccentColour);
        list->setHighlightColor(CColor(234, 234, 234, 255));
    }
    // The general colours above are replaced here, so the order of the two blocks matters. The
    // text colour comes from the style row, cut to eight bits per channel.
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
        // Only mode 0 turns the background off. Mode 1 uses setRowBitmaps instead, and other modes
        // leave the rows without bitmaps.
        if (style.rowBitmapMode == 0) {
            list->rowBitmap = bitmapAt(style.rowBitmap);
            list->headerBitmap = bitmapAt(style.topBitmap);
            list->footerBitmap = bitmapAt(style.bottomBitmap);
            list->setNoBackground(true);
        } else if (style.rowBitmapMode == 1) {
            list->setRowBitmaps(bitmapAt(style.rowBitmap), bitmapAt(style.topBitmap), bitmapAt(style.bottomBitmap));
        }
        list->separatorBitmap = bitmapAt(style.separatorBitmap);
        // Follows the bitmap and row height settings so that the size is worked out from their
        // final values.
        list->updateSize();
        // Negative means keep the list's own inset; 0 is applied.
        if (style.textInset >= 0) list->textInset = style.textInset;
    }
    controls[row] = dropdown;
}
