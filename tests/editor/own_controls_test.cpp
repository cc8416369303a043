// The editor's own controls: frame, ganged slider, label, switchable slider and rounded rectangle.

#include "editor/controls/frame_cm.h"
#include "editor/controls/hslider.h"
#include "editor/controls/round_rect.h"
#include "editor/controls/zem_label.h"
#include "editor/controls/zem_vertical_slider.h"
#include "gui_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace VSTGUI;
using guitest::Pixel;
using guitest::pixelAt;

// The editor's own answer is the relative circular mode. Frame modes 1 and 2 replace it with
// linear and circular, while 0 and the unlisted 3 both fall through to the editor.
TEST(FrameCM, KnobModeOneAndTwoOverrideTheFramesAnswer) {
    guitest::RecordingEditor editor;
    editor.knobMode = kRelativCircularMode;
    CFrameCM* frame = new CFrameCM(CRect(0, 0, 50, 50), nullptr, &editor);
    const struct {
        int64_t mode;
        int32_t answer;
    } cases[] = {{0, kRelativCircularMode}, {1, kLinearMode}, {2, kCircularMode}, {3, kRelativCircularMode}};
    for (const auto& c : cases) {
        frame->knobMode = c.mode;
        EXPECT_EQ(frame->getKnobMode(), c.answer) << c.mode;
    }
    frame->forget();
}

// The value is the distance from the left edge divided by the width: (75 - 50) / 100 = 0.25. A
// position beyond the right edge is not clamped, so x = 170 gives 1.2, and the zero-width label
// gives (52 - 50) / 1 = 2. The value is stored even when the label is not clickable; only the
// report to the listener depends on that flag.
TEST(ZemLabel, AClickStoresThePositionAsTheValueAndReportsOnlyWhenClickable) {
    guitest::RecordingListener listener;
    const struct {
        CRect rect;
        double x;
        float value;
        bool clickable;
    } cases[] = {
        {CRect(50, 0, 150, 10), 75, 0.25f, true},
        {CRect(50, 0, 150, 10), 75, 0.25f, false},
        {CRect(50, 0, 150, 10), 170, 1.2f, true}, // no bounds
        {CRect(50, 0, 50, 10), 52, 2.f, true},    // width 0 divides by 1
    };
    for (const auto& c : cases) {
        listener.calls.clear();
        CZemLabel* label = new CZemLabel(c.rect, "x");
        label->setListener(&listener);
        label->clickable = c.clickable;
        CPoint where(c.x, 5);
        // The returned code tells the frame that the click is finished, so the label gets no moves
        // or release for it.
        EXPECT_EQ(label->onMouseDown(where, kLButton), kMouseDownEventHandledButDontNeedMovedOrUpEvents);
        EXPECT_FLOAT_EQ(label->getValue(), c.value);
        EXPECT_EQ(listener.calls.size(), c.clickable ? 1u : 0u);
        label->forget();
    }
}

TEST(ZemLabel, TextIsCutTo255CharactersAndNullKeepsIt) {
    CZemLabel* label = new CZemLabel(CRect(0, 0, 10, 10), "start");
    // Null is not the same as an empty text: it leaves the current one in place.
    label->setText(nullptr);
    EXPECT_STREQ(label->getText(), "start");
    const std::string longText(400, 'a');
    label->setText(longText.c_str());
    EXPECT_EQ(std::string(label->getText()), std::string(255, 'a'));
    EXPECT_EQ(label->getBackColor(), CColor(8, 66, 173, 0));
    label->forget();
}

// The steps add up over the rows: 6, 7, 21, 42 and 49 in total. The offset grows by one for every
// seven steps, so 21 steps give 3 and "defabc". It runs from 0 to the text length inclusive: at 42
// steps it is 6, which shows the six letters unrotated, and only at 49 does it return to 0.
TEST(ZemLabel, ScrollingRotatesTheTextEverySevenStepsAndWraps) {
    CZemLabel* label = new CZemLabel(CRect(0, 0, 10, 10), "abcdef");
    const struct {
        int steps;
        int64_t offset;
        const char* shown;
    } after[] = {{6, 0, "abcdef"}, {1, 1, "bcdefa"}, {14, 3, "defabc"}, {21, 6, "abcdef"}, {7, 0, "abcdef"}};
    for (const auto& a : after) {
        for (int i = 0; i < a.steps; ++i) label->scrollStep();
        EXPECT_EQ(label->getScrollOffset(), a.offset);
        EXPECT_STREQ(label->getShownText(), a.shown);
    }
    label->forget();
}

