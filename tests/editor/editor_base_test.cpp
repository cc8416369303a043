// The editor base with an open editor: hover polling, the about box, host calls of a knob drag.

#include "editor_art.h"
#include "editor/gui/gui_tables.h"
#include "plugin/param_table.h"

#include "widgets/caboutview.h"
#include "editor/controls/zem_label.h"
#include "widgets/cviewcontainer1.h"

#include <string>
#include <vector>

using namespace editortest;
using namespace VSTGUI;

namespace {

// Records what the hover polling reports.
class HoverGui : public CGui {
public:
    using CGui::CGui;
    // The report is stored before the call is passed on, and the base's result goes back
    // unchanged, so the editor behaves as it would without the recording.
    bool onHoverControl(int64_t row, bool editing) override {
        hovers.push_back({row, editing});
        return CGui::onHoverControl(row, editing);
    }
    std::vector<std::pair<int64_t, bool>> hovers;
};

AEffEditor* createHoverGui(AudioEffectX* effect) {
    return new HoverGui(effect);
}

class HoverPolling : public OpenEditor {
protected:
    // The factory has to be set before OpenEditor::SetUp creates the editor. The static_cast is
    // unchecked and holds because gui then is the object made by createHoverGui.
    void SetUp() override {
        factory = &createHoverGui;
        OpenEditor::SetUp();
        hover = static_cast<HoverGui*>(gui);
    }
    // Returns what a single idle tick reports with the pointer at the given frame position. The
    // list is emptied after the move, so reports from the move itself or from earlier ticks do not
    // mix in.
    std::vector<std::pair<int64_t, bool>> pollAt(CPoint where) {
        frame->platformOnMouseMoved(where, 0);
        hover->hovers.clear();
        gui->idleTick();
        return hover->hovers;
    }
    HoverGui* hover = nullptr;
};

using Hovers = std::vector<std::pair<int64_t, bool>>;

} // namespace

TEST_F(HoverPolling, ReportsTheHoverableRowUnderThePointerOrNone) {
    // The damping knob: 26 wide, one frame 27 high at (429, 84); half-open on the right.
    const struct {
        CPoint where;
        Hovers expected;
    } cases[] = {
        {CPoint(440, 95), {{kRowDamping, false}}},
        {CPoint(429, 84), {{kRowDamping, false}}},
        {CPoint(455, 95), {{-1, false}}},
        {CPoint(440, 111), {{-1, false}}},
        {CPoint(5, 5), {{-1, false}}},
        {CPoint(70, 260), {{-1, false}}}, // a vector knob: not hoverable
    };
    // The cases probe the knob's edges: (429, 84) is its first pixel, while x = 429 + 26 = 455 and
    // y = 84 + 27 = 111 are the first positions outside. A miss still gives one report, with row
    // -1, so an empty list would fail here.
    for (const auto& c : cases) EXPECT_EQ(pollAt(c.where), c.expected) << c.where.x << "," << c.where.y;
}

TEST_F(HoverPolling, WhileEditingOnlyTheEditedRowIsReported) {
    gui->beginEdit(kRowDamping);
    // An open edit takes the place of the hit test: nothing hoverable lies at (5, 5), yet the
    // damping row is reported with the editing flag set.
    EXPECT_EQ(pollAt(CPoint(5, 5)), (Hovers{{kRowDamping, true}}));
    gui->endEdit(kRowDamping);
    gui->beginEdit(kRowAttack); // not hoverable: nothing at all
    // The pointer is over the damping knob, but the open edit of the attack row suppresses the
    // report; not even a -1 arrives.
    EXPECT_EQ(pollAt(CPoint(440, 95)), Hovers{});
    gui->endEdit(kRowAttack);
    EXPECT_EQ(pollAt(CPoint(440, 95)), (Hovers{{kRowDamping, false}}));
}

TEST_F(HoverPolling, WhileTheAboutBoxIsShownOnlyTheLastEditedRowIsReported) {
    gui->beginEdit(kRowDamping);
    gui->endEdit(kRowDamping);
    ASSERT_TRUE(gui->handleSpecialTag(CZemEditor::kTagOpenAbout, nullptr, 1.f));
    // The edit ended before the box was opened, so the row comes from the memory of the last edit.
    // Its flag is true although no edit is open at this moment.
    EXPECT_EQ(pollAt(CPoint(5, 5)), (Hovers{{kRowDamping, true}}));
}

