#include "platform/os/font_registration.h"

#include "temp_dir.h"

#include <climits>
#include <cstdlib>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Runs each test on a font configuration of its own that knows no fonts at all, so that a family
// can only resolve through what the test registers. The system's configuration is put back after.
class FontRegistrationTest : public testing::Test {
protected:
    void SetUp() override {
        system = FcConfigGetCurrent();
        ASSERT_NE(system, nullptr);
        FcConfigReference(system);
        findSystemFont();
        useEmptyConfig();
    }
    void TearDown() override {
        FcConfigSetCurrent(system);
        FcConfigDestroy(system);
    }

    // Some font file of the system, and its family, to register in the empty configuration.
    void findSystemFont() {
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans"));
        FcConfigSubstitute(system, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result;
        FcPattern* match = FcFontMatch(system, pattern, &result);
        FcChar8* file = nullptr;
        FcChar8* family = nullptr;
        if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
            FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch) {
            char resolved[PATH_MAX];
            if (realpath(reinterpret_cast<const char*>(file), resolved) != nullptr) fontFile = resolved;
            fontFamily = reinterpret_cast<const char*>(family);
        }
        if (match != nullptr) FcPatternDestroy(match);
        FcPatternDestroy(pattern);
    }

    static void useEmptyConfig() {
        FcConfig* empty = FcConfigCreate();
        FcConfigSetCurrent(empty);
        FcConfigDestroy(empty); // the current-configuration slot keeps its own reference
    }

    // The files of the current configuration whose family is exactly the given one.
    static std::vector<std::string> filesOfFamily(const std::string& family) {
        std::vector<std::string> files;
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
        FcFontSet* fonts = FcFontList(FcConfigGetCurrent(), pattern, objects);
        for (int i = 0; fonts != nullptr && i < fonts->nfont; ++i) {
            FcChar8* file = nullptr;
            if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) == FcResultMatch)
                files.emplace_back(reinterpret_cast<const char*>(file));
        }
        if (fonts != nullptr) FcFontSetDestroy(fonts);
        FcObjectSetDestroy(objects);
        FcPatternDestroy(pattern);
        return files;
    }

    // Entries of the current configuration's application fonts that come from the file.
    static int applicationEntriesOf(const std::string& file) {
        FcFontSet* fonts = FcConfigGetFonts(FcConfigGetCurrent(), FcSetApplication);
        int count = 0;
        for (int i = 0; fonts != nullptr && i < fonts->nfont; ++i) {
            FcChar8* held = nullptr;
            if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &held) == FcResultMatch &&
                file == reinterpret_cast<const char*>(held))
                ++count;
        }
        return count;
    }

    FcConfig* system = nullptr;
    std::string fontFile, fontFamily;
};

#define REQUIRE_SYSTEM_FONT()                                                                                \
    if (fontFile.empty()) GTEST_SKIP() << "no font installed on this system"

TEST_F(FontRegistrationTest, TheFamilyResolvesToTheRegisteredFileOnce) {
    REQUIRE_SYSTEM_FONT();
    EXPECT_TRUE(filesOfFamily(fontFamily).empty());
    EXPECT_TRUE(registerFontFile(fontFile.c_str()));
    EXPECT_EQ(filesOfFamily(fontFamily), std::vector<std::string>{fontFile});
    const int entries = applicationEntriesOf(fontFile);
    EXPECT_GE(entries, 1);
    // Every editor opening registers again; the font must not pile up.
    for (int opening = 0; opening < 3; ++opening) EXPECT_TRUE(registerFontFile(fontFile.c_str()));
    EXPECT_EQ(applicationEntriesOf(fontFile), entries);
    EXPECT_EQ(filesOfFamily(fontFamily), std::vector<std::string>{fontFile});
}

TEST_F(FontRegistrationTest, ARenewedConfigurationGetsTheFontAgain) {
    REQUIRE_SYSTEM_FONT();
    ASSERT_TRUE(registerFontFile(fontFile.c_str()));
    useEmptyConfig();
    EXPECT_TRUE(filesOfFamily(fontFamily).empty());
    EXPECT_TRUE(registerFontFile(fontFile.c_str()));
    EXPECT_EQ(filesOfFamily(fontFamily), std::vector<std::string>{fontFile});
}

TEST_F(FontRegistrationTest, RefusesWhatIsNoFontFile) {
    EXPECT_FALSE(registerFontFile(nullptr));
    EXPECT_FALSE(registerFontFile(""));
    EXPECT_FALSE(registerFontFile("/nonexistent/Face.ttf"));
}

} // namespace
