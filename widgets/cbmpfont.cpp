/*
 * Draws text from glyph rectangles in one bitmap and remembers where each character went. parse
 * fills the glyph table from a text resource, and prepareText spells out umlauts before a string
 * is measured for layout. drawString then records one position per character plus one for the end.
 * drawCursor, characterAt and getPosition read that record, so they answer for the string drawn
 * last and need a drawing first.
 */
#include "widgets/cbmpfont.h"

#include "widgets/text_copy.h"

#include <cstring>
#include <new>

using VSTGUI::CCoord;
using VSTGUI::CDrawContext;
using VSTGUI::CPoint;
using VSTGUI::CRect;

namespace {
constexpr int64_t kNumberLimit = 1000000000; // a number stops growing once it passes this

bool isDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}
bool isLineBreak(unsigned char c) {
    return c == '\r' || c == '\n';
}

} // namespace

// --- glyph table ----------------------------------------------------------------------------------

CCharPos::CCharPos(const char* name) : CTextResource(name) {
    // Glyphs that parse does not reach keep width 0 and take no room in a line.
    std::memset(glyphTable, 0, sizeof glyphTable);
    parse();
}

// Returns 1 without text, 2 without the leading keyword and 3 when the count is absent or 0. A
// table that ends early or breaks off still returns 0, with `incomplete` set and the glyphs read
// so far kept.
int CCharPos::parse() {
    if (!textData) return 1;
    const unsigned char* t = textData;
    const int64_t n = textSize;
    if (n < 6 || std::memcmp(t, "numchr", 6) != 0) return 2;
    parsePosition = 6;

    // The next run of digits from the parse position; false when the text ends first.
    auto readNumber = [&](int64_t& value) {
        while (parsePosition < n && !isDigit(t[parsePosition])) ++parsePosition;
        if (parsePosition >= n) return false;
        value = 0;
        // Digits past the limit are still consumed, so an overlong number is not split in two, and
        // the value cannot overflow.
        for (; parsePosition < n && isDigit(t[parsePosition]); ++parsePosition)
            if (value <= kNumberLimit) value = value * 10 + (t[parsePosition] - '0');
        return true;
    };
    // Moves past the '*' of the next record start; false when the text ends first.
    auto findRecord = [&]() {
        // A '*' counts only once a line break has been passed, so one in the rest of the current
        // line is skipped.
        bool lineBreak = false;
        for (; parsePosition < n; ++parsePosition) {
            const unsigned char c = t[parsePosition];
            if (isLineBreak(c)) {
                lineBreak = true;
            } else if (c == '*' && lineBreak) {
                ++parsePosition;
                return true;
            }
        }
        return false;
    };

    int64_t count = 0;
    if (!readNumber(count) || count == 0) return 3;
    const int64_t wanted = count < 256 ? count : 256;
    incomplete = false;
    glyphsRead = 0;
    while (glyphsRead < wanted) {
        int64_t index = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        // The reads run left to right in file order. Records must be numbered 0, 1, 2 and so on
        // without a gap; the first that does not fit ends the table.
        if (!findRecord() || !readNumber(index) || index != glyphsRead || !readNumber(x1) ||
            !readNumber(y1) || !readNumber(x2) || !readNumber(y2))
            break;
        Glyph& g = glyphTable[glyphsRead];
        g.x = x1;
        g.y = y1;
        // The right edge is inclusive: x1 = 10 and x2 = 17 give width 8. The height is the plain
        // difference, and drawChar adds the last row.
        g.width = x2 + 1 - x1 > 0 ? x2 + 1 - x1 : 0;
        g.height = y2 - y1 > 0 ? y2 - y1 : 0;
        ++glyphsRead;
    }
    incomplete = glyphsRead < wanted;
    return 0;
}

// --- bitmap font ------------------------------------------------------------------------------------

CBmpFont::CBmpFont(const char* bitmapName, const char* glyphTableName)
    : VSTGUI::CBitmap(bitmapName), CCharPos(glyphTableName) {
    lineHeight = glyphTable[0].height;
}

CBmpFont::~CBmpFont() {
    delete[] positions;
    delete[] laidOutText;
    delete[] preparedText;
}

