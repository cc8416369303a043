// The control factory by direct calls with rows of its own.

#include "editor_art.h"

#include "editor/controls/hslider.h"
#include "editor/controls/round_rect.h"
#include "editor/controls/zem_label.h"
#include "widgets/canimknobt.h"
#include "widgets/canimknobzem.h"
#include "widgets/ccpulseview.h"
#include "widgets/cdropdownlst.h"
#include "widgets/clabel.h"
#include "widgets/ctexted1.h"
#include "widgets/ctextedai.h"
#include "widgets/cviewcontainer1.h"
#include "widgets/cvuai.h"
#include "widgets/czemtexted.h"
#include "widgets/czemtextknob.h"

#include <cstring>

using namespace editortest;
using namespace VSTGUI;

namespace {

// The fields of a ControlRow without its name, in the order in which build passes them on. In the
// cases below -1 mostly stands for a field that is not given.
struct Row {
    int64_t kind, bitmap, parameter, page, x, y, frames, w, h, a, b;
};

class Factory : public OpenEditor {
protected:
    void prepareArt(FixtureArt& a) override {
        // A 128-frame strip for the film-strip slider, in a record the table leaves unused.
        a.write("eq_glass.png", 1280, 41);
    }
    // Builds a control in the given row and returns what the editor then holds there, or null if
    // nothing was created. The name comes from the fixed table, so the row must be a valid index
    // of it; row 33, for example, brings its own name along. Tests build into the same row again
    // and again and rely on the new result taking the place of the old.
    CControl* build(int64_t row, const Row& r) {
        ControlRow fields{"", r.kind, r.bitmap, r.parameter, r.page, r.x, r.y, r.frames, r.w, r.h, r.a, r.b};
        std::memcpy(fields.name, CGui::controlTable[row].name, sizeof fields.name);
        gui->createControl(row, fields);
        return gui->getControl(row);
    }
    // Dereferences the record without a check, so the row must have one. It is looked up anew on
    // each call, so it shows the state after the latest build.
    const CZemEditor::ControlRecord& record(int64_t row) { return *gui->getRecord(row); }
};

} // namespace

TEST_F(Factory, KindsThatCreateNothingLeaveTheRowEmpty) {
    for (int64_t kind : {0, 17, 18, 49, 50, 67, 1000, -3}) {
        // Bitmap, parameter, size and frame count are filled in as for a knob, so that the kind is
        // the reason for the empty row.
        EXPECT_EQ(build(0, {kind, kBmpKnob, 2, 0, 10, 10, 2, 39, 39, 16, 1}), nullptr) << kind;
        EXPECT_EQ(record(0).valueLabel, nullptr);
        EXPECT_EQ(record(0).nameLabel, nullptr);
        // The record keeps the kind it was asked for even though no control exists, so a kind in
        // the record does not prove that there is a control.
        EXPECT_EQ(record(0).kind, kind);
    }
}

