// Coordinates, points and rectangles of the GUI kit.
// Rectangles are half-open for point tests: left and top belong to them, right and bottom do not.
#pragma once

#include <cstdint>

namespace VSTGUI {

using CCoord = double;

// Pi, for the kit's arcs and angles and for those who draw with it; twice pi also as the float
// nearest to it, for angles in single precision.
constexpr double kPi = 3.14159265358979323846;
constexpr float kTwoPiFloat = static_cast<float>(2.0 * kPi);
static_assert(kTwoPiFloat == 6.2831855f, "the float nearest to twice pi");
using int32 = int32_t;
using uint32 = uint32_t;

struct CPoint {
    CCoord x = 0.0;
    CCoord y = 0.0;

    constexpr CPoint() = default;
    constexpr CPoint(CCoord x_, CCoord y_) : x(x_), y(y_) {}

    CPoint& offset(CCoord dx, CCoord dy) {
        x += dx;
        y += dy;
        return *this;
    }
    CPoint& offset(const CPoint& p) { return offset(p.x, p.y); }
    constexpr bool operator==(const CPoint& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const CPoint& o) const { return !(*this == o); }
    constexpr CPoint operator+(const CPoint& o) const { return CPoint(x + o.x, y + o.y); }
    constexpr CPoint operator-(const CPoint& o) const { return CPoint(x - o.x, y - o.y); }
};

struct CRect {
    CCoord left = 0.0;
    CCoord top = 0.0;
    CCoord right = 0.0;
    CCoord bottom = 0.0;

    constexpr CRect() = default;
    constexpr CRect(CCoord l, CCoord t, CCoord r, CCoord b) : left(l), top(t), right(r), bottom(b) {}
    // A rectangle from its corner and its size.
    constexpr CRect(const CPoint& origin, const CPoint& extent)
        : left(origin.x), top(origin.y), right(origin.x + extent.x), bottom(origin.y + extent.y) {}

    constexpr CCoord getWidth() const { return right - left; }
    constexpr CCoord getHeight() const { return bottom - top; }
    constexpr CPoint getTopLeft() const { return CPoint(left, top); }
    constexpr CPoint getBottomRight() const { return CPoint(right, bottom); }
    constexpr CPoint getCenter() const { return CPoint((left + right) * 0.5, (top + bottom) * 0.5); }
    constexpr bool isEmpty() const { return !(right > left && bottom > top); }

    CRect& setWidth(CCoord w) {
        right = left + w;
        return *this;
    }
    CRect& setHeight(CCoord h) {
        bottom = top + h;
        return *this;
    }
    CRect& offset(CCoord dx, CCoord dy) {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
        return *this;
    }
    CRect& offset(const CPoint& p) { return offset(p.x, p.y); }
    CRect& moveTo(CCoord x, CCoord y) { return offset(x - left, y - top); }
    // Shrinks by dx on the left and right and by dy at the top and bottom; negative values enlarge.
    CRect& inset(CCoord dx, CCoord dy) {
        left += dx;
        right -= dx;
        top += dy;
        bottom -= dy;
        return *this;
    }
    CRect& extend(CCoord dx, CCoord dy) { return inset(-dx, -dy); }
    CRect& normalize() {
        if (left > right) {
            CCoord t = left;
            left = right;
            right = t;
        }
        if (top > bottom) {
            CCoord t = top;
            top = bottom;
            bottom = t;
        }
        return *this;
    }
    // Half-open test: left <= x < right and top <= y < bottom.
    constexpr bool pointInside(const CPoint& p) const {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    constexpr bool rectOverlap(const CRect& r) const {
        return right > r.left && left < r.right && bottom > r.top && top < r.bottom;
    }
    // Limits this rectangle to r; the result is empty (not negative) when they do not meet.
    CRect& bound(const CRect& r);
    // Grows this rectangle to hold r; an empty r changes nothing, an empty this becomes r.
    CRect& unite(const CRect& r);

    constexpr bool operator==(const CRect& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    constexpr bool operator!=(const CRect& o) const { return !(*this == o); }
};

} // namespace VSTGUI