// The result belongs to the font and lasts until the next call. That call frees it before reading
// its argument, so an earlier result must not be passed back in.
const char* CBmpFont::prepareText(const char* text) {
    delete[] preparedText;
    preparedText = nullptr;
    if (!text) text = "";
    // Each umlaut byte grows to two characters: a three-byte word with one umlaut needs 3 + 1 + 1
    // = 5 bytes with the terminator.
    std::size_t n = 0, umlauts = 0;
    for (; text[n]; ++n) {
        const unsigned char c = static_cast<unsigned char>(text[n]);
        if (c == 196 || c == 214 || c == 220 || c == 228 || c == 246 || c == 252) ++umlauts;
    }
    preparedText = new (std::nothrow) char[n + umlauts + 1];
    if (!preparedText) return "";
    char* out = preparedText;
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const char* pair = nullptr;
        switch (c) {
        case 196: pair = "Ae"; break;
        case 214: pair = "Oe"; break;
        case 220: pair = "Ue"; break;
        case 228: pair = "ae"; break;
        case 246: pair = "oe"; break;
        case 252: pair = "ue"; break;
        default: break;
        }
        if (pair) {
            *out++ = pair[0];
            *out++ = pair[1];
        } else {
            *out++ = static_cast<char>(c);
        }
    }
    *out = 0;
    return preparedText;
}

int64_t CBmpFont::widthOf(unsigned char code) const {
    // The table starts at the space, so 'A' (65) is entry 33; control codes have no width.
    return code < 32 ? 0 : glyphTable[code - 32].width;
}

int64_t CBmpFont::getStringWidth(const char* text, int64_t maxCount) const {
    if (!text) return 0;
    int64_t sum = 0;
    for (int64_t i = 0; text[i] && (maxCount < 0 || i < maxCount); ++i)
        sum += widthOf(static_cast<unsigned char>(text[i]));
    return sum;
}

void CBmpFont::drawChar(unsigned char code, CDrawContext* context, const CPoint& position) {
    if (!context) return;
    // The cast wraps codes below 32 round to the top of the 256 values instead of giving a
    // negative index.
    const Glyph& g = glyphTable[static_cast<unsigned char>(code - 32)];
    const CRect dest(position.x, position.y, position.x + CCoord(g.width), position.y + CCoord(g.height + 1));
    draw(context, dest, CPoint(CCoord(g.x), CCoord(g.y)), 1.f);
}

void CBmpFont::drawString(const char* text, CDrawContext* context, const CPoint& start, const CRect& rect,
                          int mode) {
    const char* prepared = prepareText(text);
    area = rect;
    CPoint pos = start;
    // Modes 1 and 2 centre one line vertically, cut to whole units: height 40 and line height 13
    // give 13. Mode 2 also centres horizontally, further down.
    if (mode == 1 || mode == 2) pos.y += CCoord(int64_t((rect.getHeight() - CCoord(lineHeight)) / 2));
    pos.y += 1;

    const std::size_t len = std::strlen(prepared);
    delete[] positions;
    positions = new (std::nothrow) CPoint[len + 3]();
    delete[] laidOutText;
    laidOutText = copyOfText(prepared, len);
    textLength = int64_t(len);
    if (!positions) {
        // -1 marks that there is no layout; the readers of `positions` test for it.
        laidOutCount = -1;
        return;
    }
    if (mode == 2) pos.x += (rect.getWidth() - CCoord(getStringWidth(prepared))) / 2;
    if (len == 0) {
        positions[0] = pos;
        laidOutCount = 0;
        return;
    }
    const auto* t = reinterpret_cast<const unsigned char*>(prepared);
    // A line break moves down by a quarter more than a wrapped line does: 16 against 13 for line
    // height 13.
    const CCoord breakAdvance = CCoord(int64_t(1.25 * double(lineHeight)));
    std::size_t i = 0;
    while (i < len) {
        positions[i] = pos;
        if (isLineBreak(t[i])) {
            pos.x = rect.left;
            pos.y += breakAdvance;
            if (i + 1 < len && isLineBreak(t[i + 1])) positions[++i] = pos; // CR LF is one break
            if (++i >= len) break;
            positions[i] = pos;
        }
        const unsigned char c = t[i];
        drawChar(c, context, pos);
        pos.x += CCoord(widthOf(c));
        const int64_t next = i + 1 < len ? (widthOf(t[i + 1]) & 0xFF) : 0;
        // Looks ahead by one character: at x = 90 with the next one 10 wide and the right edge at
        // 100, the line ends here. Words are not kept together.
        if (pos.x + CCoord(next) >= rect.right) {
            if (singleLine) {
                // Text that does not fit is dropped. The extra position after the last drawn
                // character gives the cursor a place at the cut.
                positions[i + 1] = pos;
                laidOutCount = int64_t(i + 1);
                return;
            }
            pos.x = rect.left;
            pos.y += CCoord(lineHeight);
        }
        ++i;
    }
    positions[len] = pos;
    laidOutCount = int64_t(len);
}

