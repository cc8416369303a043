// The glyph-table parser, the layout of the bitmap font without drawing, and one rendered check.
#include "widgets/cbmpfont.h"

#include "widget_test_support.h"

#include <gtest/gtest.h>

using namespace VSTGUI;
using guitest::Pixel;

namespace {

// One table text and the state the parser must be left in. `first` is compared from index 0 up, so
// it must not be longer than the table the parser allocates.
struct GlyphCase {
    const char* label;
    std::string text;
    bool present;
    int result;
    int64_t read;
    bool incomplete;
    std::vector<CCharPos::Glyph> first; // the leading entries of the table
};

// Each case has a bundle of its own, so a file written for one is not found by the next. The
// constructor already reads the table, as the next test relies on, so calling parse() here also
// shows that a second pass starts its counts again instead of adding to them.
TEST(GlyphTable, ParsesRecordsAfterLineBreaks) {
    const std::string part = "numchr 2\n*0 10 0 15 12\n*1 16 0 20 12";
    // A record holds index, x1, y1, x2, y2. The right edge is included and the lower one is not:
    // 10 0 15 12 gives width 15 - 10 + 1 = 6 and height 12 - 0 = 12.
    const CCharPos::Glyph g0{10, 0, 6, 12}, g1{16, 0, 5, 12}, none{0, 0, 0, 0};
    // Result 0 means the table was read, even in part; 1 a missing file, 2 another beginning, 3 no
    // usable count. A record counts when its star follows a line break and its index is the next
    // one expected, so index 2 after 0 stops the reading at one glyph. Fewer glyphs than announced
    // set `incomplete`, while a failing result leaves it false. Minus signs act as separators, and
    // an edge lying before its opposite gives size 0 instead of a negative one.
    const GlyphCase cases[] = {
        {"example", part, true, 0, 2, false, {g0, g1}},
        {"CR LF", "numchr 2\r\n*0 10 0 15 12\r\n*1 16 0 20 12\r\n", true, 0, 2, false, {g0, g1}},
        {"wrong index", "numchr 2\n*0 10 0 15 12\n*2 16 0 20 12", true, 0, 1, true, {g0, none}},
        {"count 300", "numchr300\n*0 10 0 15 12\n*1 16 0 20 12", true, 0, 2, true, {g0, g1}},
        {"mid-line star", "numchr 2\n*0 10 0 15 12 *1 16 0 20 12", true, 0, 1, true, {g0, none}},
        {"star before a break", "numchr 1 *0 10 0 15 12", true, 0, 0, true, {none}},
        {"ends in a record", "numchr 2\n*0 10 0 15 12\n*1 16 0", true, 0, 1, true, {g0, none}},
        {"minus signs", "numchr 1\n*-0,-10,-0,-15,-12", true, 0, 1, false, {g0}},
        {"x2 < x1", "numchr 1\n*0 20 9 10 2", true, 0, 1, false, {{20, 9, 0, 0}}},
        {"no digits", "numchr\n*", true, 3, 0, false, {none}},
        {"count 0", "numchr 0\n*0 1 2 3 4", true, 3, 0, false, {none}},
        {"other beginning", "NUMCHR 2\n*0 10 0 15 12", true, 2, 0, false, {none}},
        {"short", "num", true, 2, 0, false, {none}},
        {"missing", "", false, 1, 0, false, {none}},
    };
    for (const GlyphCase& c : cases) {
        widgettest::BundleResources res;
        if (c.present) res.writeText("glyphs.txt", c.text);
        CCharPos table("glyphs.txt");
        EXPECT_EQ(table.parse(), c.result) << c.label;
        EXPECT_EQ(table.glyphsRead, c.read) << c.label;
        EXPECT_EQ(table.incomplete, c.incomplete) << c.label;
        // The failing cases list one empty glyph too, so entry 0 has to exist and be zero even
        // when nothing was parsed.
        for (size_t i = 0; i < c.first.size(); ++i) {
            const CCharPos::Glyph& g = table.glyphTable[i];
            EXPECT_EQ(g.x, c.first[i].x) << c.label << " " << i;
            EXPECT_EQ(g.y, c.first[i].y) << c.label << " " << i;
            EXPECT_EQ(g.width, c.first[i].width) << c.label << " " << i;
            EXPECT_EQ(g.height, c.first[i].height) << c.label << " " << i;
        }
    }
}

// The number has 40 digits, more than 64 bits can hold. The bounds leave its exact value open and
// demand that it stops between 10^9 and 10^11 instead of overflowing. x2 is 0 and so lies before
// x1, hence the width 0.
TEST(GlyphTable, AHugeNumberStopsGrowing) {
    widgettest::BundleResources res;
    res.writeText("glyphs.txt", "numchr 1\n*0 1234567890123456789012345678901234567890 0 5 5");
    CCharPos table("glyphs.txt");
    EXPECT_EQ(table.glyphsRead, 1);
    EXPECT_GT(table.glyphTable[0].x, 1000000000);
    EXPECT_LT(table.glyphTable[0].x, 100000000000);
    EXPECT_EQ(table.glyphTable[0].width, 0);
}

// 96 glyphs on one row: all 5 wide and 10 high, except 'W' (9) and 'i' (2); each a colour of its own,
// its extra drawn row (row 10) included.
int glyphWidth(int k) {
    // k counts from the space, character code 32: 'W' (87) is glyph 55 and 'i' (105) is glyph 73.
    return k == 'W' - 32 ? 9 : (k == 'i' - 32 ? 2 : 5);
}
// For k up to 95 red reaches 190 and blue falls to 160, so neither cast wraps, and red alone
// already tells two glyphs apart.
CColor glyphColour(int k) {
    return CColor(static_cast<uint8_t>(k * 2), 200, static_cast<uint8_t>(255 - k), 255);
}

class BitmapFont : public ::testing::Test {
protected:
    void SetUp() override {
        std::string table = "numchr 96\n";
        // Maps a pixel column to the glyph that covers it, so the image painter and the table are
        // built from the same widths and cannot drift apart.
        std::vector<int> owner;
        int x = 0;
        for (int k = 0; k < 96; ++k) {
            const int w = glyphWidth(k);
            // The right edge is inclusive, so a glyph 5 wide at x 0 is written as 0 to 4 and the
            // next one starts at 5.
            table += "*" + std::to_string(k) + " " + std::to_string(x) + " 0 " + std::to_string(x + w - 1) +
                     " 10\n";
            for (int i = 0; i < w; ++i) owner.push_back(k);
            x += w;
        }
        res.writeText("font.txt", table);
        // x is now the sum of the widths: 94 × 5 + 9 + 2 = 481. Rows 0 to 9 are the glyph and row
        // 10 the extra one; row 11 is transparent, so reading a row too far does not show the
        // glyph's colour.
        res.writePng("font.png", x, 12, [&](int px, int py) {
            return py <= 10 ? glyphColour(owner[static_cast<size_t>(px)]) : CColor(0, 0, 0, 0);
        });
        font = new CBmpFont("font.png", "font.txt");
    }
    void TearDown() override { font->forget(); }
    widgettest::BundleResources res;
    CBmpFont* font = nullptr;
};

TEST_F(BitmapFont, WidthsAndUmlauts) {
    EXPECT_TRUE(font->isLoaded());
    EXPECT_EQ(font->glyphsRead, 96);
    EXPECT_EQ(font->getLineHeight(), 10);
    EXPECT_EQ(font->getLaidOutCount(), -1);
    // The six Latin-1 umlauts become two letters each, while \xE9 has no replacement and passes
    // through unchanged.
    EXPECT_STREQ(font->prepareText("\xC4\xD6\xDC\xE4\xF6\xFC-\xE9"), "AeOeUeaeoeue-\xE9");
    EXPECT_EQ(font->getStringWidth(font->prepareText("\xC4W")), 5 + 5 + 9);
    EXPECT_EQ(font->getStringWidth("AWi"), 16);
    // The second argument limits how many characters are measured: 'A' and 'W' give 5 + 9 = 14.
    EXPECT_EQ(font->getStringWidth("AWi", 2), 14);
    EXPECT_EQ(font->getStringWidth("AWi", 0), 0);
    // The literal is split because 'A' is a hex digit and would otherwise be read as part of the
    // escape \x1f.
    EXPECT_EQ(font->getStringWidth("\x01\x1f" "A"), 5); // below 32: width 0
    EXPECT_EQ(font->getStringWidth("\xff"), 0);          // glyph 223: not in the table
    EXPECT_EQ(font->getStringWidth(nullptr), 0);
}

// A null context gives the layout alone, which getPosition and getLaidOutCount then read back. An
// index equal to the count is valid and gives the place behind the last glyph.
TEST_F(BitmapFont, LayoutWithoutDrawing) {
    struct Case {
        const char* label;
        const char* text;
        CRect area;
        CPoint start;
        int mode;
        bool single;
        int64_t index;
        CPoint expected;
        int64_t count;
    };
    const CRect wide(10, 20, 200, 61);
    // A glyph whose right end would touch the area's edge already wraps: the fourth 'A' ends at
    // 20, so it fits in 21 but not in 20. A wrap moves down 10 (1 to 11), a written break 12 (21
    // to 33).
    const Case cases[] = {
        {"mode 0 top", "AB", wide, CPoint(10, 20), 0, false, 0, CPoint(10, 21), 2},
        {"mode 0 end", "AB", wide, CPoint(10, 20), 0, false, 2, CPoint(20, 21), 2},
        {"mode 1 cut", "AB", wide, CPoint(10, 20), 1, false, 0, CPoint(10, 36), 2},
        {"mode 1 negative", "AB", CRect(10, 20, 200, 25), CPoint(10, 20), 1, false, 0, CPoint(10, 19), 2},
        {"mode 2 not rounded", "AB", CRect(10, 20, 101, 61), CPoint(10, 20), 2, false, 0, CPoint(50.5, 36), 2},
        {"wrap before the edge", "AAAAA", CRect(0, 0, 20, 100), CPoint(0, 0), 0, false, 3, CPoint(0, 11), 5},
        {"no wrap short of it", "AAAAA", CRect(0, 0, 21, 100), CPoint(0, 0), 0, false, 3, CPoint(15, 1), 5},
        {"wrap by a wide glyph", "AAW", CRect(0, 0, 19, 100), CPoint(0, 0), 0, false, 2, CPoint(0, 11), 3},
        {"CR LF one break", "A\r\nB", wide, CPoint(10, 20), 0, false, 3, CPoint(10, 33), 4},
        {"LF LF one break", "A\n\nB", wide, CPoint(10, 20), 0, false, 3, CPoint(10, 33), 4},
        {"LF then end", "A\n", wide, CPoint(10, 20), 0, false, 2, CPoint(10, 33), 2},
        {"single line ends", "AAAAAAA", CRect(0, 0, 20, 100), CPoint(0, 0), 0, true, 3, CPoint(15, 1), 3},
        {"single line next", "AAAAAAA", CRect(0, 0, 20, 100), CPoint(0, 0), 0, true, 3, CPoint(15, 1), 3},
        {"empty", "", wide, CPoint(10, 20), 0, false, 0, CPoint(10, 21), 0},
        {"umlaut counts twice", "\xC4", wide, CPoint(10, 20), 0, false, 2, CPoint(20, 21), 2},
    };
    for (const Case& c : cases) {
        // The mode stays on the font between calls, so it is set again for every case.
        font->setSingleLine(c.single);
        font->drawString(c.text, nullptr, c.start, c.area, c.mode);
        EXPECT_EQ(font->getLaidOutCount(), c.count) << c.label;
        const CPoint p = font->getPosition(c.index);
        EXPECT_EQ(p.x, c.expected.x) << c.label;
        EXPECT_EQ(p.y, c.expected.y) << c.label;
    }
    font->setSingleLine(false);
}

TEST_F(BitmapFont, HitTestAndCursor) {
    EXPECT_EQ(font->characterAt(5, 5), 0); // before any layout
    font->drawCursor(nullptr, 3);           // draws nothing, reads nothing

    // The glyphs cover x 10 to 14, 15 to 19 and 20 to 24, so 17 falls into the second.
    font->drawString("ABC", nullptr, CPoint(10, 0), CRect(10, 0, 200, 50), 0);
    EXPECT_EQ(font->characterAt(5, 5), 0);   // left of the first line
    EXPECT_EQ(font->characterAt(17, 5), 1);  // inside B
    EXPECT_EQ(font->characterAt(300, 5), 3); // past the end: the laid-out count
    EXPECT_EQ(font->characterAt(12, 40), 3); // below the line

    // Single line: the glyphs before the cursor fill at most half the area (10 of 20).
    font->setSingleLine(true);
    const CRect area(0, 0, 20, 12);
    // Two glyphs of 5 fill the allowed 10, so with the cursor at 6 the text scrolls by 6 - 2 = 4
    // and only the last two glyphs are laid out.
    font->drawStringWithCursor("AAAAAA", nullptr, CPoint(0, 0), area, 6);
    EXPECT_EQ(font->getScrollOffset(), 4);
    EXPECT_EQ(font->getLaidOutCount(), 2);
    // A hit is given as an index into the whole text, so the scroll offset is added to the index
    // within the visible part.
    EXPECT_EQ(font->characterAt(300, 5), 2 + 4);
    font->drawStringWithCursor("AAAAAA", nullptr, CPoint(0, 0), area, 99); // clamped to the end
    EXPECT_EQ(font->getScrollOffset(), 4);
    font->drawStringWithCursor("AAAAAA", nullptr, CPoint(0, 0), area, 1);
    EXPECT_EQ(font->getScrollOffset(), 0);
    font->drawStringWithCursor("", nullptr, CPoint(0, 0), area, 0); // nothing to draw
    EXPECT_EQ(font->getScrollOffset(), 0);
    // Multi-line: a cursor past the end sits behind the last glyph.
    font->setSingleLine(false);
    font->drawStringWithCursor("AB", nullptr, CPoint(0, 0), CRect(0, 0, 100, 50), 50);
    EXPECT_EQ(font->getLaidOutCount(), 2);
    EXPECT_EQ(font->characterAt(300, 5), 2);
}

// The glyphs are solid blocks, so one pixel tells which glyph was drawn there and where it ends.
// 'A' covers x 10 to 14 and 'W' the nine columns 15 to 23.
TEST_F(BitmapFont, DrawsEachGlyphFromItsRectangleWithOneExtraRow) {
    widgettest::Canvas canvas(60, 30);
    font->drawString("AW", canvas.ctx(), CPoint(10, 5), CRect(10, 5, 60, 30), 0);
    const Pixel a = guitest::toPixel(glyphColour('A' - 32));
    const Pixel w = guitest::toPixel(glyphColour('W' - 32));
    const Pixel clear{0, 0, 0, 0};
    EXPECT_EQ(canvas.at(10, 6), a);  // 1 unit below the start
    EXPECT_EQ(canvas.at(14, 16), a); // the extra row: 10 + 1 rows from y 6
    EXPECT_EQ(canvas.at(14, 17), clear);
    EXPECT_EQ(canvas.at(10, 5), clear);
    EXPECT_EQ(canvas.at(15, 6), w);
    EXPECT_EQ(canvas.at(23, 16), w);
    EXPECT_EQ(canvas.at(24, 6), clear);

    widgettest::Canvas cursor(40, 30);
    font->drawStringWithCursor("A", cursor.ctx(), CPoint(0, 0), CRect(0, 0, 40, 30), 1);
    // The cursor is the font's own underscore glyph, drawn behind the 'A' at x 5.
    EXPECT_EQ(cursor.at(5, 1), guitest::toPixel(glyphColour('_' - 32)));
}

} // namespace