TEST(ZemLabel, ABackgroundBitmapSizesTheViewButNotTheMouseArea) {
    guitest::TempResources res;
    res.writePng("bg.png", 31, 17, [](int, int) { return CColor(1, 2, 3, 255); });
    CBitmap* bg = new CBitmap("bg.png");
    CZemLabel* label = new CZemLabel(CRect(5, 6, 10, 10), "");
    label->setBackgroundBitmap(bg);
    // The view keeps its top left corner and takes the bitmap's size: 5 + 31 = 36 and 6 + 17 = 23.
    EXPECT_EQ(label->getViewSize(), CRect(5, 6, 36, 23));
    // Clicks are still limited to the rectangle given to the constructor, even though the drawn
    // view is now larger.
    EXPECT_EQ(label->getMouseableArea(), CRect(5, 6, 10, 10));
    label->forget();
    // Gives up the test's own reference; the label had to release its share separately.
    bg->forget();
}

TEST(ZemLabel, ItsCutOutOfThePageBackgroundMatchesThePageWhereNoTextIs) {
    guitest::TempResources res;
    // A pattern that differs at every pixel, so that a wrong source offset shows.
    auto pattern = [](int x, int y) {
        return CColor(static_cast<uint8_t>(x * 3), static_cast<uint8_t>(y * 5), static_cast<uint8_t>(x + y), 255);
    };
    // On an 80 by 40 page none of the products exceeds 255, so no colour wraps around and repeats.
    res.writePng("page.png", 80, 40, pattern);
    guitest::RecordingEditor editor;
    CFrame* frame = new CFrame(CRect(0, 0, 80, 40), nullptr, &editor);
    CBitmap* page = new CBitmap("page.png");
    frame->setBackground(page);
    CZemLabel* label = new CZemLabel(CRect(20, 10, 60, 30), "");
    // The label is given the whole page, not a cut-out, and must find its own part: its top left
    // pixel has to be the page's pixel at (20, 10), not the one at (0, 0).
    label->pageBackground = page;
    frame->addView(label);
    // Drawing happens in idle, so the backing surface can be read only after this call.
    frame->idle();
    cairo_surface_t* s = frame->getBackingSurface();
    for (int y = 10; y < 30; y += 3)
        for (int x = 20; x < 60; x += 3) EXPECT_EQ(pixelAt(s, x, y), guitest::toPixel(pattern(x, y))) << x << "," << y;
    frame->forget();
    page->forget();
}

namespace {

// Three sliders on a frame, the first leading the other two, with a listener that records reports.
struct Gang {
    // The first member is destroyed last, so the temporary files outlive the objects that were
    // loaded from them.
    guitest::TempResources res;
    guitest::RecordingEditor editor;
    guitest::RecordingListener listener;
    CFrame* frame;
    CBitmap* handle;
    CHSlider* slider[3];

