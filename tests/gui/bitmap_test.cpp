#include "gui_test_support.h"

#include <gtest/gtest.h>

#include <cairo.h>

using namespace VSTGUI;
using guitest::pixelAt;
using guitest::toPixel;

namespace {

constexpr CColor kBack(0, 0, 0, 255);

class BitmapTest : public ::testing::Test {
protected:
    // Draws the bitmap into (0, 0, 10, 10) of a black 20 × 20 offscreen image from srcOffset.
    cairo_surface_t* drawAt(CBitmap* bmp, CPoint srcOffset, double scale = 1.0) {
        if (ctx) ctx->forget();
        ctx = COffscreenContext::create(nullptr, 20, 20, scale);
        ctx->setFillColor(kBack);
        ctx->drawRect(CRect(0, 0, 20, 20), kDrawFilled);
        bmp->draw(ctx, CRect(0, 0, 10, 10), srcOffset);
        cairo_surface_flush(ctx->getSurface());
        return ctx->getSurface();
    }
    void TearDown() override {
        if (ctx) ctx->forget();
    }
    guitest::TempResources res;
    COffscreenContext* ctx = nullptr;
};

} // namespace

TEST_F(BitmapTest, LoadsThroughTheResourceHook) {
    res.writeStrip("strip.png", 10, 10, {kRedCColor, kGreenCColor, kBlueCColor});
    auto* bmp = new CBitmap("strip.png");
    EXPECT_TRUE(bmp->isLoaded());
    EXPECT_EQ(bmp->getWidth(), 10);
    EXPECT_EQ(bmp->getHeight(), 30);
    bmp->forget();
    EXPECT_EQ(CBitmap::doubleResolutionName("knob.png"), "knob_2x.png");
}

TEST_F(BitmapTest, SourceIsClippedToTheImage) {
    res.writeStrip("strip.png", 10, 10, {kRedCColor, kGreenCColor, kBlueCColor});
    auto* bmp = new CBitmap("strip.png");
    struct Case {
        CPoint offset;
        int y;
        CColor expected;
    };
    const Case cases[] = {
        {{0, 10}, 0, kGreenCColor},
        {{0, 10}, 9, kGreenCColor},
        // Half past the end of the strip: the image's last rows, then nothing.
        {{0, 25}, 0, kBlueCColor},
        {{0, 25}, 4, kBlueCColor},
        {{0, 25}, 5, kBack},
        {{0, 25}, 9, kBack},
        // Wholly past the strip: nothing at all.
        {{0, 40}, 0, kBack},
        {{0, 40}, 9, kBack},
        // Before the image: nothing, then its first rows.
        {{0, -5}, 0, kBack},
        {{0, -5}, 5, kRedCColor},
    };
    for (const Case& c : cases) {
        cairo_surface_t* s = drawAt(bmp, c.offset);
        EXPECT_EQ(pixelAt(s, 5, c.y), toPixel(c.expected)) << "offset " << c.offset.y << " row " << c.y;
        EXPECT_EQ(pixelAt(s, 5, 10 + c.y), toPixel(kBack)) << "nothing below the destination";
    }
    bmp->forget();
}

TEST_F(BitmapTest, MissingImageIsAnEmptyBitmap) {
    auto* bmp = new CBitmap("missing.png");
    EXPECT_FALSE(bmp->isLoaded());
    EXPECT_EQ(bmp->getWidth(), 0);
    EXPECT_EQ(bmp->getHeight(), 0);
    cairo_surface_t* s = drawAt(bmp, CPoint(0, 0));
    EXPECT_EQ(pixelAt(s, 0, 0), toPixel(kBack));
    EXPECT_FALSE(bmp->addDoubleResolutionImage());
    bmp->forget();
}

