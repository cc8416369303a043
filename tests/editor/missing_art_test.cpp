// Art that is missing or too small: the rows that need it create nothing, the others are intact.

#include "editor_art.h"

#include "widgets/ctowerfader.h"

#include <set>

using namespace editortest;
using namespace VSTGUI;

namespace {

// Which rows have a control when all the stand-in art is there.
std::vector<bool> rowsBuiltWithAllArt() {
    // Declared before the plug so that it is destroyed after it: the art must exist for as long as
    // the editor does.
    FixtureArt art;
    PlugWithEditor p;
    p.gui->setScaleFactor(1.f);
    std::vector<bool> built(kNumControlRows, false);
    // If the editor does not open, no row counts as built. The cases below would then fail at
    // their own check of open().
    if (!p.gui->open(nullptr)) return built;
    for (int64_t row = 0; row < kNumControlRows; ++row) built[row] = p.gui->getControl(row) != nullptr;
    return built;
}

} // namespace

// Each case is compared with a run on complete art, because some rows may have no control even
// then. Only the rows listed in "empty" may differ from that run.
TEST(MissingArt, RowsThatNeedAMissingOrTooSmallBitmapCreateNothing) {
    const std::vector<bool> baseline = rowsBuiltWithAllArt();
    const struct {
        const char* file;
        int height; // 0: removed, else written this high
        std::set<int64_t> empty;
        bool opens;
    } cases[] = {
        {"onoff.png", 0, {1, 2, 39}, true},
        {"onoff.png", 1, {1, 2, 39}, true}, // two frames in one pixel
        {"knob.png", 0, {21, 22, 23, 24, 25, 28, 29, 30, 31}, true},
        {"stone.png", 0, {26}, true},
        {"stone.png", 50, {26}, true}, // 99 frames
        {"faderhandle_hi.png", 0, {}, true},
        {"VU.png", 0, {18, 20}, true},
        {"about.png", 0, {}, true},
        {"back.png", 0, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.height));
        FixtureArt art;
        if (c.height == 0)
            art.remove(c.file);
        else
            art.write(c.file, 10, c.height);
        PlugWithEditor p;
        p.gui->setScaleFactor(1.f);
        ASSERT_EQ(p.gui->open(nullptr), c.opens);
        if (!c.opens) {
            for (int64_t row = 0; row < kNumControlRows; ++row) EXPECT_EQ(p.gui->getControl(row), nullptr);
            continue;
        }
        for (int64_t row = 0; row < kNumControlRows; ++row) {
            // With stone.png removed, row 26 is in the set and must be empty, while every other
            // row must match the baseline.
            const bool expected = baseline[row] && c.empty.count(row) == 0;
            EXPECT_EQ(p.gui->getControl(row) != nullptr, expected) << "row " << row;
            // A row without a control still has a record, but its labels and overlay must be null
            // too, so no caption is left standing alone.
            if (!expected) {
                EXPECT_EQ(p.gui->getRecord(row)->valueLabel, nullptr) << "row " << row;
                EXPECT_EQ(p.gui->getRecord(row)->nameLabel, nullptr) << "row " << row;
                EXPECT_EQ(p.gui->getRecord(row)->overlayView, nullptr) << "row " << row;
            }
        }
        // Row 16 must still be a CTowerFader without this bitmap, so the file is optional for it.
        if (std::string(c.file) == "faderhandle_hi.png") {
            auto* fader = dynamic_cast<CTowerFader*>(p.gui->getControl(16));
            ASSERT_NE(fader, nullptr);
        }
        if (std::string(c.file) == "about.png") {
            EXPECT_EQ(p.gui->getAboutView(), nullptr);
        }
        // One idle pass runs the open editor with the gaps in place before it is closed.
        p.gui->idle();
        p.gui->close();
    }
}
