// The list control alone: its entries, clicks in an offscreen frame, keeping on screen, and drawing.
#include "widgets/clst.h"

#include "offscreen_frame_fixture.h"

#include <cstring>

using namespace VSTGUI;
using widgettest::px;

namespace {

// Joins each row's text and its entry index with "@", so one comparison checks row order, texts
// and numbering together. A separator carries index -1 and shows up as "---@-1".
std::vector<std::string> rowTexts(const CLst& list) {
    std::vector<std::string> out;
    for (const CLst::Entry& e : list.getRows()) out.push_back(e.text + "@" + std::to_string(e.index));
    return out;
}

TEST(ListEntries, AddRenameRemove) {
    auto* list = new CLst(CRect(0, 0, 100, 20), nullptr, 1);
    // The row rectangle starts one pixel further left and higher than the view, which makes a row
    // 101 wide here. The column widths in the geometry test build on that.
    EXPECT_EQ(list->getRowRect(), CRect(-1, -1, 100, 20));
    list->setRowHeight(20);
    list->addEntry("A");
    list->addEntry(nullptr, true);
    list->addEntry("B");
    EXPECT_EQ(rowTexts(*list), (std::vector<std::string>{"A@0", "---@-1", "B@1"}));
    // Separators take a row but no entry number, so three rows hold two entries and "B" is entry 1
    // although it sits in row 2. The height counts rows: 3 * 20 = 60.
    EXPECT_EQ(list->getEntryCount(), 2);
    EXPECT_EQ(list->getSeparatorCount(), 1);
    EXPECT_EQ(list->getHeight(), 60);
    EXPECT_STREQ(list->getEntryText(1), "B");
    EXPECT_EQ(list->getEntryText(2), nullptr);
    EXPECT_EQ(list->getEntryText(-1), nullptr);
    EXPECT_EQ(list->getSelectedText(), nullptr);

    list->setEntryText(1, "X"); // the row that shows entry 1, not row 1
    EXPECT_EQ(rowTexts(*list), (std::vector<std::string>{"A@0", "---@-1", "X@1"}));
    EXPECT_STREQ(list->getEntryText(1), "X");
    list->setEntryText(5, "ignored");
    list->setSelected(0);
    EXPECT_STREQ(list->getSelectedText(), "A");

    // Keeps the address, not a copy: comparing pointers after 60 more entries shows whether growth
    // moved the stored text that a caller may still hold.
    const char* first = list->getEntryText(0);
    for (int i = 0; i < 60; ++i) list->addEntry("more");
    EXPECT_EQ(list->getEntryText(0), first); // handed-out texts stay put
    EXPECT_STREQ(first, "A");

    // Clearing also drops the selection made above, 0 back to -1, and restarts the numbering, so
    // the next entry is 0 again.
    list->removeAllEntries();
    EXPECT_TRUE(list->getRows().empty());
    EXPECT_EQ(list->getEntryCount(), 0);
    EXPECT_EQ(list->getSeparatorCount(), 0);
    EXPECT_EQ(list->getSelected(), -1);
    EXPECT_EQ(list->getHeight(), 20); // one row high
    EXPECT_EQ(list->getEntryText(0), nullptr);
    list->addEntry("again");
    EXPECT_EQ(rowTexts(*list), (std::vector<std::string>{"again@0"}));
    list->forget();
}

TEST(ListEntries, SplitArraysAndLongTexts) {
    auto* list = new CLst(CRect(0, 0, 100, 20), nullptr, 1);
    // Each separator character ends a piece, including the last one, so three of them give four
    // entries. The empty pieces become ordinary numbered entries, not separator rows.
    list->addEntriesSplit("A;;B;", ';');
    EXPECT_EQ(rowTexts(*list), (std::vector<std::string>{"A@0", "@1", "B@2", "@3"}));
    list->removeAllEntries();

    const std::string long200(200, 'L');
    list->addEntry(long200.c_str());
    EXPECT_EQ(std::strlen(list->getEntryText(0)), 127u); // the chain keeps 127 bytes
    EXPECT_EQ(list->getRows()[0].text, long200);       // the row keeps the whole text
    list->removeAllEntries();

    const char* const texts[] = {"ab", "", "cd", "ef"};
    // The third argument counts entries and the fourth limits the text length in total. After "cd"
    // only 1 is left, so "ef" is not added although the count of 4 would allow it.
    list->addEntries(texts, 4, 5); // 5 - 2 - 0 - 2 = 1: the budget stops it
    EXPECT_EQ(rowTexts(*list), (std::vector<std::string>{"ab@0", "@1", "cd@2"}));
    list->removeAllEntries();
    // In this form the number is the text budget, not a count; 100 is ample, so all four entries
    // go in.
    list->addEntries(texts, 100); // the array's own size
    EXPECT_EQ(list->getEntryCount(), 4);
    list->removeAllEntries();
    const char* const withNull[] = {"a", nullptr, "b"};
    // A null pointer ends the run instead of being skipped: "b" is not added either, though count
    // and budget both have room.
    list->addEntries(withNull, 3, 100);
    EXPECT_EQ(list->getEntryCount(), 1);
    list->removeAllEntries();
    list->addEntries(texts, 2, 1000); // the count
    EXPECT_EQ(list->getEntryCount(), 2);
    list->forget();
}

TEST(ListEntries, FlagsBlocksAndGeometry) {
    auto* list = new CLst(CRect(10, 10, 110, 30), nullptr, 1);
    list->setRowHeight(20);
    for (const char* t : {"a", "b", "c", "d", "e"}) list->addEntry(t);
    const unsigned char map[] = {1, 0, 1, 1, 1, 1};
    // The arguments after the map are its size, the step between entries and an offset. A zero
    // byte blocks its entry; an entry whose byte falls outside the map is not blocked, which
    // covers entry 0 (byte -1) as well as entry 4.
    list->setBlockMap(map, 6, 2, 1); // entry i reads byte 2i - 1
    EXPECT_FALSE(list->isBlocked(0));
    EXPECT_TRUE(list->isBlocked(1));  // byte 1 is 0
    EXPECT_FALSE(list->isBlocked(2)); // byte 3 is 1
    EXPECT_FALSE(list->isBlocked(4)); // byte 7 lies outside the map
    // Passing a null map lifts the blocking, so entry 1 is free again.
    list->setBlockMap(nullptr, 0, 1, 0);
    EXPECT_FALSE(list->isBlocked(1));

    list->setRowsPerColumn(0); // ignored
    list->setRowsPerColumn(2);
    // Five entries at two per column need three columns, the last one half filled. Each is as wide
    // as the row rectangle, 101, and the height is that of two rows.
    EXPECT_EQ(list->getViewSize(), CRect(10, 10, 10 + 3 * 101, 10 + 2 * 20));
    EXPECT_EQ(list->getMouseableArea(), list->getViewSize());
    list->setRowWidth(50);
    list->extendSize(1, 2, 3, 4);
    // The four amounts push the left, top, right and bottom edges outwards: 10 - 1, 10 - 2, 313 +
    // 3 and 50 + 4. The new row width of 50 leaves the view's width alone, while the row rectangle
    // takes on the right-hand 3 and becomes 53 wide.
    EXPECT_EQ(list->getViewSize(), CRect(9, 8, 10 + 303 + 3, 50 + 4));
    EXPECT_EQ(list->getRowRect().getWidth(), 53);
    list->setRowRect(CRect(0, 0, 80, 13));
    // All five rows of 13 are stacked here, although two rows per column were set earlier.
    EXPECT_EQ(list->getHeight(), 5 * 13 + 3);
    EXPECT_EQ(list->getMouseableArea(), list->getViewSize());

    // A footer without a row bitmap: the row rectangle's height stands in, the right edge stays.
    guitest::TempResources res;
    res.writePng("foot.png", 40, 7, [](int, int) { return kRedCColor; });
    auto* foot = new CBitmap("foot.png");
    list->footerBitmap = foot;
    const CCoord right = list->getViewSize().right;
    list->updateSize();
    // Only the footer's height of 7 enters the sum, 65 + 7 = 72; its width of 40 does not narrow
    // the list.
    EXPECT_EQ(list->getHeight(), 5 * 13 + 7);
    EXPECT_EQ(list->getViewSize().right, right);
    list->forget();
    foot->forget();
}

TEST(ListEntries, RowGeometryOutsideTheRowsTouchesNothing) {
    auto* list = new CLst(CRect(0, 0, 100, 20), nullptr, 1);
    list->setRowHeight(20);
    list->addEntry("A");
    list->addEntry("B");
    ASSERT_EQ(list->rowGeometry(nullptr, 1, 20), 20);
    // The row number is checked before anything is stored. The valid call above placed row 1 at 20
    // to 40, and these calls pass a different top, 0, so a stray write would show in the checks
    // below.
    for (int64_t r : {int64_t(-1), int64_t(2), int64_t(1000)}) EXPECT_EQ(list->rowGeometry(nullptr, r, 0), -1) << r;
    ASSERT_EQ(list->getRows().size(), 2u);
    EXPECT_EQ(list->getRows()[1].top, 20);
    EXPECT_EQ(list->getRows()[1].bottom, 40);
    list->forget();
}

class ListClicks : public widgettest::OffscreenFrameTest {
protected:
    CLst* makeList(int entries) {
        auto* list = new CLst(CRect(10, 10, 110, 30), &listener, 7);
        list->setRowHeight(20);
        for (int i = 0; i < entries; ++i) list->addEntry(("entry " + std::to_string(i)).c_str());
        add(list);
        frame->idle(); // rows learn their places when drawn
        return list;
    }
    // Presses row r (its middle) and returns what the listener saw.
    std::vector<float> click(CLst* list, int row, CCoord dy = 10) {
        // Both records are emptied first, so that what is returned and what editCalls() gives
        // afterwards belong to this press alone.
        listener.values.clear();
        editor.calls.clear();
        // The press must count as handled even when the row cannot be selected. With the view's
        // top at 10, row 2 is pressed at y = 10 + 40 + 10 = 60.
        EXPECT_EQ(press(50, list->getViewSize().top + 20 * row + dy), kMouseEventHandled);
        return listener.values;
    }
};

TEST_F(ListClicks, AClickSelectsAndReportsInsideAnEditBracket) {
    CLst* list = makeList(4);
    // 99 stands for "never called". The callback notes how many editor calls exist when the value
    // arrives: 1 means the edit has begun and not yet ended.
    size_t editCallsAtReport = 99;
    listener.onValue = [&](CControl*) { editCallsAtReport = editor.calls.size(); };
    // The value is the index divided by the number of entries: 2 / 4 = 0.5.
    EXPECT_EQ(click(list, 2), (std::vector<float>{0.5f}));
    EXPECT_EQ(editCalls(), (std::vector<std::string>{"begin 7", "end 7"}));
    EXPECT_EQ(editCallsAtReport, 1u);
    EXPECT_EQ(list->getSelected(), 2);
    EXPECT_EQ(list->getLastSelected(), 2);
    EXPECT_FLOAT_EQ(list->getValue(), 0.5f);

    list->setValueIsIndex(true);
    EXPECT_EQ(click(list, 3), (std::vector<float>{3.f}));
    // With dy 0 the press lands at y = 30, exactly where row 0 ends and row 1 begins, and row 0
    // wins.
    EXPECT_EQ(click(list, 1, 0), (std::vector<float>{0.f})); // the border belongs to the upper row
    list->setValueIsIndex(false);

    // A press anywhere reaches the list (it answers every hit test) and selects nothing outside it.
    listener.values.clear();
    EXPECT_EQ(press(250, 250), kMouseEventHandled);
    EXPECT_TRUE(listener.values.empty());
    EXPECT_EQ(list->getSelected(), -1);
}

TEST_F(ListClicks, EntriesThatCannotBeSelected) {
    CLst* list = makeList(4);
    // The flags are set up while the list has four entries. The fifth, added below, therefore lies
    // beyond both the flags and the four-byte map.
    list->resetEntryFlags();
    list->setEntryFlag(1, 1);
    list->setEntryFlag(9, 1); // outside: ignored
    const unsigned char map[] = {1, 1, 0, 1};
    list->setBlockMap(map, 4, 1, 0);
    list->addEntry("past the flags"); // has no flag byte: unflagged
    // The added row needs a drawing pass before it has a place that a click can hit.
    frame->idle();

    struct Case {
        const char* label;
        int row;
        size_t reports;
        int64_t selected;
    };
    // A flagged or blocked row still becomes the selected one; what it withholds is the report to
    // the listener.
    const Case cases[] = {
        {"flagged", 1, 0, 1}, {"blocked", 2, 0, 2}, {"plain", 3, 1, 3}, {"past the flags", 4, 1, 4}};
    for (const Case& c : cases) {
        EXPECT_EQ(click(list, c.row).size(), c.reports) << c.label;
        EXPECT_EQ(list->getSelected(), c.selected) << c.label;
    }
    list->clearEntryFlags();
    EXPECT_EQ(click(list, 1).size(), 1u);

    // Only rows 0 and 1 remain selectable. Unlike a flagged row, a row past the limit clears the
    // selection to -1.
    list->setSelectableRowCount(2);
    EXPECT_TRUE(click(list, 3).empty());
    EXPECT_EQ(list->getSelected(), -1);
    EXPECT_EQ(click(list, 1).size(), 1u);

    list->setDisabled(true);
    // Row 1 is still selected from the last click, so the selection moves to 0 first; otherwise a
    // click that wrongly selected row 1 would go unnoticed. Setting it from code works on a
    // disabled list.
    list->setSelected(0);
    EXPECT_TRUE(click(list, 1).empty());
    EXPECT_EQ(list->getSelected(), 0); // untouched
}

TEST_F(ListClicks, KeepsOnScreenWhenAttached) {
    struct Case {
        const char* label;
        CRect rect;
        bool keep;
        CRect expected;
    };
    // The frame ends at 300 in both directions. A list too far right moves until its edge meets
    // 300, while one too low gets 4 pixels extra: 310 - 300 + 4 = 14.
    const Case cases[] = {
        {"10 below the bottom: up by 14", CRect(10, 290, 110, 310), true, CRect(10, 276, 110, 296)},
        {"past the right edge", CRect(250, 10, 350, 30), true, CRect(200, 10, 300, 30)},
        {"inside", CRect(10, 10, 110, 30), true, CRect(10, 10, 110, 30)},
        {"not kept", CRect(250, 290, 350, 310), false, CRect(250, 290, 350, 310)},
    };
    for (const Case& c : cases) {
        auto* list = new CLst(c.rect, nullptr, 1);
        // Must be set before the list is added, since attaching is what moves it.
        list->keepOnScreen = c.keep;
        const CRect rowBefore = list->getRowRect();
        add(list);
        EXPECT_EQ(list->getViewSize(), c.expected) << c.label;
        EXPECT_EQ(list->getMouseableArea(), c.expected) << c.label;
        EXPECT_EQ(list->getInsideRect(), c.expected) << c.label;
        CRect row = rowBefore;
        // The row rectangle has to shift by the same distance as the view, (0, -14) in the first
        // case, or rows would be drawn and hit away from the list.
        row.offset(c.expected.left - c.rect.left, c.expected.top - c.rect.top);
        EXPECT_EQ(list->getRowRect(), row) << c.label;
        EXPECT_TRUE(list->isOpen()) << c.label;
        frame->removeView(list);
    }
}

TEST_F(ListClicks, DrawsRowsHoverAndSeparators) {
    const CColor back(0, 0, 160, 255), red(255, 0, 0, 255);
    auto* list = new CLst(CRect(10, 10, 110, 30), nullptr, 1);
    list->setRowHeight(20);
    list->addEntry("MMMM");
    list->addEntry(nullptr, true);
    list->addEntry("MMMM");
    list->setBackColor(back);
    list->setFontColor(kWhiteCColor);
    list->setHighlightColor(red);
    add(list);
    frame->idle();
    // Counts the pixels across the list's full width, from top up to but not including bottom,
    // that satisfy the predicate. Text is checked by such counts because exact glyph pixels depend
    // on the font.
    auto countIn = [&](int top, int bottom, auto pred) {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 10; x < 110; ++x) n += pred(shown(x, y)) ? 1 : 0;
        return n;
    };
    auto isWhite = [](const guitest::Pixel& p) { return p.r > 200 && p.g > 200 && p.b > 200; };
    auto isRed = [](const guitest::Pixel& p) { return p.r > 200 && p.g < 60 && p.b < 60; };
    auto notBack = [&](const guitest::Pixel& p) { return !(p == px(back)); };
    EXPECT_EQ(shown(105, 15), px(back));
    EXPECT_GT(countIn(10, 30, isWhite), 10);
    EXPECT_EQ(countIn(31, 49, notBack), 0); // the separator row draws no text
    EXPECT_GT(countIn(50, 70, isWhite), 10);

