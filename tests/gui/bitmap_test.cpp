#include "gui_test_support.h"
#include "threads_label.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cairo.h>
#include <cstdio>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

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

TEST_F(BitmapTest, BitmapsOfOneFileShareItsPixelsUntilTheLastLetsGo) {
    res.writePng("shared.png", 10, 10, [](int, int) { return kRedCColor; });
    const std::size_t bytesBefore = CImageStore::decodedBytes();
    auto* a = new CBitmap("shared.png");
    auto* b = new CBitmap("shared.png");
    ASSERT_TRUE(a->isLoaded());
    ASSERT_TRUE(b->isLoaded());
    EXPECT_EQ(a->getPlatformBitmap()->getSurface(), b->getPlatformBitmap()->getSurface());
    EXPECT_EQ(CImageStore::decodedBytes(), bytesBefore + 10 * 10 * 4);
    a->forget();
    EXPECT_EQ(CImageStore::decodedBytes(), bytesBefore + 10 * 10 * 4);
    EXPECT_EQ(pixelAt(drawAt(b, CPoint(0, 0)), 5, 5), toPixel(kRedCColor));
    b->forget();
    EXPECT_EQ(CImageStore::decodedBytes(), bytesBefore);
    // A file written anew after the last bitmap went is read anew.
    res.writePng("shared.png", 10, 10, [](int, int) { return kGreenCColor; });
    auto* c = new CBitmap("shared.png");
    EXPECT_EQ(pixelAt(drawAt(c, CPoint(0, 0)), 5, 5), toPixel(kGreenCColor));
    c->forget();
}

TEST_F(BitmapTest, EachImageIsDecodedWhenFirstDrawnAtItsScale) {
    res.writePng("lazy.png", 10, 10, [](int, int) { return kRedCColor; });
    res.writePng("lazy_2x.png", 20, 20, [](int, int) { return kBlueCColor; });
    // A second image whose header is whole but whose pixels are cut off, and a first one alike.
    res.writePng("cut.png", 10, 10, [](int, int) { return kRedCColor; });
    res.writePng("cut_2x.png", 20, 20, [](int x, int y) { return CColor(x * 12, y * 12, 7, 255); });
    res.writePng("cutfirst.png", 10, 10, [](int x, int y) { return CColor(x * 25, y * 25, 7, 255); });
    for (const char* name : {"/cut_2x.png", "/cutfirst.png"}) {
        const std::string cut = res.dir() + name;
        ASSERT_EQ(truncate(cut.c_str(), 40), 0);
    }

    const std::size_t bytesBefore = CImageStore::decodedBytes();
    auto* lazy = new CBitmap("lazy.png");
    auto* broken = new CBitmap("cut.png");
    auto* brokenFirst = new CBitmap("cutfirst.png");
    ASSERT_TRUE(lazy->addDoubleResolutionImage());
    ASSERT_TRUE(broken->addDoubleResolutionImage());
    // The headers are all that is read until a bitmap is drawn: the sizes come from them.
    EXPECT_EQ(CImageStore::decodedBytes(), bytesBefore);
    EXPECT_TRUE(brokenFirst->isLoaded());
    EXPECT_EQ(brokenFirst->getWidth(), 10);
    EXPECT_EQ(lazy->getHeight(), 10);
    // At twice the scale only the second image is decoded, at 1x only the first.
    EXPECT_EQ(pixelAt(drawAt(lazy, CPoint(0, 0), 2.0), 3, 3), toPixel(kBlueCColor));
    EXPECT_EQ(CImageStore::decodedBytes(), bytesBefore + 20 * 20 * 4);
    EXPECT_EQ(pixelAt(drawAt(lazy, CPoint(0, 0), 1.0), 3, 3), toPixel(kRedCColor));
    EXPECT_EQ(CImageStore::decodedBytes(), bytesBefore + 20 * 20 * 4 + 10 * 10 * 4);
    // The cut image gives way to the first one, decoded then.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(pixelAt(drawAt(broken, CPoint(0, 0), 2.0), 3, 3), toPixel(kRedCColor));
    EXPECT_EQ(CImageStore::decodedBytes(), bytesBefore + 20 * 20 * 4 + 2 * 10 * 10 * 4);
    // A first image that does not decode draws nothing, at either scale.
    for (const double scale : {1.0, 2.0})
        EXPECT_EQ(pixelAt(drawAt(brokenFirst, CPoint(0, 0), scale), 3, 3), toPixel(kBack)) << scale;
    lazy->forget();
    broken->forget();
    brokenFirst->forget();
    EXPECT_EQ(CImageStore::decodedBytes(), bytesBefore);
}

TEST_F(BitmapTest, AFileWithoutAPngHeaderGivesAnEmptyBitmap) {
    const std::string path = res.dir() + "/text.png";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("not a picture, but long enough to hold a header", f);
    std::fclose(f);
    auto* bmp = new CBitmap("text.png");
    EXPECT_FALSE(bmp->isLoaded());
    bmp->forget();
    EXPECT_EQ(IPlatformBitmap::createFromPath(path.c_str()), nullptr);
    std::remove(path.c_str());
}

// Editors of several instances may open and draw on threads of their own.
TEST_F(BitmapTest, EditorsOnSeveralThreadsShareOneDecodingOfEachFile) {
    res.writePng("a.png", 8, 8, [](int, int) { return kRedCColor; });
    res.writePng("a_2x.png", 16, 16, [](int, int) { return kBlueCColor; });
    res.writePng("b.png", 6, 6, [](int, int) { return kGreenCColor; });
    const std::size_t bytesBefore = CImageStore::decodedBytes();
    auto* holder = new CBitmap("b.png"); // kept throughout: the threads share its pixels
    ASSERT_NE(holder->getPlatformBitmap()->getSurface(), nullptr);
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&wrong] {
            for (int round = 0; round < 50; ++round) {
                auto* a = new CBitmap("a.png");
                a->addDoubleResolutionImage();
                auto* b = new CBitmap("b.png");
                COffscreenContext* ctx = COffscreenContext::create(nullptr, 8, 8, 2.0);
                a->draw(ctx, CRect(0, 0, 8, 8));
                cairo_surface_flush(ctx->getSurface());
                if (!(pixelAt(ctx->getSurface(), 4, 4) == toPixel(kBlueCColor))) ++wrong;
                if (b->getWidth() != 6) ++wrong;
                ctx->forget();
                a->forget();
                b->forget();
            }
        });
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(CImageStore::decodedBytes(), bytesBefore + 6 * 6 * 4);
    holder->forget();
    EXPECT_EQ(CImageStore::decodedBytes(), bytesBefore);
}
THREADS_LABEL(BitmapTest, EditorsOnSeveralThreadsShareOneDecodingOfEachFile);
