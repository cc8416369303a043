/*
 * Paints small scenes and checks the result by reading single Cairo pixels, the extent of drawn
 * text, string widths and saved drawing state. In the frame-based tests a painting function goes
 * into a view, the view goes into a frame, and one idle pass draws it into the frame's backing
 * surface, from which the pixels are read. Nothing is on that surface until the idle pass has run,
 * so values set inside a painting function are also read only after it. The remaining tests use an
 * offscreen context or plain objects without a frame.
 */
#include "gui_test_support.h"

#include <gtest/gtest.h>

#include <cairo.h>
#include <cmath>
#include <functional>

using namespace VSTGUI;
using guitest::Pixel;
using guitest::pixelAt;
using guitest::toPixel;

namespace {

// A view whose drawing is given as a function.
class PaintView : public CView {
public:
    PaintView(const CRect& r, std::function<void(CDrawContext*, const CRect&)> p)
        : CView(r), paint(std::move(p)) {}
    // Passes the view's own rectangle along, so a painting function can fill the view without
    // knowing where it was placed. Clearing the dirty flag afterwards marks the view as drawn, so
    // the next idle pass has no reason to repaint it.
    void draw(CDrawContext* context) override {
        paint(context, getViewSize());
        setDirty(false);
    }
    std::function<void(CDrawContext*, const CRect&)> paint;
};

constexpr CColor kBack(0, 0, 255, 255);

struct Ink {
    // The limits start inverted so that the first pixel found replaces all four. If none is found,
    // right stays at -1, which callers can test for.
    int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
};

// The extent of the pixels that differ from the background colour.
Ink inkOf(cairo_surface_t* s, const CRect& area) {
    Ink ink;
    // The scan leaves out the right and bottom edges of the area, while the limits it stores are
    // inclusive. Ink in columns 10 to 14 gives left 10 and right 14, so its width is right + 1 -
    // left = 5.
    for (int y = int(area.top); y < int(area.bottom); ++y)
        for (int x = int(area.left); x < int(area.right); ++x)
            if (!(pixelAt(s, x, y) == toPixel(kBack))) {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
    return ink;
}

class DrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        // No parent and no editor are given, so this frame lives only in memory.
        frame = new CFrame(CRect(0, 0, 100, 60), nullptr, nullptr);
        frame->setBackgroundColor(kBack);
    }
    void TearDown() override { frame->forget(); }
    cairo_surface_t* render() {
        // The idle pass has to come before the surface is fetched, because it does the pending
        // drawing. Tests read the surface while the frame is alive and do not release it.
        frame->idle();
        return frame->getBackingSurface();
    }
    CFrame* frame = nullptr;
};

} // namespace