    EXPECT_TRUE(list->trackMouse(50, 60)); // hover over entry 1 (the third row)
    // Hover is numbered by entry, not by row: y = 60 lies in row 2, which shows entry 1 because
    // the separator has no number.
    EXPECT_EQ(list->getHoverRow(), 1);
    // The new hover shows only after a repaint. The row's text then changes from the font colour
    // to the highlight colour, so no white is left.
    frame->idle();
    EXPECT_EQ(countIn(50, 70, isWhite), 0);
    EXPECT_GT(countIn(50, 70, isRed), 10);
    EXPECT_TRUE(list->trackMouse(50, 40)); // over the separator: the hover stays
    EXPECT_EQ(list->getHoverRow(), 1);
    EXPECT_FALSE(list->trackMouse(250, 250)); // outside, without an owner: nothing closes
    EXPECT_EQ(list->getHoverRow(), 1);
    EXPECT_TRUE(frame->isChild(list));
}

TEST_F(ListClicks, RowBitmaps) {
    const CColor green(0, 200, 0, 255), yellow(230, 230, 0, 255);
    res.writePng("row.png", 100, 20, [&](int, int) { return green; });
    res.writePng("top.png", 100, 25, [&](int, int) { return yellow; });
    auto* row = new CBitmap("row.png");
    auto* top = new CBitmap("top.png");
    auto* list = new CLst(CRect(10, 10, 60, 30), nullptr, 1);
    for (const char* t : {"", "", ""}) list->addEntry(t);
    list->setRowBitmaps(row, top, nullptr); // the row bitmap serves as the bottom one
    // The size follows the bitmaps at once, before the list is attached: width 100 instead of 50,
    // and a height of 25 for the first row plus 20 for each of the other two, 65 in all.
    EXPECT_EQ(list->getViewSize(), CRect(10, 10, 110, 10 + 2 * 20 + 20 + 5));
    add(list);
    frame->idle();
    EXPECT_EQ(shown(50, 12), px(yellow));
    // The first row covers y = 10 to 35 in the frame, so 34 is still the top bitmap and 36 already
    // the row bitmap.
    EXPECT_EQ(shown(50, 34), px(yellow));
    EXPECT_EQ(shown(50, 36), px(green));
    EXPECT_EQ(shown(50, 74), px(green));
    // Row places count from the list's own top, unlike the frame coordinates of the pixel checks:
    // 25, then 25 + 20 = 45 for the third row.
    EXPECT_EQ(list->getRows()[0].bottom, 25);
    EXPECT_EQ(list->getRows()[2].top, 45);
    row->forget();
    top->forget();
}

} // namespace