TEST_F(BitmapTest, DoubleResolutionRenderUsesTheSecondImage) {
    // The 1x image is red; the 2x image has alternating green and blue device columns, which no
    // scaling of the 1x image could give.
    res.writePng("pic.png", 10, 10, [](int, int) { return kRedCColor; });
    res.writePng("pic_2x.png", 20, 20, [](int x, int) { return x % 2 ? kBlueCColor : kGreenCColor; });
    auto* bmp = new CBitmap("pic.png");
    ASSERT_TRUE(bmp->addDoubleResolutionImage());
    EXPECT_EQ(bmp->getWidth(), 10); // sizes stay in 1x units
    EXPECT_EQ(bmp->getHeight(), 10);

    cairo_surface_t* s1 = drawAt(bmp, CPoint(0, 0), 1.0);
    EXPECT_EQ(cairo_image_surface_get_width(s1), 20);
    EXPECT_EQ(pixelAt(s1, 3, 3), toPixel(kRedCColor));

    cairo_surface_t* s2 = drawAt(bmp, CPoint(0, 0), 2.0);
    EXPECT_EQ(cairo_image_surface_get_width(s2), 40); // twice the pixels
    EXPECT_EQ(pixelAt(s2, 0, 0), toPixel(kGreenCColor));
    EXPECT_EQ(pixelAt(s2, 1, 0), toPixel(kBlueCColor));
    EXPECT_EQ(pixelAt(s2, 19, 19), toPixel(kBlueCColor));
    EXPECT_EQ(pixelAt(s2, 20, 0), toPixel(kBack)); // the 10-unit destination ends at pixel 20

    // A source offset is in 1x units also on the 2x image.
    cairo_surface_t* s3 = drawAt(bmp, CPoint(5, 0), 2.0);
    EXPECT_EQ(pixelAt(s3, 0, 0), toPixel(kGreenCColor)); // 2x column 10
    EXPECT_EQ(pixelAt(s3, 9, 0), toPixel(kBlueCColor));  // 2x column 19
    EXPECT_EQ(pixelAt(s3, 10, 0), toPixel(kBack));       // past the image
    bmp->forget();
}

TEST_F(BitmapTest, FrameAtScaleTwoRendersTwiceThePixels) {
    res.writePng("back.png", 10, 10, [](int, int) { return kRedCColor; });
    res.writePng("back_2x.png", 20, 20,
                 [](int x, int y) { return (x + y) % 2 ? kBlueCColor : kGreenCColor; });
    auto* bmp = new CBitmap("back.png");
    bmp->addDoubleResolutionImage();
    auto* frame = new CFrame(CRect(0, 0, 10, 10), nullptr, nullptr);
    frame->setBackground(bmp);
    bmp->forget();
    frame->setScaleFactor(2.0);
    frame->idle();
    cairo_surface_t* s = frame->getBackingSurface();
    EXPECT_EQ(cairo_image_surface_get_width(s), 20);
    EXPECT_EQ(cairo_image_surface_get_height(s), 20);
    EXPECT_EQ(pixelAt(s, 0, 0), toPixel(kGreenCColor));
    EXPECT_EQ(pixelAt(s, 1, 0), toPixel(kBlueCColor));
    EXPECT_EQ(pixelAt(s, 1, 1), toPixel(kGreenCColor));
    frame->forget();
}

TEST_F(BitmapTest, ViewsHoldAReferenceOnTheirBackground) {
    res.writePng("bg.png", 4, 4, [](int, int) { return kRedCColor; });
    auto* a = new CBitmap("bg.png");
    auto* b = new CBitmap("bg.png");
    auto* view = new CView(CRect(0, 0, 4, 4));
    view->setBackground(a);
    EXPECT_EQ(a->getNbReference(), 2);
    view->setBackground(b); // remembers the new one, forgets the old one
    EXPECT_EQ(a->getNbReference(), 1);
    EXPECT_EQ(b->getNbReference(), 2);
    view->forget();
    EXPECT_EQ(b->getNbReference(), 1);
    a->forget();
    b->forget();
}