// The probes sit on both sides of each edge. A rectangle from 10 to 30 covers pixels 10 to 29, so
// (29,29) is red and (30,30) is background. The one-pixel outline stays inside its rectangle:
// (59,29) is green, (41,11) and (60,20) are not. The line at y = 50 fills row 50 alone, and the
// ellipse leaves the corner of its rectangle unpainted.
TEST_F(DrawTest, RenderedSceneHasTheExpectedPixels) {
    frame->addView(new PaintView(CRect(0, 0, 100, 60), [](CDrawContext* c, const CRect&) {
        c->setFillColor(kRedCColor);
        c->drawRect(CRect(10, 10, 30, 30), kDrawFilled);
        c->setFrameColor(kGreenCColor);
        c->setLineWidth(1);
        c->drawRect(CRect(40, 10, 60, 30), kDrawStroked);
        c->setFrameColor(kWhiteCColor);
        c->drawLine(CPoint(0, 50), CPoint(100, 50));
        c->setFillColor(kYellowCColor);
        c->drawEllipse(CRect(70, 10, 90, 30), kDrawFilled);
    }));
    // A half-transparent view on top blends with what lies beneath.
    auto* veil = new PaintView(CRect(10, 40, 30, 60), [](CDrawContext* c, const CRect& r) {
        c->setFillColor(kWhiteCColor);
        c->drawRect(r, kDrawFilled);
    });
    // White at half alpha over the blue background gives 0.5 * 255 + 0.5 * 0 = 127.5 for red and
    // green, hence the expected 128, while blue stays at 255.
    veil->setAlphaValue(0.5f);
    frame->addView(veil);
    cairo_surface_t* s = render();
    struct Probe {
        int x, y;
        Pixel expected;
    };
    const Probe probes[] = {
        {5, 5, toPixel(kBack)},
        {10, 10, toPixel(kRedCColor)},
        {29, 29, toPixel(kRedCColor)},
        {30, 30, toPixel(kBack)},
        {40, 10, toPixel(kGreenCColor)},
        {59, 29, toPixel(kGreenCColor)},
        {41, 11, toPixel(kBack)},
        {60, 20, toPixel(kBack)},
        {0, 50, toPixel(kWhiteCColor)},
        {99, 50, toPixel(kWhiteCColor)},
        {50, 49, toPixel(kBack)},
        {50, 51, toPixel(kBack)},
        {80, 20, toPixel(kYellowCColor)},
        {70, 10, toPixel(kBack)},
        {20, 45, Pixel{128, 128, 255, 255}},
    };
    for (const Probe& p : probes) {
        const Pixel got = pixelAt(s, p.x, p.y);
        // Colour channels may be off by one because blending and antialiasing round; alpha must
        // match exactly.
        EXPECT_NEAR(got.r, p.expected.r, 1) << p.x << "," << p.y;
        EXPECT_NEAR(got.g, p.expected.g, 1) << p.x << "," << p.y;
        EXPECT_NEAR(got.b, p.expected.b, 1) << p.x << "," << p.y;
        EXPECT_EQ(got.a, p.expected.a) << p.x << "," << p.y;
    }
}

TEST_F(DrawTest, TransparentViewIsRedrawnOverWhatLiesBehind) {
    int behindDraws = 0;
    frame->addView(new PaintView(CRect(0, 0, 50, 50), [&behindDraws](CDrawContext* c, const CRect& r) {
        ++behindDraws;
        c->setFillColor(kRedCColor);
        c->drawRect(r, kDrawFilled);
    }));
    auto* dot = new PaintView(CRect(10, 10, 20, 20), [](CDrawContext* c, const CRect& r) {
        c->setFillColor(kGreenCColor);
        // Paints only columns 10 to 14 of a view that spans 10 to 19, which leaves a part where
        // the view behind has to show through.
        c->drawRect(CRect(r.left, r.top, r.left + 5, r.bottom), kDrawFilled);
    });
    dot->setTransparency(true);
    frame->addView(dot);
    render();
    EXPECT_EQ(behindDraws, 1);
    // Only the small view is flagged, yet the one behind must be drawn again as well, or the
    // unpainted columns would keep stale pixels.
    dot->setDirty(true);
    cairo_surface_t* s = render();
    EXPECT_EQ(behindDraws, 2);
    EXPECT_EQ(pixelAt(s, 17, 15), toPixel(kRedCColor)); // the uncovered part shows the view behind
    EXPECT_EQ(pixelAt(s, 12, 15), toPixel(kGreenCColor));
}

TEST(DrawTextTest, WidthGrowsWithTextAndSize) {
    COffscreenContext* c = COffscreenContext::create(nullptr, 200, 40);
    c->setFont(kNormalFont);
    const CCoord w1 = c->getStringWidth("W");
    const CCoord w2 = c->getStringWidth("WW");
    EXPECT_GT(w1, 0);
    // Two letters measure exactly twice one letter, so widths add up without being rounded to
    // whole pixels.
    EXPECT_NEAR(w2, 2 * w1, 0.01);
    EXPECT_EQ(c->getStringWidth(""), 0);
    // kNormalFont has size 12, so asking for 24 should double the width. The wider tolerance
    // leaves room for glyph metrics that do not scale exactly.
    c->setFont(kNormalFont, 24);
    EXPECT_NEAR(c->getStringWidth("W"), 2 * w1, 0.5);
    // Measuring through the font alone has to agree with measuring through a context.
    EXPECT_NEAR(kNormalFont->getStringWidth("WW"), w2, 0.01);
    c->forget();
}

