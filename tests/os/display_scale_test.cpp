/*
 * Checks how a display's pixel width, physical width and surroundings become an editor scale
 * factor, in most tests 1 or 2. The first tests take the steps singly: the rule on plain numbers,
 * the query of an X display, the flag files and the number parser. The last one runs them together
 * through editorScaleFactor on two virtual X servers, so a failure there alone points to the order
 * of the sources. Tests that need a display skip when none can be had.
 */
#include "platform/os/display_scale.h"

#include "scoped_env.h"
#include "temp_dir.h"
#include "xvfb_server.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Density is pixels * 25.4 / millimetres, and a factor of 2 needs both more than 1920 pixels and a
// density above the limit near 200 ppi.
TEST(DisplayScale, TwoOnlyForWideDenseDisplays) {
    struct Case {
        int pixels;
        int millimetres;
        float factor;
    };
    // A width of 254 mm is ten inches, so 2001 pixels give 200.1 ppi and 1999 give 199.9. The 1921
    // and 1920 rows at 200 mm are both about 244 ppi, so only the pixel limit separates them.
    const Case cases[] = {
        {3840, 344, 2.0f}, // 15.6" 4K panel, about 283 ppi
        {2880, 286, 2.0f}, // 13" high-density laptop, about 256 ppi
        {2001, 254, 2.0f}, // just above 200 ppi and just wider than 1920
        {1999, 254, 1.0f}, // just below 200 ppi
        {1921, 200, 2.0f}, // narrowest width that counts
        {1920, 200, 1.0f}, // dense but not wider than 1920 pixels
        {1920, 100, 1.0f}, // very dense, still too narrow
        {3840, 600, 1.0f}, // 27" 4K, about 163 ppi
        {2560, 597, 1.0f}, // 27" QHD, about 109 ppi
        {3840, 0, 1.0f},   // size unknown
        {3840, -1, 1.0f},  // size nonsense
        {0, 0, 1.0f},      {0, 300, 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scaleFactorForDisplay(c.pixels, c.millimetres), c.factor)
            << c.pixels << " px, " << c.millimetres << " mm";
}

TEST(DisplayScale, NoDisplayGivesOne) {
    // The block runs in a child process, so removing DISPLAY there does not affect later tests.
    // The child reports through its exit status, and the -7 values show that a failed query leaves
    // both outputs alone.
    EXPECT_EXIT(
        {
            unsetenv("DISPLAY");
            int pixels = -7;
            int millimetres = -7;
            const bool opened = queryDisplayWidth(nullptr, pixels, millimetres);
            const bool ok = !opened && pixels == -7 && millimetres == -7 && displayScaleFactor() == 1.0f &&
                            displayScaleFactor(":31999") == 1.0f;
            std::_Exit(ok ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(DisplayScale, ARealDisplayGivesItsWidth) {
    int pixels = 0;
    int millimetres = 0;
    if (std::getenv("DISPLAY") == nullptr || !queryDisplayWidth(nullptr, pixels, millimetres))
        GTEST_SKIP() << "no X display";
    EXPECT_GT(pixels, 0);
    // Zero is allowed because a display may not know its size; the factor is then 1.
    EXPECT_GE(millimetres, 0);
    // The display differs between machines, so the expected factor is computed from the queried
    // width.
    EXPECT_EQ(displayScaleFactor(), scaleFactorForDisplay(pixels, millimetres));
}

TEST(DisplayScale, FlagFilesOverrideTheDisplay) {
    TempDir dir;
    ASSERT_TRUE(dir.valid());
    const std::string big = dir.path() + "/big.txt";
    const std::string small = dir.path() + "/small.txt";
    struct Case {
        bool bigPresent;
        bool smallPresent;
        float factor;
    };
    // A result of 0 means that neither file decides. With both present, big wins.
    const Case cases[] = {{true, true, 2.0f}, {true, false, 2.0f}, {false, true, 1.0f}, {false, false, 0.0f}};
    for (const Case& c : cases) {
        // All cases share one directory, so files of the previous case must go first. The new
        // files are empty: their presence alone counts.
        std::remove(big.c_str());
        std::remove(small.c_str());
        if (c.bigPresent) dir.writeFile("big.txt", "");
        if (c.smallPresent) dir.writeFile("small.txt", "");
        EXPECT_EQ(scaleFactorOverride(big.c_str(), small.c_str()), c.factor)
            << c.bigPresent << c.smallPresent;
    }
}

// Numbers as the desktop's values may hold them, read without the locale and without strtod's
// generosity.
TEST(DisplayScale, ReadsOnlyPlainNumbers) {
    struct Case {
        const char* text;
        bool wholeOnly;
        bool ok;
        double value;
    };
    const Case cases[] = {
        {"192", false, true, 192.0},
        {"143.9", false, true, 143.9},
        {"1.5", false, true, 1.5},
        {"0", false, true, 0.0},
        {"2", true, true, 2.0},
        {"2.0", true, false, 0},
        {"000000000192", false, true, 192.0}, // twelve characters
        {"0000000000192", false, false, 0},   // thirteen
        {"", false, false, 0},
        {nullptr, false, false, 0},
        {".5", false, false, 0},
        {"2.", false, false, 0},
        {"1,5", false, false, 0},
        {"1.2.3", false, false, 0},
        {"-2", false, false, 0},
        {"+2", false, false, 0},
        {" 2", false, false, 0},
        {"2 ", false, false, 0},
        {"2\n", false, false, 0},
        {"1e3", false, false, 0},
        {"0x10", false, false, 0},
        {"inf", false, false, 0},
        {"nan", false, false, 0},
        {"２", false, false, 0},
    };
    for (const Case& c : cases) {
        // No accepted text can yield -1, since signs are refused, so the value reveals any write
        // on failure.
        double value = -1.0;
        EXPECT_EQ(parseScaleNumber(c.text, c.wholeOnly, value), c.ok) << (c.text ? c.text : "null");
        if (c.ok)
            EXPECT_DOUBLE_EQ(value, c.value) << c.text;
        else
            EXPECT_EQ(value, -1.0) << (c.text ? c.text : "null") << ": untouched";
    }
}

// The flag files decide over everything, a host's request over the desktop, on a screen whose
// density, resources and environment all ask for the other size.
TEST(DisplayScale, TheWholeRuleInItsOrder) {
    TempDir dir;
    ASSERT_TRUE(dir.valid());
    const std::string big = dir.path() + "/big.txt";
    const std::string small = dir.path() + "/small.txt";
    // Never created, so this path stands for an absent flag.
    const std::string none = dir.path() + "/none.txt";
    x11test::XvfbServer dense(3920, 1400, 240);
    x11test::XvfbServer plain(1280, 1024, 96);
    if (!dense.running() || !plain.running()) GTEST_SKIP() << "Xvfb cannot be started";
    dir.writeFile("big.txt", "");
    dir.writeFile("small.txt", "");
    struct Case {
        const std::string* bigFlag;
        const std::string* smallFlag;
        float request;
        const char* gdkScale;
        x11test::XvfbServer* server;
        const char* resources;
        float factor;
    };
    // Each row lets one source decide while the ones below it ask for the other size: flag files,
    // request, GDK_SCALE, Xft.dpi, then density. In the fourth row a request of 1 beats GDK_SCALE
    // 2, 192 dpi and the dense screen. A request of 0 leaves the choice to the desktop.
    const Case cases[] = {
        {&big, &small, 1.0f, "1", &plain, "Xft.dpi:\t96\n", 2.0f},
        {&none, &small, 2.0f, "2", &dense, "Xft.dpi:\t192\n", 1.0f},
        {&none, &none, 2.0f, "1", &plain, "Xft.dpi:\t96\n", 2.0f},
        {&none, &none, 1.0f, "2", &dense, "Xft.dpi:\t192\n", 1.0f},
        {&none, &none, 0.0f, "2", &plain, "Xft.dpi:\t96\n", 2.0f},
        {&none, &none, 0.0f, "1", &dense, "Xft.dpi:\t192\n", 1.0f},
        {&none, &none, 0.0f, nullptr, &plain, "Xft.dpi:\t192\n", 2.0f},
        {&none, &none, 0.0f, nullptr, &dense, "Xft.dpi:\t96\n", 1.0f},
        {&none, &none, 0.0f, nullptr, &dense, "", 2.0f},
        {&none, &none, 0.0f, nullptr, &plain, "", 1.0f},
    };
    // Keeps a value set in the developer's own session from influencing the rows.
    ScopedEnv qt("QT_SCALE_FACTOR", nullptr);
    for (const Case& c : cases) {
        // Rows share the two servers, so each sets its resources anew, even to an empty string, or
        // the previous row's dpi would remain.
        c.server->setResources(c.resources);
        ScopedEnv gdk("GDK_SCALE", c.gdkScale);
        EXPECT_EQ(
            editorScaleFactor(c.request, c.bigFlag->c_str(), c.smallFlag->c_str(), c.server->name().c_str()),
            c.factor)
            << *c.bigFlag << ", " << *c.smallFlag << ", request " << c.request << ", GDK_SCALE "
            << (c.gdkScale ? c.gdkScale : "unset") << ", " << c.server->name() << " " << c.resources;
    }
}

} // namespace
