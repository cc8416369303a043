// The size the built module's editor takes on X servers of the test's own: screens of several sizes and
// densities, the desktop's Xft.dpi resource, GDK_SCALE and QT_SCALE_FACTOR, and hosts that ask for a
// scale through effVendorSpecific. Each case answers effEditGetRect before and after effEditOpen, and the
// editor's window has the size answered.

#include "x11_test_support.h"
#include "xvfb_server.h"

#include "bundle_art.h"
#include "scoped_env.h"
#include "test_host.h"

#include <cstdio>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

using namespace x11test;

namespace {

struct Screen {
    int width;
    int height;
    int dpi;
    bool operator<(const Screen& o) const {
        return std::tie(width, height, dpi) < std::tie(o.width, o.height, o.dpi);
    }
};

constexpr float kNoRequest = -999.0f; // no request is sent

struct Case {
    Screen screen;
    const char* resources; // the server's resource database, "" for none
    const char* gdkScale;  // null: not set
    const char* qtScaleFactor;
    float request; // kNoRequest: none sent
    int answer;    // effVendorSpecific's answer, when a request is sent
    int factor;    // the editor's factor before and after effEditOpen
};

// The servers of one test, one per screen, started when first needed.
class Servers {
public:
    XvfbServer* of(const Screen& s) {
        auto& server = servers[s];
        if (!server) server = std::make_unique<XvfbServer>(s.width, s.height, s.dpi);
        return server->running() ? server.get() : nullptr;
    }

private:
    std::map<Screen, std::unique_ptr<XvfbServer>> servers;
};

struct Rect {
    int width = 0;
    int height = 0;
};

Rect editRect(TestHost& host) {
    ERect* r = nullptr;
    if (host.dispatch(effEditGetRect, 0, 0, &r) != 1 || !r) return Rect();
    return Rect{r->right - r->left, r->bottom - r->top};
}

bool mappedChildOfSize(Display* d, Window parent, const Rect& size) {
    XSync(d, False);
    for (Window c : childrenOf(d, parent)) {
        XWindowAttributes a{};
        if (XGetWindowAttributes(d, c, &a) && a.map_state == IsViewable && a.width == size.width &&
            a.height == size.height)
            return true;
    }
    return false;
}

std::string describe(const Case& c) {
    std::string resources;
    for (const char* p = c.resources; *p; ++p)
        resources += *p == '\n' ? "\\n" : *p == '\t' ? "\\t" : std::string(1, *p);
    char request[32] = "none";
    if (c.request != kNoRequest)
        std::snprintf(request, sizeof(request), "%g", static_cast<double>(c.request));
    char text[256];
    std::snprintf(text, sizeof(text),
                  "%dx%d at %d dpi | resources \"%s\" | GDK_SCALE %s | QT_SCALE_FACTOR %s | request %s",
                  c.screen.width, c.screen.height, c.screen.dpi, resources.c_str(),
                  c.gdkScale ? c.gdkScale : "unset", c.qtScaleFactor ? c.qtScaleFactor : "unset", request);
    return text;
}

class EditorScaleTable : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("BONGROVE_BUNDLE")) GTEST_SKIP() << "BONGROVE_BUNDLE is not set";
        ASSERT_TRUE(backSize(backWidth, backHeight));
    }

    // One instance per case: the rectangle before and after effEditOpen, and the window's size.
    void run(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(describe(c));
            XvfbServer* server = servers.of(c.screen);
            if (!server) {
                GTEST_SKIP() << "Xvfb cannot be started";
            }
            server->setResources(c.resources);
            ScopedEnv display("DISPLAY", server->name().c_str());
            ScopedEnv gdk("GDK_SCALE", c.gdkScale);
            ScopedEnv qt("QT_SCALE_FACTOR", c.qtScaleFactor);
            TestHost host;
            ASSERT_NE(host.load(), nullptr);
            host.start();
            if (c.request != kNoRequest) {
                EXPECT_EQ(host.dispatch(effVendorSpecific, kVendorScaleIndex, kVendorScaleValue, nullptr,
                                        c.request),
                          c.answer);
            }
            const Rect expected{backWidth * c.factor, backHeight * c.factor};
            const Rect before = editRect(host);
            Display* d = server->connection();
            const Window parent = createTopLevel(d, 0, 0, before.width, before.height);
            ASSERT_EQ(host.dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(parent)), 1);
            for (int i = 0; i < 3; ++i) host.dispatch(effEditIdle);
            const Rect after = editRect(host);
            std::printf("%-110s -> %dx%d before, %dx%d after\n", describe(c).c_str(), before.width,
                        before.height, after.width, after.height);
            EXPECT_EQ(before.width, expected.width);
            EXPECT_EQ(before.height, expected.height);
            EXPECT_EQ(after.width, expected.width);
            EXPECT_EQ(after.height, expected.height);
            EXPECT_TRUE(mappedChildOfSize(d, parent, after));
            host.dispatch(effEditClose);
            XDestroyWindow(d, parent);
            XSync(d, False);
            server->setResources("");
        }
    }

    Servers servers;
    int backWidth = 0;
    int backHeight = 0;
};