TEST_F(DrawTest, TextIsAlignedInItsRectangle) {
    const CRect box(10, 0, 90, 20);
    struct Case {
        CHoriTxtAlign align;
    };
    for (CHoriTxtAlign align : {kLeftText, kCenterText, kRightText}) {
        // Each alignment starts with an empty frame, so ink from the previous case cannot affect
        // the measured extent.
        frame->removeAll();
        CCoord width = 0;
        // The captures are references to locals of this iteration. That works because the drawing
        // happens in render() below, which also fills in width.
        frame->addView(new PaintView(CRect(0, 0, 100, 60), [&](CDrawContext* c, const CRect&) {
            c->setFont(kNormalFont);
            c->setFontColor(kWhiteCColor);
            width = c->getStringWidth("Hello");
            c->drawString("Hello", box, align, false);
        }));
        cairo_surface_t* s = render();
        const Ink ink = inkOf(s, CRect(0, 0, 100, 30));
        ASSERT_GE(ink.right, 0) << "no text drawn";
        if (align == kLeftText) {
            EXPECT_GE(ink.left, 10);
            EXPECT_LE(ink.left, 12);
        } else if (align == kRightText) {
            EXPECT_LE(ink.right, 90);
            EXPECT_GE(ink.right, 86);
        } else {
            // The box runs from 10 to 90, so its centre is 50. Ink in columns 35 to 64 would give
            // (35 + 64 + 1) / 2 = 50; the added 1 turns the inclusive right column into an edge.
            EXPECT_NEAR((ink.left + ink.right + 1) / 2.0, 50, 2.5);
        }
        EXPECT_NEAR(ink.right + 1 - ink.left, width, 3);
        // Vertically centred: the ink lies inside the box with similar room above and below.
        EXPECT_GE(ink.top, 1);
        EXPECT_LE(ink.bottom, 19);
        // The box covers rows 0 to 19, so ink.top is the free space above the text and 19 -
        // ink.bottom the free space below.
        EXPECT_NEAR(ink.top, 19 - ink.bottom, 3);
    }
}

TEST(GraphicsTransformTest, RotateThenTranslateTurnsClockwiseOnScreen) {
    CGraphicsTransform t;
    // The calls apply in the order written: (10,0) turns to (0,10) and then moves to (50,60).
    // Moving first would give (60,50), which turns to (-50,60).
    t.rotate(90).translate(50, 50);
    const CPoint p = t.transform(CPoint(10, 0));
    EXPECT_NEAR(p.x, 50, 1e-9); // pointing right turns to pointing down
    EXPECT_NEAR(p.y, 60, 1e-9);
    CGraphicsTransform id;
    EXPECT_TRUE(id.isIdentity());
    EXPECT_EQ(id.transform(CPoint(3, 4)), CPoint(3, 4));
}

TEST_F(DrawTest, TransformedPathIsFilledWhereTheTransformPutsIt) {
    frame->addView(new PaintView(CRect(0, 0, 100, 60), [](CDrawContext* c, const CRect&) {
        // The bar spans x 0 to 20 and y -2 to 2. Turned and moved, it spans x 48 to 52 and y 10 to
        // 30.
        CGraphicsPath* path = c->createRoundRectGraphicsPath(CRect(0, -2, 20, 2), 2);
        CGraphicsTransform t;
        t.rotate(90).translate(50, 10);
        c->setFillColor(kRedCColor);
        c->setDrawMode(kAntiAliasing | kNonIntegralMode);
        c->drawGraphicsPath(path, CDrawContext::kPathFilled, &t);
        path->forget();
    }));
    cairo_surface_t* s = render();
    EXPECT_EQ(pixelAt(s, 50, 20), toPixel(kRedCColor)); // the bar runs downwards from (50, 10)
    // With the move alone the bar would span x 50 to 70 and y 8 to 12 and cover this pixel, so
    // background here proves the rotation was applied.
    EXPECT_EQ(pixelAt(s, 60, 11), toPixel(kBack));
}

