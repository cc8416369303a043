/*
 * Builds, measures, draws and hit-tests a column of text rows. addEntry feeds a node chain and a
 * row vector, then updateSize fits the view to them. draw walks the rows through drawEntry and
 * rowGeometry, which record the vertical extents that rowAt later searches, so pointer handling
 * relies on an earlier draw. trackMouse turns positions into the hovered entry for the next draw,
 * while onMouseDown hands presses to selectAt, which reports a choice to the listener or to the
 * owner.
 */
#include "widgets/clst.h"

#include "platform/gui/cdrawcontext.h"
#include "platform/gui/cframe.h"
#include "widgets/cdropdownbutton.h"
#include "widgets/cdropdownlst.h"
#include "widgets/cdropdownlstai.h"
#include "widgets/cparamlist.h"
#include "widgets/utf8_cut.h"

#include <cmath>
#include <cstring>
#include <new>

using namespace VSTGUI;

CLst::CLst(const CRect& r, IControlListener* l, int32_t t) : CParamDisplay(r, nullptr, 0) {
    setListener(l);
    setTag(t);
    backColor = kBlackCColor;
    frameColor = kGreyCColor;
    // The row rectangle starts one pixel above and left of the view, so a view 18 high gives a
    // default row height of 19.
    rowRect = CRect(r.left - 1, r.top - 1, r.right, r.bottom);
    insideRect = r;
}

// Bitmaps, fonts and the block map are shared by pointer, while nodes and flag bytes get storage
// of their own. ownsFonts keeps its default of false, so the copy's destructor does not release
// the shared fonts.
CLst::CLst(const CLst& o)
    : CParamDisplay(o), rowBitmap(o.rowBitmap), headerBitmap(o.headerBitmap), footerBitmap(o.footerBitmap),
      separatorBitmap(o.separatorBitmap), textInset(o.textInset), keepOnScreen(o.keepOnScreen),
      startOffset(o.startOffset), rowsPerColumn(o.rowsPerColumn), entryCount(o.entryCount),
      nextEntryIndex(o.nextEntryIndex), separatorCount(o.separatorCount),
      selectableRowCount(o.selectableRowCount), rowRect(o.rowRect), insideRect(o.insideRect),
      highlightColor(o.highlightColor), normalFont(o.normalFont), hoverFont(o.hoverFont),
      topRowBitmap(o.topRowBitmap), bottomRowBitmap(o.bottomRowBitmap),
      noBackground(o.noBackground), valueIsIndex(o.valueIsIndex), selected(o.selected),
      lastSelected(o.lastSelected), disabled(o.disabled), blockMap(o.blockMap),
      blockMapLength(o.blockMapLength), blockMultiplier(o.blockMultiplier), blockOffset(o.blockOffset),
      rows(o.rows) {
    // tail starts at this object's own empty head, so the first copied node hangs off head.next
    // and the order is kept.
    for (const SList* n = o.head.next; n; n = n->next) {
        auto* copy = new SList;
        std::memcpy(copy->text, n->text, sizeof copy->text);
        copy->index = n->index;
        tail->next = copy;
        tail = copy;
    }
    if (o.entryFlags && o.entryFlagCount > 0) {
        entryFlags = new (std::nothrow) unsigned char[static_cast<std::size_t>(o.entryFlagCount)];
        // If the allocation fails, the count stays 0 and entryFlagged reports every entry as
        // unflagged.
        if (entryFlags) {
            std::memcpy(entryFlags, o.entryFlags, static_cast<std::size_t>(o.entryFlagCount));
            entryFlagCount = o.entryFlagCount;
        }
    }
}

CLst::~CLst() {
    delete[] entryFlags;
    // next is read before the delete because the node is gone afterwards; head is a member and is
    // not deleted.
    for (SList* n = head.next; n;) {
        SList* next = n->next;
        delete n;
        n = next;
    }
    if (ownsFonts) {
        if (normalFont) normalFont->forget();
        if (hoverFont) hoverFont->forget();
    }
}

