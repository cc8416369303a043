/*
 * Checks the plain value types and the reference count that GUI code builds on: rectangle
 * geometry, button and modifier masks, and object lifetime. Each test builds its own objects and
 * needs no frame, editor or drawing surface.
 */
#include "platform/gui/cbaseobject.h"
#include "platform/gui/cbuttonstate.h"
#include "platform/gui/cgeometry.h"

#include <gtest/gtest.h>

using namespace VSTGUI;

TEST(CRectTest, PointInsideIsHalfOpen) {
    // Left and top edges belong to the rectangle, right and bottom do not, so of two rectangles
    // sharing an edge only one claims a point on it.
    const CRect r(10, 20, 30, 40);
    struct Case {
        CPoint p;
        bool inside;
    };
    const Case cases[] = {
        {{10, 20}, true},    {{29.9, 39.9}, true}, {{30, 25}, false}, {{15, 40}, false},
        {{9.99, 25}, false}, {{15, 19.99}, false}, {{20, 30}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(r.pointInside(c.p), c.inside) << c.p.x << "," << c.p.y;
}

TEST(CRectTest, InsetOffsetAndNormalize) {
    CRect r(10, 10, 50, 30);
    r.inset(5, 2);
    EXPECT_EQ(r, CRect(15, 12, 45, 28));
    r.inset(-10, -4); // negative values enlarge
    EXPECT_EQ(r, CRect(5, 8, 55, 32));
    r.offset(-5, 2);
    EXPECT_EQ(r, CRect(0, 10, 50, 34));
    EXPECT_DOUBLE_EQ(r.getWidth(), 50);
    EXPECT_DOUBLE_EQ(r.getHeight(), 24);
    CRect flipped(20, 30, 10, 5);
    flipped.normalize();
    EXPECT_EQ(flipped, CRect(10, 5, 20, 30));
}

TEST(CRectTest, BoundAndUnite) {
    CRect a(0, 0, 10, 10);
    a.bound(CRect(5, 5, 20, 20));
    EXPECT_EQ(a, CRect(5, 5, 10, 10));
    CRect apart(0, 0, 10, 10);
    // Without an overlap the result must be empty, not a rectangle with swapped edges that passes
    // for a real area.
    apart.bound(CRect(20, 20, 30, 30));
    EXPECT_TRUE(apart.isEmpty());
    CRect u(0, 0, 10, 10);
    u.unite(CRect(20, 5, 30, 15));
    EXPECT_EQ(u, CRect(0, 0, 30, 15));
    CRect e;
    // An empty rectangle must not contribute its own corner: merging in a point at the origin
    // would give (0, 0, 3, 4).
    e.unite(CRect(1, 2, 3, 4));
    EXPECT_EQ(e, CRect(1, 2, 3, 4));
}

TEST(CButtonStateTest, MasksAndButtonTests) {
    const CButtonState leftShift(kLButton | kShift);
    EXPECT_EQ(leftShift.getButtonState(), kLButton);
    EXPECT_EQ(leftShift.getModifierState(), kShift);
    EXPECT_TRUE(leftShift.isLeftButton());
    // The button bits must match exactly, so a second button fails the test, while the modifier in
    // the next line is ignored.
    EXPECT_FALSE(CButtonState(kLButton | kRButton).isLeftButton());
    EXPECT_TRUE(CButtonState(kRButton | kAlt).isRightButton());
    EXPECT_EQ(CButtonState(kButton4 | kButton5 | kMButton | kDoubleClick).getButtonState(), 0x304);
    EXPECT_EQ(kButtonMask, 0x30E);
    EXPECT_EQ(kModifierMask, 0xF0);
    EXPECT_EQ(int32_t(CButtonState(kLButton | kControl)) & kControl, kControl);
    EXPECT_TRUE(CButtonState(kLButton | kDoubleClick).isDoubleClick());
}

namespace {
// The destructor reports through the pointer, so the flag has to outlive the object; the test can
// then see the deletion without touching freed memory.
struct Probe : CBaseObject {
    bool* deleted;
    explicit Probe(bool* d) : deleted(d) {}
    ~Probe() override { *deleted = true; }
};
} // namespace

TEST(CBaseObjectTest, ReferenceCountDeletesAtZero) {
    bool deleted = false;
    auto* p = new Probe(&deleted);
    // A new object starts with its creator's reference, hence two calls of forget for one of
    // remember.
    EXPECT_EQ(p->getNbReference(), 1);
    p->remember();
    EXPECT_EQ(p->getNbReference(), 2);
    p->forget();
    EXPECT_FALSE(deleted);
    p->forget();
    EXPECT_TRUE(deleted);
}
