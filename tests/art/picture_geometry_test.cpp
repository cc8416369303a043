// Sizes of the bundle's pictures: every file and its double-resolution image exist, the "_2x" image
// is exactly twice the 1x one, film strips divide into their frames, and each picture keeps the
// rule that lets it sit at its place in the editor.

#include "art_test_support.h"
#include "editor/gui/gui_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace arttest;

namespace {

// Checks the pictures in the resource folder against one table, which says how many frames each
// file has, whether it comes with a double image, and what its place in the editor allows. The
// first test walks the table, reads the real sizes with pngSize and hands them to the row's rule,
// which answers with an empty string or a complaint. The last test builds the expected folder
// listing from the same table, so a picture added to or dropped from the bundle needs its row
// changed as well. The two tests between compare sizes with the layout constants and within pairs
// of pictures.
struct Size {
    int w, h, frames;
    // Rounds down: a strip 35 high with 3 frames gives 11, and the remainder is caught by the
    // separate divisibility check, not here.
    int frameHeight() const { return h / frames; }
};

// Empty when the rule holds, otherwise what is wrong.
using Rule = std::function<std::string(const Size&)>;

struct PictureRow {
    const char* name;
    int frames;
    bool doubleImage;
    // May be null for a picture that has no limit of its own; the caller must test it first, since
    // calling an empty std::function throws.
    Rule rule;
};

// Answers are strings so that a rule can join several checks with +; the sum is empty only when
// each of them holds.
std::string check(bool ok, const char* what) { return ok ? std::string() : std::string(what); }

// The editor's sizes the rules refer to.
constexpr int kBackW = 970, kBackH = 320;

const std::vector<PictureRow>& rows() {
    static const std::vector<PictureRow> table = {
        {"back.png", 1, true, [](const Size& s) { return check(s.w >= 954 && s.h >= 307, "smaller than the controls need"); }},
        {"mask.png", 1, true,
         [](const Size& s) {
             // Placed at 55, 77, the mask needs a width of 304 to 340 and a height of at least
             // 113: 55 + 304 = 359 and 55 + 340 = 395.
             return check(55 + s.w >= 359 && 77 + s.h >= 190, "does not cover the envelope view") +
                    check(55 + s.w <= 395, "reaches into the one-beat drop area");
         }},
        {"cancel.png", 3, true, [](const Size& s) { return check(s.frameHeight() <= 16, "frame too high"); }},
        {"about.png", 1, true,
         [](const Size& s) {
             return check(s.w >= 700 && s.h >= 275, "too small for the about text") +
                    check(s.w <= kBackW && s.h <= kBackH, "does not fit inside back.png");
         }},
        {"knobS.png", 1, false, nullptr},
        {"VU.png", 1, true,
         [](const Size& s) { return check(s.w <= 6, "wider than the gap to the fader") + check(77 + s.h <= 221, "below the fader's end"); }},
        {"VUBck.png", 1, true, nullptr},
        {"eq_handle.png", 1, true,
         [](const Size& s) { return check(s.w % 2 == 0 && s.h % 2 == 0, "odd size") + check(s.w <= 20 && s.h <= 20, "too large"); }},
        {"freeze.png", 2, true,
         [](const Size& s) {
             // Divided by 2.0 so that an odd width keeps its half pixel. Widths from 42 (centre
             // 492) to 46 (centre 494) pass.
             const double centre = 471 + s.w / 2.0;
             return check(s.h % 2 == 0, "odd height") + check(centre >= 492 && centre <= 494, "not centred under the caption");
         }},
        {"dnd.png", 2, true,
         [](const Size& s) { return check(s.w <= 53, "overlaps the next drop area") + check(s.h % 2 == 0 && s.h / 2 <= 32, "frame too high"); }},
        {"dnd4.png", 2, true,
         [](const Size& s) { return check(s.w <= 46, "overlaps the next drop area") + check(s.h % 2 == 0 && s.h / 2 <= 32, "frame too high"); }},
        {"onoff.png", 2, true,
         [](const Size& s) { return check(s.frameHeight() <= 11, "higher than the group's pitch") + check(s.w < 22, "too wide"); }},
        {"1224.png", 4, true, [](const Size& s) { return check(s.frameHeight() <= 17, "frame too high"); }},
        {"bongrove.png", 2, true, [](const Size& s) { return check(29 + s.frameHeight() < 80, "reaches the envelope view"); }},
        {"replay.png", 3, true, [](const Size& s) { return check(s.w <= 43, "reaches the FREEZE caption"); }},
        {"revreplay.png", 3, true, [](const Size& s) { return check(s.w <= 43, "too wide"); }},
        {"stone.png", 99, true,
         [](const Size& s) {
             // The first limit counts the whole double-size strip, so the 1x strip may be at most
             // 16383 high. The second allows frames up to 125 high; 99 of those make 12375, or
             // 24750 doubled, which still fits.
             return check(2 * s.h <= 32767, "2x strip taller than a cairo surface") +
                    check(84 + s.frameHeight() <= 209, "reaches the lowpass switch");
         }},
        {"faderhandle.png", 1, true, [](const Size& s) { return check(s.h == 16, "not the fader's line inset"); }},
        {"faderhandle_hi.png", 1, true, [](const Size& s) { return check(s.h == 16, "not the fader's line inset"); }},
        {"knob.png", 2, true,
         [](const Size& s) {
             // The height a frame needs grows with the width: a knob 32 wide needs 7, one 40 wide
             // needs 15.
             return check(s.h % 2 == 0, "odd height") + check(s.frameHeight() >= 7 + (s.w - 32), "inner square leaves the frame");
         }},
        {"eq_glass.png", 1, true, nullptr},
        {"line.png", 1, true, [](const Size& s) { return check(s.w <= 41, "runs into the Distortion caption"); }},
    };
    return table;
}

// Cuts the last four characters, so the name must end in an extension of that length: "back.png"
// becomes "back_2x.png".
std::string doubleName(const std::string& name) { return name.substr(0, name.size() - 4) + "_2x.png"; }

} // namespace

