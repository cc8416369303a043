#include "offscreen_frame_fixture.h"

#include "widgets/csimpleknob.h"

#include <cmath>
#include <cstdlib>

using namespace VSTGUI;
using widgettest::px;

namespace {

// Colours near each other within a small tolerance per channel (anti-aliased edges).
bool near(const guitest::Pixel& p, const CColor& c, int tol = 25) {
    return std::abs(p.r - c.r) <= tol && std::abs(p.g - c.g) <= tol && std::abs(p.b - c.b) <= tol;
}

const CColor kNeedle(38, 42, 53, 255);

class SimpleKnobTest : public widgettest::OffscreenFrameTest {
protected:
    void SetUp() override {
        OffscreenFrameTest::SetUp();
        frame->setBackgroundColor(kWhiteCColor);
    }
    // The editor's arguments on an 80 × 80 view at (20, 20): inner square (36, 27, 84, 75).
    CSimpleKnob* addKnob(CBitmap* bitmap = nullptr, int64_t frames = 0, CColor disc = CColor(123, 123, 123, 1)) {
        return add(new CSimpleKnob(CRect(20, 20, 100, 100), 16, 7, bitmap, frames, &listener, 1, disc, kNeedle,
                                   3.0, 0.52, 0.225));
    }
    // The pixel at `fraction` of the inner radius from the inner square's centre, toward `angle` degrees
    // (clockwise on screen from pointing right).
    guitest::Pixel along(double angle, double fraction) {
        const double a = angle * 3.14159265358979323846 / 180.0;
        const double x = 60.0 + std::cos(a) * fraction * 24.0;
        const double y = 51.0 + std::sin(a) * fraction * 24.0;
        return shown(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)));
    }
};

TEST_F(SimpleKnobTest, InnerSquareHangsFromTheInsets) {
    CSimpleKnob* k = addKnob();
    EXPECT_EQ(k->innerRect, CRect(36, 27, 84, 75));
    EXPECT_FALSE(k->hovered);
    EXPECT_EQ(k->getBackground(), nullptr);
    EXPECT_EQ(k->getHandleBitmap(), nullptr);
}

TEST_F(SimpleKnobTest, NeedleTurnsThroughTheValueRange) {
    struct Case {
        float value;
        double longEnd; // direction of the long end, degrees clockwise from the right
    };
    const Case cases[] = {{0.f, 135.0}, {0.5f, 270.0}, {1.f, 45.0}};
    CSimpleKnob* k = addKnob();
    for (const Case& c : cases) {
        k->setValue(c.value);
        frame->idle();
        EXPECT_TRUE(near(along(c.longEnd, 0.7), kNeedle)) << c.value;
        EXPECT_TRUE(near(along(c.longEnd + 180.0, 0.25), kNeedle)) << c.value;
        EXPECT_TRUE(near(along(c.longEnd + 180.0, 0.4), kWhiteCColor)) << c.value;
        EXPECT_TRUE(near(along(c.longEnd, 0.85), kWhiteCColor)) << c.value;
        // Nothing of the needle at right angles.
        EXPECT_TRUE(near(along(c.longEnd + 90.0, 0.5), kWhiteCColor)) << c.value;
    }
}

TEST_F(SimpleKnobTest, DisabledKnobShowsTheBarInsteadOfTheNeedle) {
    CSimpleKnob* k = addKnob();
    k->setValue(0.5f);
    k->setMouseEnabled(false);
    k->setDirty(true);
    frame->idle();
    // The bar: 2L = 24.96 wide around x = 60, from the inner square's bottom (75) down 3 pixels.
    for (int x : {50, 60, 70}) EXPECT_TRUE(near(shown(x, 76), kNeedle)) << x;
    EXPECT_TRUE(near(shown(45, 76), kWhiteCColor));
    EXPECT_TRUE(near(shown(60, 80), kWhiteCColor));
    EXPECT_TRUE(near(along(270.0, 0.7), kWhiteCColor)); // no needle
    k->setMouseEnabled(true);
    k->setDirty(true);
    frame->idle();
    EXPECT_TRUE(near(along(270.0, 0.7), kNeedle));
    EXPECT_TRUE(near(shown(60, 76), kWhiteCColor));
}

TEST_F(SimpleKnobTest, DiscCoversTheWholeViewWithoutABitmap) {
    const CColor disc(200, 0, 0, 255);
    addKnob(nullptr, 0, disc);
    frame->idle();
    EXPECT_EQ(shown(25, 60), px(disc));  // left of the inner square, inside the view's circle
    EXPECT_EQ(shown(60, 95), px(disc));  // below the inner square
    EXPECT_EQ(shown(22, 22), px(kWhiteCColor)); // the view's corner lies outside the circle
}

TEST_F(SimpleKnobTest, HoverShowsTheSecondFrameOnlyWhenThereIsOne) {
    res.writeStrip("knob2.png", 80, 80, {kRedCColor, kGreenCColor});
    res.writeStrip("knob1.png", 80, 80, {kBlueCColor});
    CBitmap two("knob2.png");
    CBitmap one("knob1.png");
    addKnob(&two, 2);
    add(new CSimpleKnob(CRect(120, 20, 200, 100), 16, 7, &one, 1, &listener, 2, kBlackCColor, kNeedle, 3.0,
                        0.52, 0.225));
    EXPECT_EQ(pixel(22, 22), px(kRedCColor));
    EXPECT_EQ(shown(122, 22), px(kBlueCColor));
    move(50, 50, 0);
    EXPECT_EQ(pixel(22, 22), px(kGreenCColor));
    move(150, 50, 0);
    EXPECT_EQ(pixel(22, 22), px(kRedCColor));
    EXPECT_EQ(shown(122, 22), px(kBlueCColor));
    // The knobs take no reference on their bitmaps.
    EXPECT_EQ(two.getNbReference(), 1);
    EXPECT_EQ(one.getNbReference(), 1);
}

} // namespace