    Gang() {
        res.writePng("handle.png", 10, 8, [](int, int) { return CColor(200, 0, 0, 255); });
        handle = new CBitmap("handle.png");
        frame = new CFrame(CRect(0, 0, 200, 100), nullptr, &editor);
        editor.setFrame(frame);
        // The tags are 10, 11 and 12, which is how the editor's recorded edits name the sliders.
        for (int i = 0; i < 3; ++i) {
            // All three lie over one another: a press is sorted out by the handles.
            slider[i] = new CHSlider(CRect(0, 0, 110, 8), &listener, 10 + i, 0, 100, handle, nullptr);
            // The travel is 100 pixels and the handle is 10 wide, so 0.2 covers x 20 to 30, 0.4
            // covers 40 to 50 and 0.6 covers 60 to 70. The mouse positions in the tests below rely
            // on these gaps.
            slider[i]->setValue(0.2f * (i + 1)); // handles at 20, 40 and 60
        }
        // A null leader makes this slider the head of a gang; it does not take it out of one.
        slider[0]->setLeader(nullptr);
        slider[1]->setLeader(slider[0]);
        slider[2]->setLeader(slider[0]);
        // The leader on top, as the factory builds the rows in table order the followers lie above it;
        // the mouse goes to whichever the frame finds first, and each hands the gesture to the leader.
        for (int i = 2; i >= 0; --i) frame->addView(slider[i]);
    }
    ~Gang() {
        // The frame owns the sliders added to it and releases them here, so they are not forgotten
        // one by one. The handle bitmap goes afterwards, when no slider draws with it.
        frame->forget();
        handle->forget();
    }
};

} // namespace

TEST(HSlider, SetLeaderGangsAndTurnsFreeClickOff) {
    Gang g;
    EXPECT_TRUE(g.slider[0]->isGanged());
    // The head has no leader itself, so a null leader does not mean that a slider stands alone;
    // isGanged tells the two apart.
    EXPECT_EQ(g.slider[0]->getLeader(), nullptr);
    EXPECT_EQ(g.slider[0]->getFollowerCount(), 2);
    EXPECT_EQ(g.slider[0]->getFollower(0), g.slider[1]);
    EXPECT_EQ(g.slider[1]->getLeader(), g.slider[0]);
    EXPECT_FALSE(g.slider[0]->getFreeClick());
    EXPECT_FALSE(g.slider[2]->getFreeClick());
    EXPECT_TRUE(g.slider[0]->isTypeOf("CHSlider"));
    EXPECT_TRUE(g.slider[0]->isTypeOf("CSlider"));
    // A copy takes over the follower list, pointing to the same sliders and not to copies of them.
    CHSlider* copy = static_cast<CHSlider*>(g.slider[0]->newCopy());
    EXPECT_EQ(copy->getFollowerCount(), 2);
    EXPECT_EQ(copy->getFollower(1), g.slider[2]);
    copy->forget();
}

TEST(HSlider, APressOnAFollowersHandleMovesThatFollowerAndTheLeaderReports) {
    Gang g;
    // On follower 2's handle (x 60..70), with a double click: the follower gets the press without it.
    g.frame->platformOnMouseDown(CPoint(65, 4), kLButton | kDoubleClick);
    EXPECT_TRUE(g.slider[2]->isPressed());
    EXPECT_FALSE(g.slider[0]->isPressed());
    // The press yields exactly one report although three sliders lie under the mouse.
    EXPECT_EQ(g.listener.values.size(), 1u);
    // The handle follows the mouse by the distance moved: 20 of 100 pixels add 0.2 to the
    // follower's 0.6. The other two must keep their values.
    g.frame->platformOnMouseMoved(CPoint(85, 4), kLButton);
    EXPECT_NEAR(g.slider[2]->getValue(), 0.8f, 1e-4);
    EXPECT_NEAR(g.slider[0]->getValue(), 0.2f, 1e-6);
    EXPECT_NEAR(g.slider[1]->getValue(), 0.4f, 1e-6);
    // The count is taken before the release, so that the reports from the press and the move
    // cannot satisfy the check below.
    const size_t beforeUp = g.listener.calls.size();
    g.frame->platformOnMouseUp(CPoint(85, 4), kLButton);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(g.slider[i]->isPressed());
    // The release reports the leader once more.
    EXPECT_GT(g.listener.calls.size(), beforeUp);
}