TEST(PictureGeometry, EveryPictureHasItsImagesSizesAndPlace) {
    const std::string folder = resourceFolder();
    for (const PictureRow& row : rows()) {
        SCOPED_TRACE(row.name);
        Size s{0, 0, row.frames};
        // Fills in the size that the later checks use. A failure here ends the whole test, so the
        // rows after it go unchecked in that run.
        ASSERT_TRUE(pngSize(folder + row.name, s.w, s.h)) << "missing or not a PNG";
        EXPECT_GT(s.w, 0);
        EXPECT_EQ(s.h % row.frames, 0) << "height " << s.h << " does not divide into " << row.frames << " frames";
        int w2 = 0, h2 = 0;
        const bool hasDouble = pngSize(folder + doubleName(row.name), w2, h2);
        // Works in both directions: a missing double image fails, and so does one that turns up
        // for a row marked false, such as knobS.png.
        EXPECT_EQ(hasDouble, row.doubleImage);
        if (hasDouble) {
            EXPECT_EQ(w2, 2 * s.w);
            EXPECT_EQ(h2, 2 * s.h);
        }
        if (row.rule) {
            EXPECT_EQ(row.rule(s), "") << "size " << s.w << " x " << s.h;
        }
    }
}

// The editor answers the tables' size before it has loaded back.png: the drawn file has that size.
TEST(PictureGeometry, BackPngHasTheSizeOfTheEditorsTables) {
    int w = 0, h = 0;
    ASSERT_TRUE(pngSize(resourceFolder() + "back.png", w, h));
    EXPECT_EQ(w, layout::kEditorWidth);
    EXPECT_EQ(h, layout::kEditorHeight);
}

TEST(PictureGeometry, MeterBackgroundMatchesTheBarAndTheFaderCapsMatch) {
    const std::string folder = resourceFolder();
    // make_pair turns the literals into plain const char pointers, so both pairs have one type and
    // can stand in the same braced list although the names differ in length.
    for (auto pair : {std::make_pair("VU.png", "VUBck.png"), std::make_pair("faderhandle.png", "faderhandle_hi.png")}) {
        int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
        ASSERT_TRUE(pngSize(folder + pair.first, w1, h1));
        ASSERT_TRUE(pngSize(folder + pair.second, w2, h2));
        EXPECT_EQ(w1, w2) << pair.second;
        EXPECT_EQ(h1, h2) << pair.second;
    }
}

TEST(PictureGeometry, ResourceFolderHoldsExactlyTheBundleFiles) {
    std::vector<std::string> expected = {"BELL_states.bin", "Montserrat-Medium.ttf", "Montserrat-OFL.txt"};
    for (const PictureRow& row : rows()) {
        expected.push_back(row.name);
        if (row.doubleImage) expected.push_back(doubleName(row.name));
    }
    std::vector<std::string> actual = filesIn(resourceFolder());
    std::sort(expected.begin(), expected.end());
    std::sort(actual.begin(), actual.end());
    // 22 rows, 21 of them with a double image, and the 3 other files make 46. The number is
    // written out so that a change to the table has to be confirmed here.
    EXPECT_EQ(expected.size(), 46u);
    EXPECT_EQ(actual, expected);
}