// --- entries ----------------------------------------------------------------------------------------

void CLst::addEntry(const char* text, bool separator) {
    if (!text) text = "";
    if (separator) {
        // A separator takes a row but neither a node nor an index: adding A, a separator and B
        // gives rows with the indexes 0, -1 and 1.
        rows.push_back(Entry{"---", -1});
        ++separatorCount;
    } else {
        auto* node = new SList;
        utf8CopyCut(node->text, sizeof node->text, text);
        node->index = nextEntryIndex;
        tail->next = node;
        tail = node;
        rows.push_back(Entry{text, nextEntryIndex});
        ++nextEntryIndex;
        ++entryCount;
    }
    // Each addition makes all entries selectable again, so a lower setSelectableRowCount has to
    // come after the last one.
    selectableRowCount = entryCount;
    updateSize();
}

// The piece after the last separator counts too: "a;b;" split at ';' gives "a", "b" and an empty
// entry, and an empty text gives one empty entry.
void CLst::addEntriesSplit(const char* text, char separator) {
    if (!text) return;
    const std::string copy = text;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = copy.find(separator, start);
        addEntry(copy.substr(start, at == std::string::npos ? std::string::npos : at - start).c_str(), false);
        if (at == std::string::npos) break;
        start = at + 1;
    }
}

void CLst::addEntries(const char* const* texts, std::size_t count, int64_t budget) {
    if (!texts) return;
    // The budget is checked before a string and charged after it, so the last string may overrun
    // it: from 5, "abcd" leaves 1 and ends the loop, while "abc" leaves 2 and admits one more of
    // whatever length.
    for (std::size_t i = 0; i < count && budget > 1 && texts[i]; ++i) {
        addEntry(texts[i], false);
        budget -= static_cast<int64_t>(std::strlen(texts[i]));
    }
}

void CLst::removeAllEntries() {
    for (SList* n = head.next; n;) {
        SList* next = n->next;
        delete n;
        n = next;
    }
    head.next = nullptr;
    // tail must return to head, or the next addEntry would write through a deleted node.
    tail = &head;
    rows.clear();
    entryCount = separatorCount = selectableRowCount = nextEntryIndex = 0;
    hoverRow = -1;
    selected = -1;
    CRect r = size;
    // An empty list keeps the height of one row instead of collapsing to nothing.
    r.bottom = r.top + rowRect.getHeight();
    applySize(r, false);
    insideRect.bottom = insideRect.top + r.getHeight();
    setDirty(true);
}

const char* CLst::getEntryText(int64_t i) const {
    if (i < 0 || i >= entryCount) return nullptr;
    // The result points into the node's buffer: it is valid until the entries are removed, and
    // setEntryText changes the text behind it.
    for (const SList* n = head.next; n; n = n->next)
        if (n->index == i) return n->text;
    return nullptr;
}

void CLst::setEntryText(int64_t i, const char* text) {
    if (i < 0 || i >= entryCount || !text) return;
    for (SList* n = head.next; n; n = n->next)
        if (n->index == i) {
            utf8CopyCut(n->text, sizeof n->text, text);
            break;
        }
    // Drawing reads the row's text, so it has to change along with the node. Indexes are unique,
    // which lets both loops stop at the first match.
    for (Entry& row : rows)
        if (row.index == i) {
            row.text = text;
            break;
        }
    setDirty(true);
}

// The index is stored unchecked, and neither listener nor owner is told; for one outside the
// entries getSelectedText returns null.
void CLst::setSelected(int64_t i) {
    selected = i;
    setDirty(true);
}

void CLst::clearSelection() {
    selected = -1;
    setDirty(true);
}

// --- flags and block map --------------------------------------------------------------------------------