TEST(HSlider, AFollowersEditEndsWithTheRelease) {
    Gang g;
    g.frame->platformOnMouseDown(CPoint(65, 4), kLButton);
    g.frame->platformOnMouseMoved(CPoint(75, 4), kLButton);
    g.frame->platformOnMouseUp(CPoint(75, 4), kLButton);
    std::vector<std::string> edits;
    // Idle calls are recorded in the same list and their number is of no interest here, so only
    // the begin and end of edits are compared.
    for (const std::string& c : g.editor.calls)
        if (c != "idle") edits.push_back(c);
    // The follower's edit is opened by its press and closed by the release (the leader opened none).
    EXPECT_EQ(edits, (std::vector<std::string>{"begin 12", "end 12"}));
    // A second drag opens and closes again.
    g.editor.calls.clear();
    // The first drag moved the follower from 0.6 to 0.7, so its handle now covers x 70 to 80 and
    // this press at 75 hits it again.
    g.frame->platformOnMouseDown(CPoint(75, 4), kLButton);
    g.frame->platformOnMouseUp(CPoint(75, 4), kLButton);
    edits.clear();
    for (const std::string& c : g.editor.calls)
        if (c != "idle") edits.push_back(c);
    EXPECT_EQ(edits, (std::vector<std::string>{"begin 12", "end 12"}));
}

TEST(HSlider, APressOnTheLeadersHandleDragsTheLeader) {
    Gang g;
    // x = 25 lies on the leader's own handle, and no follower's handle covers it. The move by 10
    // pixels then raises 0.2 to 0.3.
    g.frame->platformOnMouseDown(CPoint(25, 4), kLButton);
    EXPECT_TRUE(g.slider[0]->isPressed());
    g.frame->platformOnMouseMoved(CPoint(35, 4), kLButton);
    EXPECT_NEAR(g.slider[0]->getValue(), 0.3f, 1e-4);
    g.frame->platformOnMouseUp(CPoint(35, 4), kLButton);
    EXPECT_FALSE(g.slider[0]->isPressed());
}

// x = 95 is right of the last handle, which ends at 70. With free click off no handle jumps to the
// mouse, and the later moves have nothing to drag, yet the listener still gets its one report for
// the press.
TEST(HSlider, APressOffEveryHandleStillReportsTheLeaderAndMovesNothing) {
    Gang g;
    g.frame->platformOnMouseDown(CPoint(95, 4), kLButton);
    EXPECT_EQ(g.listener.values.size(), 1u);
    g.frame->platformOnMouseMoved(CPoint(5, 4), kLButton);
    g.frame->platformOnMouseUp(CPoint(5, 4), kLButton);
    EXPECT_NEAR(g.slider[0]->getValue(), 0.2f, 1e-6);
    EXPECT_NEAR(g.slider[1]->getValue(), 0.4f, 1e-6);
    EXPECT_NEAR(g.slider[2]->getValue(), 0.6f, 1e-6);
}

namespace {
// Stores values unchecked, as the value of another thread may arrive.
struct RawSlider : CHSlider {
    using CHSlider::CHSlider;
    // Writes the member directly, because going through setValue could alter the value before
    // hitHandle sees it.
    void store(float v) { value = v; }
};
} // namespace

// With a handle 10 wide and 100 pixels of travel, -5 and NaN both place it at x 0 to 10, so x = 3
// hits. 1e30 places it at 100 to 110, where 103 hits and 3 does not. The ordinary 0.5 covers 50 to
// 60.
TEST(HSlider, HitHandleTakesOutOfRangeValuesAsTheEnds) {
    Gang g;
    // This slider is never added to the frame, so the test has to release it itself.
    RawSlider* s = new RawSlider(CRect(0, 0, 110, 8), nullptr, 1, 0, 100, g.handle, nullptr);
    const struct {
        float value;
        double x;
        bool hit;
    } cases[] = {{-5.f, 3, true}, {std::nanf(""), 3, true}, {1e30f, 103, true}, {1e30f, 3, false}, {0.5f, 55, true}};
    for (const auto& c : cases) {
        s->store(c.value);
        EXPECT_EQ(s->hitHandle(CPoint(c.x, 4)), c.hit) << c.value;
    }
    s->forget();
}