TEST_F(DrawTest, OffscreenCopyUsesItsOwnCoordinates) {
    frame->addView(new PaintView(CRect(0, 0, 100, 60), [](CDrawContext* c, const CRect&) {
        COffscreenContext* off = COffscreenContext::create(nullptr, 20, 20);
        off->setFillColor(kRedCColor);
        off->drawRect(CRect(10, 10, 20, 20), kDrawFilled);
        // The rectangle is the target in the frame and the point is where reading starts in the
        // offscreen image. Reading from (0,0) instead would copy the quarter that was never
        // painted red.
        off->copyFrom(c, CRect(30, 30, 40, 40), CPoint(10, 10));
        off->forget();
    }));
    cairo_surface_t* s = render();
    EXPECT_EQ(pixelAt(s, 30, 30), toPixel(kRedCColor));
    EXPECT_EQ(pixelAt(s, 39, 39), toPixel(kRedCColor));
    EXPECT_EQ(pixelAt(s, 40, 40), toPixel(kBack));
    EXPECT_EQ(pixelAt(s, 29, 29), toPixel(kBack));
}

TEST(DrawContextTest, StateIsSavedAndRestored) {
    COffscreenContext* c = COffscreenContext::create(nullptr, 10, 10);
    c->setFrameColor(kRedCColor);
    c->setLineWidth(3);
    c->saveGlobalState();
    c->setFrameColor(kGreenCColor);
    c->setLineWidth(1);
    c->setFont(kNormalFontBig);
    c->restoreGlobalState();
    EXPECT_EQ(c->getFrameColor(), kRedCColor);
    EXPECT_EQ(c->getLineWidth(), 3);
    // No font was set before the save, so restoring brings back the one the context started with.
    EXPECT_EQ(c->getFont(), kSystemFont);
    c->forget();
}
TEST(CFontTest, StandardFontsAndPersistence) {
    EXPECT_STREQ(kNormalFont->getName(), "Arial");
    EXPECT_EQ(kNormalFont->getSize(), 12);
    EXPECT_EQ(kNormalFontVeryBig->getSize(), 18);
    EXPECT_EQ(kNormalFontBig->getSize(), 14);
    EXPECT_EQ(kNormalFontSmall->getSize(), 11);
    EXPECT_EQ(kNormalFontVerySmall->getSize(), 9);
    // A stray forget on a standard font must not delete the static object.
    kNormalFont->forget();
    // The count is still 1 after the extra forget, and the next call shows that the object can
    // still be used.
    EXPECT_EQ(kNormalFont->getNbReference(), 1);
    EXPECT_FALSE(kNormalFont->getResolvedFamily().empty());
}

TEST(CFontTest, InvalidUtf8BytesAreReadAsLatin1) {
    EXPECT_EQ(toValidUtf8("abc"), "abc");
    EXPECT_EQ(toValidUtf8("\xC3\x84"), "\xC3\x84"); // valid Ä stays
    // The literal is split because B is a hexadecimal digit and would otherwise be read as part of
    // the escape.
    EXPECT_EQ(toValidUtf8("A\xC4"
                          "B"),
              "A\xC3\x84"
              "B"); // Latin-1 Ä becomes UTF-8
    // These are the first two bytes of a three-byte sequence. As the third is absent, each byte is
    // converted by itself: E2 becomes C3 A2 and 82 becomes C2 82.
    EXPECT_EQ(toValidUtf8("\xE2\x82"), "\xC3\xA2\xC2\x82");
    EXPECT_EQ(toValidUtf8(nullptr), "");
}