void CLst::resetEntryFlags() {
    // The array is sized for the entries present now. Those added later lie beyond entryFlagCount,
    // where setEntryFlag ignores them until this runs again.
    delete[] entryFlags;
    entryFlags = nullptr;
    entryFlagCount = 0;
    if (entryCount <= 0) return;
    entryFlags = new (std::nothrow) unsigned char[static_cast<std::size_t>(entryCount)]();
    if (entryFlags) entryFlagCount = entryCount;
}

void CLst::clearEntryFlags() {
    if (entryFlags) std::memset(entryFlags, 0, static_cast<std::size_t>(entryFlagCount));
}

void CLst::setEntryFlag(int64_t i, unsigned char flag) {
    if (i >= 0 && i < entryFlagCount) entryFlags[i] = flag;
}

void CLst::setBlockMap(const unsigned char* map, int64_t length, int64_t multiplier, int64_t offset) {
    blockMap = map;
    blockMapLength = length;
    blockMultiplier = multiplier;
    blockOffset = offset;
}

bool CLst::isBlocked(int64_t i) const {
    if (!blockMap) return false;
    // Only a zero byte inside the map blocks. With multiplier 2 and offset 1, entry 3 looks at
    // byte 5, while entry 0 gives -1, falls outside the map and stays free.
    const int64_t k = i * blockMultiplier - blockOffset;
    return k >= 0 && k < blockMapLength && blockMap[k] == 0;
}

// --- geometry -------------------------------------------------------------------------------------------

void CLst::setViewSize(const CRect& rect, bool invalidate) {
    CParamDisplay::setViewSize(rect, invalidate);
    setMouseableArea(rect);
}

void CLst::applySize(const CRect& rect, bool redraw) {
    // redraw matters only while detached, since an attached list is invalidated either way.
    setViewSize(rect, redraw || isAttached());
}

void CLst::setRowRect(const CRect& rect) {
    rowRect = rect;
    CRect r = size;
    // 4 entries of height 20 give 4 * 20 + 3 = 83. Separators and bitmaps do not count here, and
    // the next updateSize, which addEntry also calls, replaces this height.
    r.bottom = CCoord(entryCount) * rowRect.getHeight() + r.top + 3;
    applySize(r, false);
}

void CLst::setRowHeight(CCoord h) {
    rowRect.bottom = rowRect.top + h;
    CRect r = size;
    r.bottom = CCoord(entryCount) * h + r.top + 3;
    applySize(r, false);
}

void CLst::setRowWidth(CCoord w) {
    // The view keeps its width for now; setRowsPerColumn multiplies the new row width by the
    // number of columns.
    rowRect.right = rowRect.left + w;
}

void CLst::extendSize(CCoord l, CCoord t, CCoord r, CCoord b) {
    CRect s = size;
    s.left -= l;
    s.top -= t;
    s.right += r;
    s.bottom += b;
    // Of the four extensions only the right one widens the rows as well.
    rowRect.right += r;
    applySize(s, false);
}

void CLst::setRowsPerColumn(int64_t n) {
    if (n < 1) return;
    rowsPerColumn = n;
    CRect r = size;
    // Rounds up to whole columns: 10 entries at 4 per column need (10 + 3) / 4 = 3 columns, each 4
    // rows high.
    const int64_t columns = (entryCount + n - 1) / n;
    r.right = r.left + CCoord(columns) * rowRect.getWidth();
    r.bottom = r.top + CCoord(entryCount < n ? entryCount : n) * rowRect.getHeight();
    applySize(r, true);
    insideRect.right = insideRect.left + r.getWidth();
    insideRect.bottom = insideRect.top + r.getHeight();
}

void CLst::setRowBitmaps(CBitmap* row, CBitmap* top, CBitmap* bottom) {
    rowBitmap = row;
    topRowBitmap = top;
    bottomRowBitmap = bottom;
    if (row) {
        rowRect.right = rowRect.left + row->getWidth();
        rowRect.bottom = rowRect.top + row->getHeight();
        // updateSize takes its first branch only with both a row and a bottom bitmap, so the row
        // bitmap stands in for a missing bottom one.
        if (!bottom) bottomRowBitmap = row;
    }
    noBackground = true;
    updateSize();
}