// The 20th follower, s[20], no longer fits into the leader's list but still counts as ganged and
// knows its leader. The link can thus exist in one direction only, and the list must not be taken
// as the complete set of sliders that name this leader.
TEST(HSlider, ALeaderKeepsAtMostNineteenFollowers) {
    std::vector<CHSlider*> s;
    for (int i = 0; i < 21; ++i) s.push_back(new CHSlider(CRect(0, 0, 10, 10), nullptr, i, 0, 10, nullptr, nullptr));
    s[0]->setLeader(nullptr);
    for (int i = 1; i < 21; ++i) s[i]->setLeader(s[0]);
    EXPECT_EQ(s[0]->getFollowerCount(), 19);
    EXPECT_TRUE(s[20]->isGanged());
    EXPECT_EQ(s[20]->getLeader(), s[0]);
    for (CHSlider* x : s) x->forget();
}

TEST(ZemVerticalSlider, SwitchedOffItTakesNoMouseAndShowsTheAlternateHandle) {
    guitest::TempResources res;
    res.writePng("h.png", 8, 6, [](int, int) { return CColor(1, 1, 1, 255); });
    res.writePng("alt.png", 8, 6, [](int, int) { return CColor(2, 2, 2, 255); });
    CBitmap* normal = new CBitmap("h.png");
    CBitmap* alt = new CBitmap("alt.png");
    // Without an alternate handle, switching off must leave the normal one in place and not set
    // the handle to null.
    for (bool withAlternate : {false, true}) {
        CZemVerticalSlider* s = new CZemVerticalSlider(CRect(0, 0, 8, 50), nullptr, 1, 0, 44, normal, nullptr);
        if (withAlternate) s->setAltHandle(alt);
        // Highlight is the switch here: turning it off disables the mouse and the slider and swaps
        // the handle in one call.
        s->setHighlight(false);
        EXPECT_FALSE(s->getMouseEnabled());
        EXPECT_FALSE(s->isEnabled());
        EXPECT_EQ(s->getHandle(), withAlternate ? alt : normal);
        s->setHighlight(true);
        EXPECT_TRUE(s->getMouseEnabled());
        EXPECT_EQ(s->getHandle(), normal);
        s->setHighlight(false);
        s->forget(); // destroyed switched off: the normal handle goes back first
    }
    // One reference each, the test's own, must remain: swapping handles and destroying the slider
    // in the swapped state may neither leak a reference nor drop one too many.
    EXPECT_EQ(normal->getNbReference(), 1);
    EXPECT_EQ(alt->getNbReference(), 1);
    normal->forget();
    alt->forget();
}

TEST(RoundRect, DrawsAFilledOutlinedRoundedRectangleInsetByOne) {
    guitest::RecordingEditor editor;
    CFrame* frame = new CFrame(CRect(0, 0, 120, 60), nullptr, &editor);
    // A fully transparent frame lets alpha 0 prove that nothing was drawn at a pixel.
    frame->setBackgroundColor(CColor(0, 0, 0, 0));
    CRoundRect* r =
        new CRoundRect(CRect(10, 10, 110, 50), CColor(0, 0, 0, 255), CColor(200, 40, 40, 255), nullptr, 1.6, 10.0);
    EXPECT_TRUE(r->isTypeOf("CRoundRect"));
    // The copy is checked before drawing and never joins the frame, so it is released here, while
    // r passes to the frame.
    CRoundRect* copy = static_cast<CRoundRect*>(r->newCopy());
    EXPECT_EQ(copy->cornerRadius, 10.0);
    EXPECT_EQ(copy->fillColour, CColor(200, 40, 40, 255));
    copy->forget();
    frame->addView(r);
    frame->idle();
    cairo_surface_t* s = frame->getBackingSurface();
    EXPECT_EQ(pixelAt(s, 60, 30), (Pixel{200, 40, 40, 255}));  // inside: the fill
    // The outline is black and the fill has red 200; the limit of 60 accepts a blended edge pixel
    // but not the fill.
    EXPECT_LT(pixelAt(s, 60, 10).r, 60);                        // the outline on the inset edge
    EXPECT_EQ(pixelAt(s, 9, 30).a, 0);                          // outside the inset rectangle's stroke
    // This pixel lies within the view's rectangle but beyond the arc of radius 10, so a square
    // corner would colour it.
    EXPECT_EQ(pixelAt(s, 12, 12).a, 0);                         // the rounded corner
    frame->forget();
}