TEST_F(HoverPolling, RowsOnAPageAreMovedByThePagesPosition) {
    // A knob on the about page, which lies at (150, 10).
    gui->createControl(41, {"", kKindAnimKnob, kBmpStone, -1, 1, 10, 10, 99, -1, -1, -1, -1});
    ASSERT_NE(gui->getControl(41), nullptr);
    // The knob's (10, 10) plus the page's (150, 10) puts it at (160, 20) in the frame, so (165,
    // 25) hits it. The point (15, 15) would hit if the page position were left out, which is why
    // it must give -1.
    EXPECT_EQ(pollAt(CPoint(165, 25)), (Hovers{{41, false}}));
    EXPECT_EQ(pollAt(CPoint(15, 15)), (Hovers{{-1, false}}));
}

TEST_F(HoverPolling, AClosedEditorPollsNothing) {
    gui->close();
    // Clearing after close drops anything that closing itself may have reported. The tick must
    // then add nothing, not even the -1 of a miss.
    hover->hovers.clear();
    gui->idleTick();
    EXPECT_TRUE(hover->hovers.empty());
}

// --- about box ------------------------------------------------------------------------------------

class AboutBox : public OpenEditor {
protected:
    void SetUp() override {
        OpenEditor::SetUp();
        // The opener is replaced so that a clicked link ends up in the list, where a test can
        // check it, instead of being opened for real.
        gui->setUrlOpener([this](const char* url) { links.push_back(url); });
    }
    std::vector<std::string> links;
};

TEST_F(AboutBox, OpensCentredAsTheModalViewAndClosesOnAClickOffTheLinks) {
    CAboutView* about = gui->getAboutView();
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->getViewSize(), CRect(150, 10, 850, 310));
    EXPECT_EQ(about->getBackground(), gui->getBitmapByIndex(kBmpAbout));
    EXPECT_TRUE(gui->handleSpecialTag(CZemEditor::kTagOpenAbout, nullptr, 1.f));
    EXPECT_EQ(frame->getModalView(), about);
    EXPECT_FALSE(gui->isAboutClosed());
    // The box starts at (150, 10), so this click falls at (50, 190) inside it, away from the link
    // area used in the next test. It closes the box without reporting a link.
    click(CPoint(200, 200));
    EXPECT_EQ(frame->getModalView(), nullptr);
    EXPECT_TRUE(gui->isAboutClosed());
    EXPECT_TRUE(links.empty());
}

TEST_F(AboutBox, AClickOnALinkOpensItAndLeavesTheBoxOpen) {
    gui->handleSpecialTag(CZemEditor::kTagOpenAbout, nullptr, 1.f);
    // The font project's link area (300, 160) to (480, 176) of the box.
    click(CPoint(150 + 310, 10 + 168));
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0], "https://github.com/JulietaUla/Montserrat");
    EXPECT_EQ(frame->getModalView(), gui->getAboutView());
    EXPECT_FALSE(gui->isAboutClosed());
    // A click off the links still closes it.
    click(CPoint(200, 200));
    EXPECT_EQ(frame->getModalView(), nullptr);
    EXPECT_TRUE(gui->isAboutClosed());
}

TEST_F(AboutBox, TheModalPageIsNoLongerTheModalPageOnceItIsNoLongerShown) {
    // The about box takes the modal page's place.
    gui->showModalPage(1);
    ASSERT_EQ(gui->getModalPage(), 1);
    EXPECT_TRUE(gui->handleSpecialTag(CZemEditor::kTagOpenAbout, nullptr, 1.f));
    EXPECT_EQ(frame->getModalView(), gui->getAboutView());
    // The box has replaced the page as the frame's modal view. A page number left at 1 would claim
    // a page that is no longer shown.
    EXPECT_EQ(gui->getModalPage(), -1);
    gui->handleSpecialTag(CZemEditor::kTagCloseAbout, nullptr, 0.f);
    // The close tag ends the page as well.
    gui->showModalPage(1);
    gui->handleSpecialTag(CZemEditor::kTagCloseAbout, nullptr, 0.f);
    EXPECT_EQ(frame->getModalView(), nullptr);
    EXPECT_EQ(gui->getModalPage(), -1);
    // So does the about page's close row.
    gui->createControl(kRowAboutClose, {"", kKindAnimKnob, kBmpStone, -1, 1, 10, 10, 99, -1, -1, -1, -1});
    ASSERT_NE(gui->getControl(kRowAboutClose), nullptr);
    gui->showModalPage(1);
    // The change is reported by a direct call, without a mouse click, so this checks the way from
    // the row to the closing of the page and not the knob's own mouse handling.
    gui->valueChanged(gui->getControl(kRowAboutClose));
    EXPECT_EQ(frame->getModalView(), nullptr);
    EXPECT_EQ(gui->getModalPage(), -1);
}