void CLst::updateSize() {
    CRect r = size;
    const CCoord count = CCoord(entryCount);
    if (rowBitmap && bottomRowBitmap && entryCount > 0) {
        // The last row counts with the bottom bitmap's height and, if there is a top bitmap, the
        // first row with that one's. 5 entries with heights 20, top 24 and bottom 22 give 4 * 20 +
        // 22 + (24 - 20) = 106.
        r.bottom = r.top + (count - 1) * rowBitmap->getHeight() + bottomRowBitmap->getHeight();
        if (topRowBitmap) r.bottom += topRowBitmap->getHeight() - rowBitmap->getHeight();
        r.right = r.left + rowBitmap->getWidth();
    } else if ((headerBitmap || footerBitmap) && entryCount > 0) {
        // Without a row bitmap the row rectangle's height stands in and the right edge stays.
        r.bottom = r.top + count * (rowBitmap ? rowBitmap->getHeight() : rowRect.getHeight());
        const CCoord headerHeight = headerBitmap ? headerBitmap->getHeight() : 0;
        r.bottom += headerHeight + (footerBitmap ? footerBitmap->getHeight() : 0);
        // draw places its first row at startOffset, which keeps the rows clear of the header.
        startOffset = int64_t(headerHeight);
        if (rowBitmap) r.right = r.left + rowBitmap->getWidth();
    } else {
        r.bottom = r.top + count * rowRect.getHeight();
    }
    const CCoord separatorHeight = separatorBitmap ? separatorBitmap->getHeight() : rowRect.getHeight();
    // The counts above cover entries only, so separators are added last, their sum cut to a whole
    // number: 3 of height 7.5 add 22.
    r.bottom += CCoord(int64_t(CCoord(separatorCount) * separatorHeight));
    applySize(r, false);
    // trackMouse tests against insideRect, so its height has to follow the view's.
    insideRect.bottom = insideRect.top + r.getHeight();
}

void CLst::setColourAlpha(uint8_t alpha) {
    backColor.a = alpha;
    frameColor.a = alpha;
}

void CLst::setBitmapFonts(CBmpFont* normal, CBmpFont* hover) {
    // Owned fonts must be released before the assignments overwrite the pointers to them.
    if (ownsFonts) {
        if (normalFont) normalFont->forget();
        if (hoverFont) hoverFont->forget();
    }
    normalFont = normal;
    hoverFont = hover;
    ownsFonts = false;
}

// --- popup ----------------------------------------------------------------------------------------------

bool CLst::trackMouse(CCoord x, CCoord y) {
    int64_t row = -1;
    bool result = false;
    if (insideRect.pointInside(CPoint(x, y))) {
        // attached shifts insideRect from size by the parent's position, and that shift is taken
        // out again here. With size.top 10 and the parent at 100, insideRect.top is 110, so y =
        // 130 becomes 30, which is 20 below the list's top.
        row = rowAt(x - (insideRect.left - size.left), y - (insideRect.top - size.top));
        result = true;
    } else if (owner) {
        CView* holder = getParentView();
        const CRect area = holder ? holder->getViewSize() : CRect();
        // A pointer that leaves the list but stays within its parent keeps the popup open.
        if (!holder || !area.pointInside(CPoint(x, y))) {
            open = false;
            owner->closeList();
            hoverRow = -1;
        }
    }
    // Separators and gaps yield -1 and leave the previous highlight in place.
    if (row != -1) {
        hoverRow = row;
        setDirty(true);
        invalid();
    }
    return result;
}

void CLst::closePopup() {
    // Cleared before the call, so that getValue already returns the closed marker while the owner
    // runs closeList.
    open = false;
    if (owner) owner->closeList();
    hoverRow = -1;
}

// --- rows -----------------------------------------------------------------------------------------------

