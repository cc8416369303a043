// Colours of the GUI kit: four bytes r, g, b, a (a = 255 is opaque).
#pragma once

#include <cstdint>

namespace VSTGUI {

// Holds a colour as four byte channels, opaque black by default, with MakeCColor and a set of
// constants as ready ways to get one. The colour channels are not multiplied by alpha.
struct CColor {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 255;

    constexpr CColor() = default;
    constexpr CColor(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_ = 255) : r(r_), g(g_), b(b_), a(a_) {}

    // Alpha and hidden colour count: kTransparentCColor, which is white with alpha 0, differs from
    // CColor(0, 0, 0, 0).
    constexpr bool operator==(const CColor& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    constexpr bool operator!=(const CColor& o) const { return !(*this == o); }
};

constexpr CColor MakeCColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    return CColor(r, g, b, a);
}

// The kit's standard colours.
constexpr CColor kTransparentCColor(255, 255, 255, 0);
constexpr CColor kBlackCColor(0, 0, 0, 255);
constexpr CColor kWhiteCColor(255, 255, 255, 255);
constexpr CColor kGreyCColor(127, 127, 127, 255);
constexpr CColor kRedCColor(255, 0, 0, 255);
constexpr CColor kGreenCColor(0, 255, 0, 255);
constexpr CColor kBlueCColor(0, 0, 255, 255);
constexpr CColor kYellowCColor(255, 255, 0, 255);
constexpr CColor kCyanCColor(0, 255, 255, 255);
constexpr CColor kMagentaCColor(255, 0, 255, 255);

} // namespace VSTGUI