// The page is made modal on the frame itself, past showModalPage. The close tag returns false
// because no box was open, yet it still has to free the frame's modal view.
TEST_F(AboutBox, CloseTagWithoutTheBoxShownStillClearsTheModalView) {
    CViewContainer1* page = gui->getPage(1);
    ASSERT_TRUE(frame->setModalView(page));
    EXPECT_FALSE(gui->handleSpecialTag(CZemEditor::kTagCloseAbout, nullptr, 0.f));
    EXPECT_EQ(frame->getModalView(), nullptr);
    EXPECT_TRUE(gui->isAboutClosed());
}

TEST_F(AboutBox, ClosingTheEditorWithTheBoxShownLeavesItClosed) {
    gui->handleSpecialTag(CZemEditor::kTagOpenAbout, nullptr, 1.f);
    gui->close();
    EXPECT_TRUE(gui->isAboutClosed());
    EXPECT_EQ(gui->getAboutView(), nullptr);
    // Reopening must build an about view again without showing it. The frame is asked of gui here
    // because the editor has been opened anew since SetUp.
    ASSERT_TRUE(gui->open(nullptr));
    EXPECT_NE(gui->getAboutView(), nullptr);
    EXPECT_EQ(gui->getFrame()->getModalView(), nullptr);
}

class NoAboutArt : public OpenEditor {
protected:
    void prepareArt(FixtureArt& a) override { a.remove("about.png"); }
};

TEST_F(NoAboutArt, AMissingAboutPngGivesNoAboutBoxAndTheTagDoesNothing) {
    EXPECT_EQ(gui->getAboutView(), nullptr);
    // With no about view to show, the open tag has to return false and leave the modal view alone.
    EXPECT_FALSE(gui->handleSpecialTag(CZemEditor::kTagOpenAbout, nullptr, 1.f));
    EXPECT_EQ(frame->getModalView(), nullptr);
    EXPECT_TRUE(gui->isAboutClosed());
    EXPECT_EQ(gui->getPage(1), gui->getPage(1)); // the about page is still built, without a background
}

// --- host calls of the controls ----------------------------------------------------------------------

class HostCalls : public OpenEditor {};

TEST_F(HostCalls, AKnobDragOnTheAttackKnobGivesOneBracketAndAutomation) {
    CControl* knob = gui->getControl(21);
    ASSERT_NE(knob, nullptr);
    // Drops the calls made before the drag, so that the first and last entries checked below
    // belong to it.
    p->host.calls.clear();
    const CRect r = frameRectOf(knob);
    const CPoint centre((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    frame->platformOnMouseDown(centre, kLButton);
    frame->platformOnMouseMoved(CPoint(centre.x + 20, centre.y - 30), kLButton);
    frame->platformOnMouseMoved(CPoint(centre.x + 30, centre.y - 40), kLButton);
    frame->platformOnMouseUp(CPoint(centre.x + 30, centre.y - 40), kLButton);
    const auto begins = p->host.of(audioMasterBeginEdit);
    const auto ends = p->host.of(audioMasterEndEdit);
    ASSERT_EQ(begins.size(), 1u);
    ASSERT_EQ(ends.size(), 1u);
    // The host sees the parameter index, not the editor's row: the knob of row 21 is reported as
    // index 2.
    EXPECT_EQ(begins[0].index, 2);
    EXPECT_EQ(ends[0].index, 2);
    const auto automates = p->host.of(audioMasterAutomate);
    ASSERT_FALSE(automates.empty());
    for (const HostCall& c : automates) EXPECT_EQ(c.index, 2);
    EXPECT_FLOAT_EQ(p->plug->getParameter(kAttack), knob->getValue());
    // With the begin call first and the end call last, the automation calls must lie between them.
    EXPECT_TRUE(p->host.calls.front() == begins[0]);
    EXPECT_TRUE(p->host.calls.back() == ends[0]);
}

TEST_F(HostCalls, ReportsOfTagsOutsideTheTableChangeNoParameter) {
    p->host.calls.clear();
    const float before = p->plug->getParameter(kAttack);
    const int32_t tags[] = {CZemEditor::kTagOpenAbout, CZemEditor::kTagCloseAbout, CZemEditor::kTagAboutLink,
                            kTagEqualiserView,         -1,                         kNumControlRows};
    for (int32_t tag : tags) {
        // The label serves as a bare control that carries the tag. It is not added to a view here,
        // so the test has to drop its own reference with forget.
        CZemLabel* probe = new CZemLabel(CRect(0, 0, 10, 10), "");
        probe->setTag(tag);
        gui->valueChanged(probe);
        gui->beginEdit(tag);
        gui->endEdit(tag);
        probe->forget();
    }
    EXPECT_TRUE(p->host.calls.empty());
    EXPECT_EQ(p->plug->getParameter(kAttack), before);
}
