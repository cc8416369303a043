// The bundle's font: fontconfig reads it as Montserrat Medium, and once registered the kit resolves
// the editor's "Montserrat" to it.

#include "art_test_support.h"
#include "platform/gui/cfont.h"
#include "platform/os/font_registration.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <string>

using namespace arttest;

TEST(BundleFont, IsMontserratMediumUpright) {
    const std::string path = resourceFolder() + "Montserrat-Medium.ttf";
    int count = 0;
    // Queries the file itself rather than searching the configured fonts, so an installed
    // Montserrat cannot stand in for the bundled one.
    FcPattern* p = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(path.c_str()), 0, nullptr, &count);
    ASSERT_NE(p, nullptr);
    FcChar8* family = nullptr;
    FcChar8* style = nullptr;
    // FC_SLANT_ROMAN is 0, so starting from -1 keeps a failed lookup from looking like an upright
    // font.
    int slant = -1, weight = -1;
    EXPECT_EQ(FcPatternGetString(p, FC_FAMILY, 0, &family), FcResultMatch);
    EXPECT_EQ(FcPatternGetString(p, FC_STYLE, 0, &style), FcResultMatch);
    EXPECT_EQ(FcPatternGetInteger(p, FC_SLANT, 0, &slant), FcResultMatch);
    EXPECT_EQ(FcPatternGetInteger(p, FC_WEIGHT, 0, &weight), FcResultMatch);
    // The strings belong to the pattern, so they are compared before FcPatternDestroy.
    EXPECT_STREQ(reinterpret_cast<const char*>(family), "Montserrat");
    EXPECT_STREQ(reinterpret_cast<const char*>(style), "Medium");
    EXPECT_EQ(slant, FC_SLANT_ROMAN);
    EXPECT_EQ(weight, FC_WEIGHT_MEDIUM);
    FcPatternDestroy(p);
    // The licence travels with it.
    EXPECT_NE(readFile(resourceFolder() + "Montserrat-OFL.txt").find("SIL Open Font License"), std::string::npos);
}

TEST(BundleFont, KitResolvesTheEditorsFamilyAfterRegistration) {
    const std::string path = resourceFolder() + "Montserrat-Medium.ttf";
    // Registration has to come before the font object below asks for the family; without it, the
    // result would depend on the fonts installed on the machine.
    ASSERT_TRUE(registerFontFile(path.c_str()));
    const VSTGUI::CFontDesc font("Montserrat", 9);
    EXPECT_EQ(font.getResolvedFamily(), "Montserrat");
}
