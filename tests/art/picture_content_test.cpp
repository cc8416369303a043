// What a glance at the pictures would miss: an opaque panel with dark displays behind the views,
// strips whose frames really differ where the widget shows different states, a light knob body
// without a pointer, a translucent veil, and the same design at both resolutions.

#include "art_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace arttest;

namespace {

// Edges in 1x pixels, with right and bottom excluded; users multiply by the scale for the 2x
// images.
struct Rect {
    int left, top, right, bottom;
};

// The two views the editor draws over the panel.
constexpr Rect kEnvelopeView{58, 80, 359, 190};
constexpr Rect kEqualiserView{604, 73, 922, 197};

Image load(const std::string& name) { return loadPng(resourceFolder() + name); }

// Mean luminance of a band `from` to `to` pixels outside a rectangle, at a scale.
double bandAround(const Image& img, const Rect& r, int from, int to, int scale) {
    // For the envelope view with 8 to 16, the outer box is x 42 to 375 and y 64 to 206, and the
    // box left out is x 50 to 367 and y 72 to 198. Alpha is ignored, so the image should be
    // opaque, and the outer box must fit inside it because at does no range check.
    double sum = 0;
    int n = 0;
    for (int y = (r.top - to) * scale; y < (r.bottom + to) * scale; ++y)
        for (int x = (r.left - to) * scale; x < (r.right + to) * scale; ++x) {
            const bool inner = x >= (r.left - from) * scale && x < (r.right + from) * scale &&
                               y >= (r.top - from) * scale && y < (r.bottom + from) * scale;
            if (inner) continue;
            sum += luminance(img.at(x, y));
            ++n;
        }
    return n ? sum / n : 0;
}

} // namespace

// The same limits hold at both scales: the rectangles grow with the image, so the same parts of
// the design are measured. The band starts 8 pixels out, which leaves a margin for whatever frames
// the display.
TEST(PictureContent, PanelIsOpaqueWithDarkDisplaysInALightPanel) {
    for (int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        const Image back = load(scale == 1 ? "back.png" : "back_2x.png");
        ASSERT_FALSE(back.empty());
        EXPECT_TRUE(std::all_of(back.pixels.begin(), back.pixels.end(), [](const Pixel& p) { return p.a == 255; }));
        for (const Rect& r : {kEnvelopeView, kEqualiserView}) {
            const double inside = meanLuminance(back, r.left * scale, r.top * scale, r.right * scale, r.bottom * scale);
            EXPECT_LT(inside, 60) << "display at " << r.left << "," << r.top << " is not dark";
            EXPECT_GT(bandAround(back, r, 8, 16, scale), 150) << "panel around " << r.left << "," << r.top << " is not light";
        }
        // The whole panel reads light.
        EXPECT_GT(meanLuminance(back, 0, 0, back.width, back.height), 150);
    }
}

TEST(PictureContent, FramesOfStripsDifferWhereTheWidgetShowsDifferentStates) {
    struct Strip {
        const char* name;
        int frames;
    };
    // The counts are used to cut the strips, so they must match the number of frames drawn in the
    // files; a wrong count would compare slices that straddle two frames.
    const Strip strips[] = {{"cancel.png", 3}, {"freeze.png", 2},   {"dnd.png", 2},       {"dnd4.png", 2},
                            {"onoff.png", 2},  {"1224.png", 4},     {"bongrove.png", 2},  {"replay.png", 3},
                            {"revreplay.png", 3}, {"knob.png", 2}};
    for (const Strip& s : strips) {
        const std::string base(s.name);
        // Dropping the four characters of ".png" turns "knob.png" into "knob_2x.png", so both
        // resolutions go through the same checks.
        for (const std::string& name : {base, base.substr(0, base.size() - 4) + "_2x.png"}) {
            SCOPED_TRACE(name);
            const Image img = load(name);
            ASSERT_FALSE(img.empty());
            // Compares each pair, not just neighbours: four frames give six comparisons, which
            // also catches a first frame repeated as the last.
            for (int i = 0; i < s.frames; ++i)
                for (int j = i + 1; j < s.frames; ++j)
                    EXPECT_GT(meanDifference(frameOf(img, s.frames, i), frameOf(img, s.frames, j)), 0.5)
                        << "frames " << i << " and " << j << " look the same";
        }
    }
}

