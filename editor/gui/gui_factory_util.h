// Shared rules of the control factory's sources: checked bitmaps and the rectangle rules.
#pragma once

#include "platform/gui/cbitmap.h"
#include "platform/gui/cgeometry.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace factory {

// Whole pixels of a bitmap's size.
inline int64_t widthOf(const VSTGUI::CBitmap* b) {
    return b ? static_cast<int64_t>(std::trunc(b->getWidth())) : 0;
}
inline int64_t heightOf(const VSTGUI::CBitmap* b) {
    return b ? static_cast<int64_t>(std::trunc(b->getHeight())) : 0;
}

// One frame's height of a vertical strip; frames of 0 or less count as one.
inline int64_t frameHeight(const VSTGUI::CBitmap* b, int64_t frames) {
    return heightOf(b) / (frames > 0 ? frames : 1);
}

inline VSTGUI::CRect plainRect(int64_t x, int64_t y, int64_t w, int64_t h) {
    return VSTGUI::CRect(static_cast<double>(x), static_cast<double>(y), static_cast<double>(x + w),
                         static_cast<double>(y + h));
}

// The frame rule: one frame of the bitmap at (x, y); plain without a bitmap. False when a frame of
// the bitmap is less than a pixel high.
inline bool frameRect(int64_t x, int64_t y, int64_t w, int64_t h, const VSTGUI::CBitmap* b, int64_t frames,
                      VSTGUI::CRect& r) {
    if (!b) {
        r = plainRect(x, y, w, h);
        return true;
    }
    const int64_t fh = frameHeight(b, frames);
    if (fh < 1) return false;
    r = plainRect(x, y, widthOf(b), fh);
    return true;
}

// Plain, but a size of 0 or less takes the bitmap's.
inline VSTGUI::CRect bitmapOrPlainRect(int64_t x, int64_t y, int64_t w, int64_t h, const VSTGUI::CBitmap* b) {
    if (b && (w <= 0 || h <= 0)) return plainRect(x, y, widthOf(b), heightOf(b));
    return plainRect(x, y, w, h);
}

// Where LEDs 1 to n - 1 of a group lie, as whole-pixel offsets from LED 0: along a row (direction 0)
// or a column (any other direction), p to a line; a new line starts at ((n - lines * p - 1) * step) / 2
// truncated toward zero and one line step further on. Entry 0 is LED 0's own (0, 0).
struct GroupOffset {
    int64_t x;
    int64_t y;
};
inline std::vector<GroupOffset> groupOffsets(int64_t n, int64_t direction, int64_t p, int64_t dx, int64_t dy) {
    std::vector<GroupOffset> out;
    if (n < 1) return out;
    out.push_back({0, 0});
    int64_t k = 1, lines = 0, ox = 0, oy = 0;
    for (int64_t i = 1; i < n; ++i) {
        if (direction == 0) {
            if (k != p) {
                ox += dx;
            } else {
                ++lines;
                ox = ((n - lines * p - 1) * dx) / 2;
                oy += dy;
                k = 1;
            }
        } else {
            if (k != p) {
                oy += dy;
            } else {
                ++lines;
                oy = ((n - lines * p - 1) * dy) / 2;
                ox += dx;
                k = 1;
            }
        }
        ++k;
        out.push_back({ox, oy});
    }
    return out;
}

inline int64_t mid(const VSTGUI::CRect& r) {
    return static_cast<int64_t>(std::trunc((r.left + r.right) / 2));
}

} // namespace factory