int64_t CLst::rowAt(CCoord /*x*/, CCoord y) const {
    const CCoord local = y - size.top;
    // Both ends are inclusive, so neighbours share an edge and the upper row wins: with rows 0 to
    // 20 and 20 to 40, local = 20 hits the first.
    for (const Entry& row : rows)
        if (CCoord(row.top) <= local && local <= CCoord(row.bottom)) return row.index;
    return -1;
}

int64_t CLst::rowGeometry(CDrawContext* context, int64_t r, int64_t y) {
    if (r < 0 || r >= int64_t(rows.size())) return -1;
    Entry& row = rows[static_cast<std::size_t>(r)];
    CBitmap* bitmap = nullptr;
    // Separators are tested first, so one in row 0 gets the separator bitmap and not the top one.
    if (row.index < 0)
        bitmap = separatorBitmap;
    else if (r == 0 && topRowBitmap)
        bitmap = topRowBitmap;
    else if (r == entryCount - 1 && bottomRowBitmap)
        bitmap = bottomRowBitmap;
    else
        bitmap = rowBitmap;
    int64_t h = 0;
    if (bitmap) {
        h = int64_t(bitmap->getHeight());
        // A null context only measures: nothing is painted, yet the extents below are still
        // recorded.
        if (context)
            bitmap->draw(context, CRect(size.left, size.top + CCoord(y), size.right, size.top + CCoord(y + h)),
                         CPoint(0, 0), 1.f);
    } else {
        h = int64_t(rowRect.getHeight());
    }
    // Extents are relative to the list's top, so they remain right when the view moves.
    row.top = y;
    row.bottom = y + h;
    return h;
}

int64_t CLst::drawEntry(CDrawContext* context, int64_t r, int64_t y) {
    if (r < 0 || r >= int64_t(rows.size())) return -1;
    // This comes first because the bitmap has to lie beneath the text and the text rectangle needs
    // the height.
    const int64_t h = rowGeometry(context, r, y);
    const Entry& row = rows[static_cast<std::size_t>(r)];
    // Separators end here, so their "---" text is not drawn.
    if (row.index < 0 || !context) return h;
    const CRect textRect(size.left + CCoord(textInset), size.top + CCoord(y), size.right, size.top + CCoord(y + h));
    // hoverRow holds an entry index, not a row number; the two differ after a separator.
    const bool hover = row.index == hoverRow;
    CBmpFont* font = (hover && hoverFont) ? hoverFont : normalFont;
    if (font) {
        font->drawString(row.text.c_str(), context, textRect.getTopLeft(), textRect, 0);
    } else {
        context->setFontColor(hover ? highlightColor : fontColor);
        context->drawString(row.text.c_str(), textRect, kLeftText, true);
    }
    return h;
}

void CLst::selectAt(const CPoint& where, const CButtonState& /*buttons*/) {
    if (disabled) return;
    // The old selection goes before the hit test, so a press outside the list or on a separator
    // leaves nothing selected.
    selected = -1;
    hoverRow = -1;
    open = false;
    if (!size.pointInside(where)) {
        if (owner) owner->closeList();
        return;
    }
    const int64_t r = rowAt(where.x, where.y);
    // r is an entry index. With 5 entries and a selectable count of 3, pressing entry 3 or 4
    // closes an owned list without choosing anything.
    if (r > entryCount || r >= selectableRowCount) {
        setDirty(true);
        if (owner) owner->closeList();
        return;
    }
    if (r == -1) return; // a separator row or a gap: the list stays
    selected = r;
    if (entryFlagged(r) || isBlocked(r)) return;
    // Entry 3 of 4 gives 0.75, or 3 with valueIsIndex. The divisor is above 0 because an entry was
    // hit.
    value = valueIsIndex ? float(r) : float(r) / float(entryCount);
    CFrame* frame = getFrame();
    if (frame) frame->beginEdit(tag);
    // The listener hears of the change between beginEdit and endEdit, so it belongs to one edit;
    // an owned list reports through selectEntry instead.
    if (!owner && listener) listener->valueChanged(this);
    if (frame) frame->endEdit(tag);
    lastSelected = r;
    if (owner) {
        owner->selectEntry(r);
        // The owner now holds the choice; here only lastSelected remembers it.
        selected = -1;
    }
}

