#include "platform/os/display_scale.h"

#include "temp_dir.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

TEST(DisplayScale, TwoOnlyForWideDenseDisplays) {
    struct Case {
        int pixels;
        int millimetres;
        float factor;
    };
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
    EXPECT_GE(millimetres, 0);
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
    const Case cases[] = {{true, true, 2.0f}, {true, false, 2.0f}, {false, true, 1.0f}, {false, false, 0.0f}};
    for (const Case& c : cases) {
        std::remove(big.c_str());
        std::remove(small.c_str());
        if (c.bigPresent) dir.writeFile("big.txt", "");
        if (c.smallPresent) dir.writeFile("small.txt", "");
        EXPECT_EQ(scaleFactorOverride(big.c_str(), small.c_str()), c.factor)
            << c.bigPresent << c.smallPresent;
    }
}

} // namespace