TEST_F(Factory, RowsWhoseNeedsAreNotMetCreateNothing) {
    const struct {
        const char* what;
        Row row;
    } cases[] = {
        {"a bitmap index outside the table", {kKindAnimKnob, 22, -1, 0, 0, 0, 2, -1, -1, -1, 1}},
        {"a negative bitmap where one is needed", {kKindAnimKnob, -1, -1, 0, 0, 0, 2, -1, -1, -1, 1}},
        {"frames higher than the bitmap", {kKindSimpleKnob, kBmpKnob, 2, 0, 0, 0, 1000, -1, -1, 16, 7}},
        {"a hover strip after the last bitmap", {kKindAnimKnobHover, kBmpLine, -1, 0, 0, 0, 1, -1, -1, -1, -1}},
        {"an overlay bitmap outside the table", {kKindAnimKnobOverlay, kBmpStone, -1, 0, 0, 0, 99, -1, -1, 99, -1}},
        {"a stepping text knob bound to nothing", {kKindTextKnobSteps, -1, -1, 0, 0, 0, 0, 40, 12, -1, -1}},
        {"a slider without a handle after it", {kKindHSlider, kBmpLine, -1, 0, 0, 0, 0, -1, -1, -1, -1}},
        {"a meter with an off-bitmap outside the table", {kKindMeter, kBmpVU, -1, 0, 0, 0, 1, -1, -1, 40, 140}},
        {"a drop-down with a style row outside the table", {kKindDropdownAI, -1, -1, 0, 0, 0, 0, 60, 12, 3, -1}},
        {"a drop-down with a menu outside the table", {kKindDropdown, -1, -1, 0, 0, 0, 0, 60, 12, 0, 19}},
        {"a fader without its handle", {kKindTowerFader, -1, 0, 0, 0, 0, 1, 16, 152, 18, -1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(build(0, c.row), nullptr) << c.what;
        // The labels and the overlay are checked too, since a refused row must not leave parts
        // behind. The case with 1000 frames matters here: its B of 7 is the value that gives a
        // vector knob both of its labels.
        EXPECT_EQ(record(0).valueLabel, nullptr) << c.what;
        EXPECT_EQ(record(0).nameLabel, nullptr) << c.what;
        EXPECT_EQ(record(0).overlayView, nullptr) << c.what;
    }
}

TEST_F(Factory, AFilmStripKnobWithFramesZeroHasSquareFramesAndAHitCircle) {
    auto* knob = dynamic_cast<CAnimKnobZem*>(build(0, {kKindAnimKnob, kBmpStone, 1, 0, 5, 7, 0, -1, -1, -1, -1}));
    ASSERT_NE(knob, nullptr);
    EXPECT_EQ(knob->getViewSize(), CRect(5, 7, 31, 33)); // 26 wide: 26 high
    EXPECT_TRUE(knob->hitCircle);
    // The radius is half the width: 26 / 2 = 13, squared 169. The centre is in the coordinates of
    // the view rectangle, 5 + 13 = 18 and 7 + 13 = 20.
    EXPECT_FLOAT_EQ(knob->hitRadiusSquared, 169.f);
    EXPECT_FLOAT_EQ(knob->hitCentreX, 18.f);
    EXPECT_FLOAT_EQ(knob->hitCentreY, 20.f);
    EXPECT_TRUE(record(0).hoverable);
}

TEST_F(Factory, TheOverlayKnobLiesOnThePageInvisibleAndGoesWithTheRow) {
    CViewContainer1* page = gui->getPage(0);
    const int32_t before = page->getNbViews();
    auto* knob = build(0, {kKindAnimKnobOverlay, kBmpStone, 1, 0, 100, 50, 99, -1, -1, kBmpKnobS, 1});
    ASSERT_NE(knob, nullptr);
    CAnimKnobZem* overlay = record(0).overlayView;
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(overlay->isVisible());
    // The overlay keeps the size of its own bitmap and starts 6 to the left of and 5 above the
    // row's position: 100 - 6 = 94 and 50 - 5 = 45, then 94 + 20 = 114 and 45 + 21 = 66.
    EXPECT_EQ(overlay->getViewSize(), CRect(94, 45, 114, 66)); // knobS.png is 20 x 21
    EXPECT_EQ(page->getNbViews(), before + 1);
    // The hidden overlay is a view of the page as well, so discarding the row has to take it off;
    // the count must return to its earlier value.
    gui->discardRow(0);
    EXPECT_EQ(page->getNbViews(), before);
}

TEST_F(Factory, VectorKnobsIgnoreWAndHAndCarryTheirLabels) {
    auto* knob = build(0, {kKindSimpleKnob, kBmpKnob, 2, 0, 48, 243, 2, 5, 500, 16, 7});
    ASSERT_NE(knob, nullptr);
    // The row asks for w = 5 and h = 500, yet the view is 71 x 73.
    EXPECT_EQ(knob->getViewSize(), CRect(48, 243, 119, 316));
    // Value label 2 pixels below the inner square: top + B + (width - 2A) + 2.
    ASSERT_NE(record(0).valueLabel, nullptr);
    // With B = 7, A = 16 and a width of 71 the top is 243 + 7 + (71 - 32) + 2 = 291.
    EXPECT_EQ(record(0).valueLabel->getViewSize(), CRect(53, 291, 113, 305));
    ASSERT_NE(record(0).nameLabel, nullptr);
    // The name label spans the full width of the knob and starts 9 above it, 243 - 9 = 234, so its
    // lower part overlaps the knob's rectangle.
    EXPECT_EQ(record(0).nameLabel->getViewSize(), CRect(48, 234, 119, 248));
    EXPECT_STREQ(record(0).nameLabel->getText(), ""); // row 0's name is empty
    EXPECT_EQ(record(0).nameLabel->getFontColor(), CColor(52, 52, 52, 255));
}

TEST_F(Factory, MetersTakeTheirStepAndCountByKind) {
    const struct {
        int64_t kind;
        int64_t b;
        float step;
        // B gives the number of LEDs, and -1 takes the default of the kind: 140 for kKindMeter, 6
        // for kKindMeterStyle1.
        int32_t leds;
    } cases[] = {{kKindMeter, 140, 0.03f, 140}, {kKindMeter, -1, 0.03f, 140}, {kKindMeterStyle1, -1, 0.03f, 6},
                 {kKindMeterFast, 12, 123.0f, 12}};
    for (const auto& c : cases) {
        auto* meter = dynamic_cast<CVuMeter*>(build(0, {c.kind, kBmpVU, -1, 0, 18, 77, 1, -1, -1, -1, c.b}));
        ASSERT_NE(meter, nullptr) << c.kind;
        EXPECT_FLOAT_EQ(meter->getDecreaseStepValue(), c.step) << c.kind;
        EXPECT_EQ(meter->getNbLed(), c.leds) << c.kind;
        // The size is the same 6 x 140 for every case, so it does not depend on the LED count in
        // B.
        EXPECT_EQ(meter->getViewSize(), CRect(18, 77, 24, 217));
    }
}

TEST_F(Factory, LabelsShowTheirNameOnlyWithoutAParameterAndCutOutOnlyWithASize) {
    // Row 33 is named "Distortion".
    const struct {
        Row row;
        const char* text;
        // Whether the label holds a cut-out of the page behind it. Either w or h being 0 is enough
        // to go without one.
        bool pageBackground;
    } cases[] = {
        {{kKindLabel, -1, -1, 0, 653, 234, 0, 68, 12, 103, -1}, "Distortion", true},
        {{kKindLabel, -1, 7, 0, 653, 234, 0, 68, 12, 103, -1}, "", true},
        {{kKindLabel, -1, -1, 0, 653, 234, 0, 0, 12, 103, -1}, "Distortion", false},
        {{kKindLabel, -1, -1, 0, 653, 234, 0, 68, 0, 103, -1}, "Distortion", false},
    };
    for (const auto& c : cases) {
        auto* label = dynamic_cast<CZemLabel*>(build(33, c.row));
        ASSERT_NE(label, nullptr);
        EXPECT_STREQ(label->getText(), c.text);
        EXPECT_EQ(label->pageBackground != nullptr, c.pageBackground);
        EXPECT_TRUE(label->clickable);
        // The tag is the row index, which is how a report from the control finds its way back to
        // the row.
        EXPECT_EQ(label->getTag(), 33);
    }
}

TEST_F(Factory, FurtherKindsTakeTheirSizes) {
    // Kind 66: a 1280-pixel strip of 128 frames is 10 wide.
    CControl* strip = build(0, {kKindAnimSlider, kBmpEqGlass, -1, 0, 3, 4, 0, -1, -1, -1, -1});
    ASSERT_NE(strip, nullptr);
    // The strip written by prepareArt: 1280 / 128 = 10 wide and 41 high, so the right edge is 3 +
    // 10 and the bottom 4 + 41.
    EXPECT_EQ(strip->getViewSize(), CRect(3, 4, 13, 45));
    // Kind 46 takes the whole bitmap, the other drop-downs half its height and the row's w.
    CControl* display = build(0, {kKindDropdownDisplay, kBmp1224, -1, 0, 10, 20, 0, 60, 12, 0, 3});
    ASSERT_NE(display, nullptr);
    // The bitmap is 30 x 44 and the row's w of 60 is ignored. The drop-down built next from the
    // same bitmap is 60 wide and 44 / 2 = 22 high.
    EXPECT_EQ(display->getViewSize(), CRect(10, 20, 40, 64));
    CControl* dropdown = build(0, {kKindDropdownAI, kBmp1224, -1, 0, 10, 20, 0, 60, 12, 0, 3});
    ASSERT_NE(dropdown, nullptr);
    EXPECT_EQ(dropdown->getViewSize(), CRect(10, 20, 70, 42));
    EXPECT_EQ(static_cast<CDropdownLst*>(dropdown)->getEntryCount(), 3);
    // Kind 28: a square as wide as its bitmap.
    CControl* pulse = build(0, {kKindPulseView, kBmpCancel, -1, 0, 1, 2, 3, -1, -1, -1, -1});
    ASSERT_NE(pulse, nullptr);
    EXPECT_EQ(pulse->getViewSize(), CRect(1, 2, 41, 42));
    EXPECT_FALSE(pulse->getMouseEnabled());
    // Kind 20: radius A, or 10 for a negative A.
    auto* round = dynamic_cast<CRoundRect*>(build(0, {kKindRoundRect, -1, -1, 0, 0, 0, 0, 50, 20, -1, -1}));
    ASSERT_NE(round, nullptr);
    EXPECT_EQ(round->cornerRadius, 10.0);
    round = dynamic_cast<CRoundRect*>(build(0, {kKindRoundRect, -1, -1, 0, 0, 0, 0, 50, 20, 4, -1}));
    ASSERT_NE(round, nullptr);
    EXPECT_EQ(round->cornerRadius, 4.0);
    // Kind 61 with B & 0xF = 1 has a label below it.
    CControl* slider = build(0, {kKindVerticalSlider, kBmpFaderHandle, -1, 0, 100, 10, 0, -1, 100, -1, 1});
    ASSERT_NE(slider, nullptr);
    // The view is 111 high for an h of 100. Its label is centred under it at x = 110 and begins 21
    // below the bottom edge, 121 + 21 = 142.
    EXPECT_EQ(slider->getViewSize(), CRect(100, 10, 120, 121));
    ASSERT_NE(record(0).valueLabel, nullptr);
    EXPECT_EQ(record(0).valueLabel->getViewSize(), CRect(73, 142, 147, 154));
    // Kind 13 steps through the parameter's 127 steps.
    EXPECT_NE(build(0, {kKindTextKnobSteps, -1, 2, 0, 0, 0, 0, 40, 12, -1, -1}), nullptr);
    EXPECT_TRUE(record(0).hoverable);
}

TEST_F(Factory, LightTextWithASecondFontAndBigPassiveTextAreInsetByTwo) {
    const struct {
        int64_t kind, a;
        CPoint inset;
    } cases[] = {
        {kKindTextLight, 1, CPoint(2, 0)},
        {kKindTextLight, 0, CPoint(0, 0)},
        {kKindTextPassiveBig, -1, CPoint(2, 0)},
        {kKindTextPassive, -1, CPoint(0, 0)},
    };
    for (const auto& c : cases) {
        auto* field = dynamic_cast<CTextEdit*>(build(0, {c.kind, -1, -1, 0, 10, 10, 0, 80, 16, c.a, -1}));
        ASSERT_NE(field, nullptr) << c.kind;
        // For the light text the inset depends on A: 1 gives 2 and 0 gives none. The big passive
        // text gets its inset although A is -1.
        EXPECT_EQ(field->getTextInset(), c.inset) << c.kind << " A " << c.a;
    }
}

TEST_F(Factory, GangedSlidersFollowTheLatestLeader) {
    // B tells the roles apart: 1 starts a gang, 0 joins the gang of the leader built last. The
    // order of the build calls therefore decides who follows whom.
    const Row lead{kKindHSliderGang, kBmpFaderHandle, -1, 0, 0, 0, 0, -1, -1, -1, 1};
    const Row follow{kKindHSliderGang, kBmpFaderHandle, -1, 0, 0, 0, 0, -1, -1, -1, 0};
    auto* first = dynamic_cast<CHSlider*>(build(32, lead));
    auto* second = dynamic_cast<CHSlider*>(build(33, lead));
    auto* third = dynamic_cast<CHSlider*>(build(34, follow));
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(first->getLeader(), nullptr);
    EXPECT_EQ(second->getLeader(), nullptr);
    // Row 33 was built as a leader after row 32, so the follower joins it and the first slider
    // stays without followers.
    EXPECT_EQ(third->getLeader(), second);
    EXPECT_EQ(second->getFollowerCount(), 1);
    EXPECT_EQ(first->getFollowerCount(), 0);
    EXPECT_FALSE(record(34).hoverable && record(34).kind != kKindHSliderGang);
    // The leader of an earlier opening is gone with it: a follower built now leads itself.
    gui->close();
    ASSERT_TRUE(gui->open(nullptr));
    // Has to be checked before the next build, because a follower that finds no leader becomes the
    // gang leader itself.
    EXPECT_EQ(gui->getGangLeader(), nullptr);
    auto* alone = dynamic_cast<CHSlider*>(build(35, follow));
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(alone->getLeader(), nullptr);
    EXPECT_TRUE(alone->isGanged());
    EXPECT_EQ(gui->getGangLeader(), alone);
}