// --- kit ------------------------------------------------------------------------------------------------

void CLst::draw(CDrawContext* context) {
    setDirty(false);
    context->setFillColor(backColor);
    context->setFrameColor(frameColor);
    if (!noBackground) context->drawRect(size, kDrawFilled);
    context->setFont(fontID ? fontID : kNormalFont);
    context->setFontColor(fontColor);
    if (headerBitmap)
        headerBitmap->draw(context, CRect(size.left, size.top, size.right, size.top + headerBitmap->getHeight()),
                           CPoint(0, 0), 1.f);
    if (footerBitmap)
        footerBitmap->draw(context,
                           CRect(size.left, size.bottom - footerBitmap->getHeight(), size.right, size.bottom),
                           CPoint(0, 0), 1.f);
    int64_t y = startOffset;
    // Each height pushes the next row down: from a startOffset of 10, rows 20 high start at 10, 30
    // and 50.
    for (int64_t r = 0; r < int64_t(rows.size()); ++r) {
        const int64_t h = drawEntry(context, r, y);
        if (h < 0) break;
        y += h;
    }
}

CMouseEventResult CLst::onMouseDown(CPoint& where, const CButtonState& buttons) {
    CBaseObjectGuard guard(this); // the owner may close (and drop) the popup from here
    lastButtons = buttons;
    selectAt(where, CButtonState(buttons.getButtonState()));
    lastPoint = where;
    setDirty(true);
    return kMouseEventHandled;
}

CMouseEventResult CLst::onMouseUp(CPoint& where, const CButtonState& buttons) {
    lastPoint = where;
    lastButtons = buttons;
    return kMouseEventHandled;
}

CMouseEventResult CLst::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    lastPoint = where;
    lastButtons = buttons;
    return kMouseEventHandled;
}

bool CLst::hitTest(const CPoint& /*where*/, const CButtonState& /*buttons*/) {
    return true;
}

bool CLst::looseFocus() {
    CFrame* frame = getFrame();
    CPoint where;
    if (frame) frame->getCurrentMouseLocation(where);
    if (insideRect.pointInside(where)) return true;
    if (owner) {
        // While the owner's button is pressed the list takes the focus back instead of closing;
        // any other loss of focus with the pointer outside closes it.
        if (owner->isButtonPressed()) {
            if (frame) frame->setFocusView(this);
        } else {
            open = false;
            owner->closeList();
        }
    }
    return true;
}

bool CLst::attached(CView* parent) {
    if (!parent) return false;
    open = true;
    const CRect& p = parent->getViewSize();
    insideRect = size;
    insideRect.offset(p.left, p.top);
    if (keepOnScreen) {
        CRect r = size;
        // Only overflow moves the list. A bottom of 210 in a parent 200 high gives d = 14, which
        // leaves 4 pixels free below; the right edge gets no such margin.
        int64_t d = int64_t(r.bottom - p.getHeight() + 4.0);
        if (d > 0) {
            r.offset(0, -CCoord(d));
            rowRect.offset(0, -CCoord(d));
            // All three rectangles shift by the same amount, or trackMouse would convert pointer
            // positions wrongly.
            insideRect.offset(0, -CCoord(d));
        }
        d = int64_t(r.right - p.getWidth());
        if (d > 0) {
            r.offset(-CCoord(d), 0);
            rowRect.offset(-CCoord(d), 0);
            insideRect.offset(-CCoord(d), 0);
        }
        setViewSize(r, false);
    }
    return CParamDisplay::attached(parent);
}

bool CLst::removed(CView* parent) {
    open = false;
    hoverRow = -1;
    return CParamDisplay::removed(parent);
}

float CLst::getValue() const {
    if (owner) return open ? kMarkerOpen : kMarkerClosed;
    return value;
}
