/*
 * Intersects and unites rectangles in place, each call returning the changed rectangle so that
 * calls can be chained.
 */
#include "platform/gui/cgeometry.h"

#include <algorithm>

namespace VSTGUI {

CRect& CRect::bound(const CRect& r) {
    left = std::max(left, r.left);
    top = std::max(top, r.top);
    right = std::min(right, r.right);
    bottom = std::min(bottom, r.bottom);
    // Limiting 0..10 to 20..30 gives left 20 and right 10; raising right to 20 makes the width 0,
    // not -10.
    if (right < left) right = left;
    if (bottom < top) bottom = top;
    return *this;
}

CRect& CRect::unite(const CRect& r) {
    if (r.isEmpty()) return *this;
    if (isEmpty()) {
        *this = r;
        return *this;
    }
    left = std::min(left, r.left);
    top = std::min(top, r.top);
    right = std::max(right, r.right);
    bottom = std::max(bottom, r.bottom);
    return *this;
}

} // namespace VSTGUI