void CBmpFont::drawStringWithCursor(const char* text, CDrawContext* context, const CPoint& start,
                                    const CRect& rect, int64_t cursor) {
    const char* prepared = prepareText(text);
    const std::size_t len = std::strlen(prepared);
    // drawString calls prepareText again, which frees the buffer `prepared` points to, so work
    // from a copy.
    char* copy = copyOfText(prepared, len);
    if (!copy) return;
    const int64_t n = int64_t(len);
    if (cursor < 0) cursor = 0;
    if (cursor > n) cursor = n;
    if (!singleLine) {
        drawString(copy, context, start, rect, 0);
        drawCursor(context, cursor);
        delete[] copy;
        return;
    }
    const int64_t half = int64_t(rect.getWidth() / 2);
    int64_t first = -1;
    for (int64_t s = 0; s < n && first < 0; ++s) {
        // Finds the first start from which the text up to the cursor fits in half the width, so
        // the cursor stays in the left half with text visible after it. With characters 10 wide, a
        // width of 100 and the cursor at 8, start 3 gives 50 and is taken.
        const int64_t end = cursor >= s ? cursor : n;
        int64_t sum = 0;
        for (int64_t k = s; k < end; ++k) sum += widthOf(static_cast<unsigned char>(copy[k]));
        if (sum <= half) first = s;
    }
    if (first >= 0) {
        drawString(copy + first, context, start, rect, 0);
        if (context && positions && laidOutCount >= 0) {
            // Positions count from the scrolled start: cursor 8 with start 3 uses entry 5.
            int64_t at = cursor - first;
            if (at < 0) at = 0;
            if (at > laidOutCount) at = laidOutCount;
            CPoint p = positions[at];
            p.y += 1;
            drawChar('_', context, p);
        }
        // characterAt adds this to turn a drawn index back into one in the whole prepared text.
        scrollOffset = first;
    }
    delete[] copy;
}

void CBmpFont::drawCursor(CDrawContext* context, int64_t index) {
    if (!positions || laidOutCount < 0) return;
    if (index > textLength) index = textLength;
    // A single line may have been cut, leaving fewer positions than the text has characters.
    if (index > laidOutCount) index = laidOutCount;
    if (index < 0) index = 0;
    drawChar('_', context, positions[index]);
}

int64_t CBmpFont::characterAt(CCoord x, CCoord y) const {
    if (!positions || laidOutCount < 0) return 0;
    for (int64_t k = 0; k <= laidOutCount; ++k) {
        const CPoint& p = positions[k];
        // The first position right of x marks the end of the character that was hit, hence the
        // minus one below. With positions 0, 10, 20 and 30, x = 14 stops at entry 2 and gives
        // character 1. The y test skips lines that end above the point.
        if (p.x > x && p.y + CCoord(lineHeight) >= y) {
            const int64_t r = k + scrollOffset - 1;
            return r < 0 ? 0 : r;
        }
    }
    return laidOutCount + scrollOffset;
}

CPoint CBmpFont::getPosition(int64_t i) const {
    // Entry laidOutCount is valid too: it is the place after the last character. Other indices
    // give a default point.
    if (!positions || laidOutCount < 0 || i < 0 || i > laidOutCount) return CPoint();
    return positions[i];
}
