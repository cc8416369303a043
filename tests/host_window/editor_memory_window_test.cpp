// What open editors of the built module cost, as a host sees it: four instances with their editors open
// in windows of their own on a screen that holds them all, at 1x and at 2x (asked for by the host). The
// pictures are one set however many editors are open, every editor shows the same pixels, and closing
// all editors gives the memory back.

#include "x11_test_support.h"
#include "xvfb_server.h"

#include "bundle_art.h"
#include "heap_in_use.h"
#include "scoped_env.h"
#include "test_host.h"

#include <X11/Xutil.h>

#include <cstdio>
#include <memory>
#include <vector>

using namespace x11test;

namespace {

constexpr int kEditors = 4;

// The pixels of a window as the server shows them.
std::vector<unsigned long> windowPixels(Display* d, Window w, int width, int height) {
    std::vector<unsigned long> pixels;
    XImage* image = XGetImage(d, w, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
                              AllPlanes, ZPixmap);
    if (!image) return pixels;
    pixels.reserve(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels.push_back(XGetPixel(image, x, y) & 0xffffff);
    XDestroyImage(image);
    return pixels;
}

// 2x art has detail within each 2 x 2 block of device pixels, which 1x art drawn twice as large has not.
int blocksWithDetail(const std::vector<unsigned long>& p, int width, int height) {
    int n = 0;
    for (int y = 0; y + 1 < height; y += 2)
        for (int x = 0; x + 1 < width; x += 2) {
            const unsigned long a = p[y * width + x];
            n += p[y * width + x + 1] != a || p[(y + 1) * width + x] != a || p[(y + 1) * width + x + 1] != a;
        }
    return n;
}

} // namespace

TEST(EditorMemoryWindow, FourOpenEditorsHoldOnePictureSetAndClosingThemFreesIt) {
    if (!std::getenv("BONGROVE_BUNDLE")) GTEST_SKIP() << "BONGROVE_BUNDLE is not set";
    int backWidth = 0, backHeight = 0;
    ASSERT_TRUE(backSize(backWidth, backHeight));
    XvfbServer server(2 * (2 * backWidth + 10), 2 * (2 * backHeight + 10), 96);
    if (!server.running()) GTEST_SKIP() << "Xvfb cannot be started";
    ScopedEnv display("DISPLAY", server.name().c_str());
    ScopedEnv gdk("GDK_SCALE", nullptr);
    ScopedEnv qt("QT_SCALE_FACTOR", nullptr);
    Display* d = server.connection();
    const std::size_t firstSet = pictureSetBytes(false);
    const std::size_t secondSet = pictureSetBytes(true);
    ASSERT_GT(firstSet, 0u);
    ASSERT_GT(secondSet, firstSet);

    for (const int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        const int w = backWidth * scale, h = backHeight * scale;
        std::vector<std::unique_ptr<TestHost>> hosts;
        for (int i = 0; i < kEditors; ++i) {
            hosts.push_back(std::make_unique<TestHost>());
            ASSERT_NE(hosts.back()->load(), nullptr);
            hosts.back()->start();
            EXPECT_EQ(hosts.back()->dispatch(effVendorSpecific, kVendorScaleIndex, kVendorScaleValue, nullptr,
                                             static_cast<float>(scale)),
                      1);
        }
        std::vector<Window> parents;
        std::vector<std::size_t> heap{heapInUse()}; // with no editor open, then with each one more
        for (int i = 0; i < kEditors; ++i) {
            ERect* r = nullptr;
            ASSERT_EQ(hosts[i]->dispatch(effEditGetRect, 0, 0, &r), 1);
            ASSERT_EQ(r->right, w);
            parents.push_back(createTopLevel(d, (i % 2) * (w + 10), (i / 2) * (h + 10), w, h));
            ASSERT_EQ(hosts[i]->dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(parents.back())), 1);
            for (int round = 0; round < 3; ++round) hosts[i]->dispatch(effEditIdle);
            XSync(d, False);
            heap.push_back(heapInUse());
        }
        const double mb = 1024.0 * 1024.0;
        std::printf(
            "scale %d: pictures %.1f MB (first images) + %.1f MB (second); heap in use with 1, 2, 4 editors "
            "open: %.1f, %.1f, %.1f MB above none\n",
            scale, firstSet / mb, secondSet / mb, (heap[1] - heap[0]) / mb, (heap[2] - heap[0]) / mb,
            (heap[4] - heap[0]) / mb);
        // The first editor decoded the pictures it draws: at 1x first images, at 2x the second ones
        // and not the first images of the pictures that have one. Each further editor costs less than
        // even the smaller set would.
        if (scale == 1) {
            EXPECT_GE(heap[1] - heap[0], firstSet / 2);
        } else {
            EXPECT_GE(heap[1] - heap[0], secondSet);
            EXPECT_LT(heap[1] - heap[0], firstSet + secondSet);
        }
        for (int i = 2; i <= kEditors; ++i) EXPECT_LT(heap[i] - heap[i - 1], firstSet) << "editor " << i;

        {
            // Every editor shows the same pixels, the second images' at 2x.
            const std::vector<unsigned long> first = windowPixels(d, parents[0], w, h);
            ASSERT_EQ(first.size(), static_cast<std::size_t>(w) * h);
            for (int i = 1; i < kEditors; ++i)
                EXPECT_TRUE(windowPixels(d, parents[i], w, h) == first) << "editor " << i;
            if (scale == 2) {
                EXPECT_GT(blocksWithDetail(first, w, h), w * h / 4 / 10);
            }
        }

        for (auto& host : hosts) host->dispatch(effEditClose);
        const std::size_t closed = heapInUse();
        std::printf("scale %d: heap in use after closing all: %.2f MB above none\n", scale,
                    (static_cast<double>(closed) - static_cast<double>(heap[0])) / mb);
        EXPECT_LT(closed, heap[0] + firstSet / 4);
        for (Window p : parents) XDestroyWindow(d, p);
        XSync(d, False);
    }
}