const Screen kWideDense{3920, 1400, 240};
const Screen kJustDense{2560, 1600, 201};
const Screen kJustNotDense{2560, 1600, 199};
const Screen kNarrowDense{1920, 1200, 240};
const Screen k4k27{3840, 2160, 163};
const Screen k4kAt96{3840, 2160, 96};
const Screen kPlain{1280, 1024, 96};

} // namespace

// Without a word from the desktop or the host, the screen's density: 2 only on a screen wider than
// 1920 pixels and denser than 200 ppi.
TEST_F(EditorScaleTable, TheScreensDensityWhenNothingElseSays) {
    run({
        {kWideDense, "", nullptr, nullptr, kNoRequest, 0, 2},
        {kJustDense, "", nullptr, nullptr, kNoRequest, 0, 2},
        {kJustNotDense, "", nullptr, nullptr, kNoRequest, 0, 1},
        {kNarrowDense, "", nullptr, nullptr, kNoRequest, 0, 1},
        {k4k27, "", nullptr, nullptr, kNoRequest, 0, 1},
        {kPlain, "", nullptr, nullptr, kNoRequest, 0, 1},
    });
}

// A desktop at 200 % says so through Xft.dpi, GDK_SCALE or QT_SCALE_FACTOR; at 100 % it says 1 over the
// density. GDK_SCALE, this process's own window scale, decides over the other two.
TEST_F(EditorScaleTable, TheDesktopsScale) {
    run({
        {k4kAt96, "Xft.dpi:\t192\n", "2", nullptr, kNoRequest, 0, 2},
        {k4kAt96, "Xft.dpi:\t192\n", nullptr, nullptr, kNoRequest, 0, 2},
        {kPlain, "Xft.antialias:\t1\nXft.dpi:\t144\nXft.hinting:\t1\n", nullptr, nullptr, kNoRequest, 0, 2},
        {kPlain, "Xft.dpi: 143.9\n", nullptr, nullptr, kNoRequest, 0, 1},
        {kPlain, "*dpi:\t192\n", nullptr, nullptr, kNoRequest, 0, 2},
        {k4kAt96, "", "2", nullptr, kNoRequest, 0, 2},
        {kPlain, "", "3", nullptr, kNoRequest, 0, 2},
        {kPlain, "", nullptr, "1.5", kNoRequest, 0, 2},
        {kPlain, "", nullptr, "1.25", kNoRequest, 0, 1},
        {kWideDense, "Xft.dpi:\t96\n", nullptr, nullptr, kNoRequest, 0, 1},
        {kWideDense, "", "1", nullptr, kNoRequest, 0, 1},
        {kWideDense, "", nullptr, "1", kNoRequest, 0, 1},
        {kPlain, "Xft.dpi:\t192\n", "1", "2", kNoRequest, 0, 1},
        {kPlain, "Xft.dpi:\t96\n", nullptr, "2", kNoRequest, 0, 2},
    });
}

// Values that are no plain number in range count as not set: the next source decides.
TEST_F(EditorScaleTable, ValuesThatAreNoNumbersInRangeCountAsNotSet) {
    run({
        {kPlain, "Xft.dpi:\t192x\n", nullptr, nullptr, kNoRequest, 0, 1},
        {kPlain, "Xft.dpi:\t1.44e2\n", nullptr, nullptr, kNoRequest, 0, 1},
        {kPlain, "Xft.dpi:\t000000000000192\n", nullptr, nullptr, kNoRequest, 0, 1}, // too long
        {kPlain, "Xft.dpi:\t9600\n", nullptr, nullptr, kNoRequest, 0, 1},
        {kWideDense, "Xft.dpi:\t0\n", nullptr, nullptr, kNoRequest, 0, 2},
        {kWideDense, "Xft.dpi:\t-96\n", nullptr, nullptr, kNoRequest, 0, 2},
        {kWideDense, "Xft.dpi:\n", "", "", kNoRequest, 0, 2},
        {kPlain, "Xft.dpi:\t192\n", "2.0", nullptr, kNoRequest, 0, 2}, // GDK_SCALE is whole: Xft.dpi decides
        {kWideDense, "", "0", nullptr, kNoRequest, 0, 2},
        {kWideDense, "", " 1", nullptr, kNoRequest, 0, 2},
        {kPlain, "", "-2", nullptr, kNoRequest, 0, 1},
        {kPlain, "", "99999999999999999999", nullptr, kNoRequest, 0, 1},
        {kPlain, "", "17", nullptr, kNoRequest, 0, 1},
        {kPlain, "", nullptr, "1,5", kNoRequest, 0, 1},
        {kWideDense, "", nullptr, "nan", kNoRequest, 0, 2},
        {kPlain, "", nullptr, "inf", kNoRequest, 0, 1},
        {kPlain, "", nullptr, "2.", kNoRequest, 0, 1},
        {kWideDense, "", nullptr, ".", kNoRequest, 0, 2},
    });
}

