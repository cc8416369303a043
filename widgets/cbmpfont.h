// A bitmap font: one image that holds every glyph, and a glyph table (a text resource) that gives each
// glyph's rectangle in it.
//
// Glyph table text: "numchr", then the glyph count as the first run of digits after it (at most 256
// are read), then one record per glyph in index order. A record starts at a '*' after a line break (CR
// or LF) met since the previous record. Five numbers follow, each the next run of digits; every other
// byte, a minus sign too, only separates them. They are the record's index, which must equal the
// running glyph index, and x1 y1 x2 y2. Glyph k stands for the byte k + 32. Its rectangle starts at
// (x1, y1) with width x2 - x1 + 1 and height y2 - y1.
//
// Texts are bytes (Latin-1), not UTF-8.
#pragma once

#include "platform/gui/cbitmap.h"
#include "platform/gui/cdrawcontext.h"
#include "widgets/ctextresource.h"

#include <cstdint>

class CCharPos : public CTextResource {
public:
    struct Glyph {
        int64_t x;
        int64_t y;
        int64_t width;
        int64_t height;
    };

    // Loads the glyph table resource and parses it.
    explicit CCharPos(const char* name);

    // 0 parsed (possibly incomplete), 1 no text, 2 the text does not begin with "numchr", 3 the count is
    // 0 or missing. A number stops growing past 10^9; widths and heights below 0 count as 0.
    int parse();

    Glyph glyphTable[256];        // entry k for byte k + 32; zero when not read
    int64_t glyphsRead = 0;       // complete records
    int64_t parsePosition = 0;    // byte offset of the parser in the text
    bool incomplete = false;      // the text ended, or an index did not match, before the count
};

// Follows the kit's reference counting of bitmaps (remember / forget); never delete it through a
// CTextResource pointer.
class CBmpFont : public VSTGUI::CBitmap, public CCharPos {
public:
    CBmpFont(const char* bitmapName, const char* glyphTableName);
    ~CBmpFont() override;

    // The text with the six Latin-1 umlauts written as two letters (196 Ae, 214 Oe, 220 Ue, 228 ae,
    // 246 oe, 252 ue). The font owns it; the next call replaces it.
    const char* prepareText(const char* text);
    // Sum of the glyph widths of the first maxCount bytes (all when negative or larger); bytes below 32
    // have width 0.
    int64_t getStringWidth(const char* text, int64_t maxCount = -1) const;
    // Draws the glyph of the byte ((code - 32) mod 256) at the position, its width wide and its height
    // + 1 high.
    void drawChar(unsigned char code, VSTGUI::CDrawContext* context, const VSTGUI::CPoint& position);
    // Lays the text out in the area and draws it (a null context only lays out). Mode 0 starts at the
    // start point, mode 1 centres the line vertically in the area, mode 2 also horizontally; every mode
    // starts 1 unit lower. A line break (CR, LF; two in a row are one) moves down by trunc(1.25 × line
    // height). Before a glyph that would reach the right edge the text wraps one line height down; in
    // single-line mode the layout ends there instead.
    void drawString(const char* text, VSTGUI::CDrawContext* context, const VSTGUI::CPoint& start,
                    const VSTGUI::CRect& area, int mode);
    // The text and an underscore as the cursor; in single-line mode the text scrolls so that the glyphs
    // before the cursor fill at most half the area.
    void drawStringWithCursor(const char* text, VSTGUI::CDrawContext* context, const VSTGUI::CPoint& start,
                              const VSTGUI::CRect& area, int64_t cursor);
    // The underscore at the laid-out position of the index (nothing before any layout).
    void drawCursor(VSTGUI::CDrawContext* context, int64_t index);
    // The character index under a point, from the last layout (0 before any).
    int64_t characterAt(VSTGUI::CCoord x, VSTGUI::CCoord y) const;
    void setSingleLine(bool state) { singleLine = state; }

    bool isSingleLine() const { return singleLine; }
    int64_t getLineHeight() const { return lineHeight; }
    int64_t getLaidOutCount() const { return laidOutCount; }
    int64_t getScrollOffset() const { return scrollOffset; }
    int64_t getTextLength() const { return textLength; }
    // Position of laid-out character i (0 .. laid-out count); (0, 0) before any layout.
    VSTGUI::CPoint getPosition(int64_t i) const;
    const VSTGUI::CRect& getArea() const { return area; }

private:
    int64_t widthOf(unsigned char code) const;

    bool singleLine = false;
    VSTGUI::CPoint* positions = nullptr; // owned
    int64_t textLength = 0;
    int64_t scrollOffset = 0;
    char* laidOutText = nullptr;  // owned
    char* preparedText = nullptr; // owned
    VSTGUI::CRect area;
    int64_t lineHeight = 0;
    int64_t laidOutCount = -1;
};