TEST(PictureContent, StoneTurnsAcrossItsStrip) {
    const Image stone = load("stone.png");
    ASSERT_FALSE(stone.empty());
    // First, middle and last of the 99 frames: enough to show that the stone turns without
    // comparing thousands of pairs.
    const int frames[] = {0, 49, 98};
    for (int i = 0; i < 3; ++i)
        for (int j = i + 1; j < 3; ++j)
            EXPECT_GT(meanDifference(frameOf(stone, 99, frames[i]), frameOf(stone, 99, frames[j])), 0.5)
                << "frames " << frames[i] << " and " << frames[j];
    // Transparent outside the stone, so the panel's scale shows: the frame's corners are clear.
    const Image f = frameOf(stone, 99, 0);
    for (auto [x, y] : {std::make_pair(1, 1), std::make_pair(f.width - 2, 1), std::make_pair(1, f.height - 2),
                        std::make_pair(f.width - 2, f.height - 2)})
        EXPECT_EQ(f.at(x, y).a, 0) << x << "," << y;
}

// Samples the knob's face on two circles where a pointer would cross. A pointer covers few of the
// samples, so the test looks at the darkest and lightest ones; an average would hide it.
TEST(PictureContent, KnobBodyIsLightAndShowsNoPointer) {
    for (int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        const Image knob = load(scale == 1 ? "knob.png" : "knob_2x.png");
        ASSERT_FALSE(knob.empty());
        const int frames = 2;
        // The geometry is worked out in 1x units and multiplied by the scale when a pixel is
        // picked. The frames are stacked vertically, so the strip's width is that of one frame.
        const double w = knob.width / static_cast<double>(scale);
        // The vector knob's inner square: x 16 to width - 16, from y 7.
        const double inner = (w - 32) / 2;
        // With a width of 64, inner is 16 and the centre lies at (32, 23).
        const double cx = w / 2, cy = 7 + inner;
        for (int f = 0; f < frames; ++f) {
            const Image frame = frameOf(knob, frames, f);
            // The needle runs from 0.3 to 0.75 of the inner radius: a pointer would show on these circles.
            for (double rf : {0.4, 0.6}) {
                double lo = 255, hi = 0;
                // 72 samples are 5 degrees apart, close enough together on these small circles
                // that a needle would hardly slip between them.
                for (int k = 0; k < 72; ++k) {
                    const double a = k * 2 * 3.14159265358979 / 72;
                    const int x = static_cast<int>((cx + rf * inner * std::cos(a)) * scale);
                    const int y = static_cast<int>((cy + rf * inner * std::sin(a)) * scale);
                    const Pixel& p = frame.at(x, y);
                    EXPECT_EQ(p.a, 255);
                    // lo and hi start at the opposite ends of the range, so the first sample sets
                    // both.
                    lo = std::min(lo, luminance(p));
                    hi = std::max(hi, luminance(p));
                }
                EXPECT_GT(lo, 180) << "frame " << f << ": the body is not light at " << rf;
                EXPECT_LT(hi - lo, 30) << "frame " << f << ": the body varies like a pointer at " << rf;
            }
        }
    }
}

TEST(PictureContent, MaskIsATranslucentVeil) {
    const Image mask = load("mask.png");
    ASSERT_FALSE(mask.empty());
    const Pixel& centre = mask.at(mask.width / 2, mask.height / 2);
    // Alpha between these limits means the veil visibly covers what is beneath it yet lets it show
    // through.
    EXPECT_GT(centre.a, 120);
    EXPECT_LT(centre.a, 230);
    EXPECT_GT(luminance(centre), 150) << "the veil is the light panel colour";
    // The centre is a single sample; this extends the check to the whole image, where one fully
    // opaque pixel is enough to fail.
    EXPECT_TRUE(std::none_of(mask.pixels.begin(), mask.pixels.end(), [](const Pixel& p) { return p.a == 255; }));
}

TEST(PictureContent, DoubleResolutionImagesShowTheSameDesign) {
    const char* names[] = {"back.png",    "mask.png",    "cancel.png",   "about.png",          "VU.png",
                           "VUBck.png",   "eq_handle.png", "freeze.png", "dnd.png",            "dnd4.png",
                           "onoff.png",   "1224.png",    "bongrove.png", "replay.png",         "revreplay.png",
                           "stone.png",   "faderhandle.png", "faderhandle_hi.png", "knob.png", "eq_glass.png",
                           "line.png"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const std::string n(name);
        const Image one = load(n);
        const Image two = load(n.substr(0, n.size() - 4) + "_2x.png");
        ASSERT_FALSE(one.empty());
        ASSERT_FALSE(two.empty());
        // halve(two) must have exactly the size of one, or meanDifference returns 1e9 and the
        // check fails. The limit of 6 on a scale of 255 leaves room for edges that are smoothed
        // differently at the two resolutions.
        EXPECT_LT(meanDifference(halve(two), one), 6.0);
    }
}