// A host's request is taken (answer 1) and decides over the desktop: 2 from 1.5 on; what is no factor is
// not taken (answer 0) and changes nothing.
TEST_F(EditorScaleTable, AHostsRequest) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    run({
        {kPlain, "", nullptr, nullptr, 2.0f, 1, 2},
        {kPlain, "", nullptr, nullptr, 1.5f, 1, 2},
        {kWideDense, "", nullptr, nullptr, 1.49f, 1, 1},
        {kWideDense, "", nullptr, nullptr, 1.0f, 1, 1},
        {k4kAt96, "Xft.dpi:\t192\n", "2", nullptr, 1.0f, 1, 1},
        {kPlain, "", nullptr, nullptr, 3.0f, 1, 2},
        {kPlain, "", nullptr, nullptr, 0.0f, 0, 1},
        {kPlain, "", nullptr, nullptr, -2.0f, 0, 1},
        {kPlain, "", nullptr, nullptr, nan, 0, 1},
        {kPlain, "", nullptr, nullptr, inf, 0, 1},
        {kPlain, "", nullptr, nullptr, 17.0f, 0, 1},
        {kWideDense, "", nullptr, nullptr, nan, 0, 2},
    });
}

// The factor is settled again at each opening while the editor is closed: a request made after the host
// asked for the rectangle, or a desktop that changed since the last close, counts at the next opening;
// an open editor keeps its size.
TEST_F(EditorScaleTable, SettledAgainAtEachOpeningWhileClosed) {
    XvfbServer* server = servers.of(kPlain);
    if (!server) GTEST_SKIP() << "Xvfb cannot be started";
    ScopedEnv display("DISPLAY", server->name().c_str());
    ScopedEnv gdk("GDK_SCALE", nullptr);
    ScopedEnv qt("QT_SCALE_FACTOR", nullptr);
    TestHost host;
    ASSERT_NE(host.load(), nullptr);
    host.start();
    Display* d = server->connection();
    const Window parent = createTopLevel(d, 0, 0, 2 * backWidth, 2 * backHeight);
    const auto open = [&] {
        EXPECT_EQ(host.dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(parent)), 1);
        host.dispatch(effEditIdle);
    };
    const auto request = [&](float factor) {
        return host.dispatch(effVendorSpecific, kVendorScaleIndex, kVendorScaleValue, nullptr, factor);
    };

    EXPECT_EQ(editRect(host).width, backWidth);
    EXPECT_EQ(request(2.0f), 1); // after the host asked for the rectangle
    EXPECT_EQ(editRect(host).width, 2 * backWidth);
    open();
    EXPECT_EQ(editRect(host).width, 2 * backWidth);
    EXPECT_TRUE(mappedChildOfSize(d, parent, Rect{2 * backWidth, 2 * backHeight}));

    // While open: taken, but the editor keeps its size until it opens again.
    EXPECT_EQ(request(1.0f), 1);
    EXPECT_EQ(editRect(host).width, 2 * backWidth);
    host.dispatch(effEditClose);
    EXPECT_EQ(editRect(host).width, backWidth);
    open();
    EXPECT_EQ(editRect(host).width, backWidth);
    host.dispatch(effEditClose);

    // The host's request stands; a flag-free desktop's word counts below it. Without the request (a new
    // instance), the desktop that changed since the last close counts at the next opening.
    TestHost second;
    ASSERT_NE(second.load(), nullptr);
    second.start();
    EXPECT_EQ(editRect(second).width, backWidth);
    {
        ScopedEnv big("GDK_SCALE", "2");
        ASSERT_EQ(second.dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(parent)), 1);
        EXPECT_EQ(editRect(second).width, 2 * backWidth);
    }
    // GDK_SCALE is gone, yet the open editor keeps its size.
    EXPECT_EQ(editRect(second).width, 2 * backWidth);
    second.dispatch(effEditClose);
    EXPECT_EQ(editRect(second).width, backWidth);
    XDestroyWindow(d, parent);
    XSync(d, False);
}
