// The whole control table opened with stand-in art: the class, place and state of every row's
// control, the frame-level undo and redo LEDs, the filter switch's quiet parameter, and the LED group
// layout.

#include "editor_art.h"

#include "editor/controls/zem_label.h"
#include "editor/gui/gui_factory_util.h"
#include "plugin/param_table.h"
#include "widgets/canimknobzem.h"
#include "widgets/ccbuttonmo.h"
#include "widgets/cdotwalk.h"
#include "widgets/cled.h"
#include "widgets/cmouseoverbutton.h"
#include "widgets/cpane.h"
#include "widgets/csimpleknob.h"
#include "widgets/ctowerfader.h"
#include "widgets/cviewcontainer1.h"
#include "widgets/cvuai.h"

#include <cairo.h>

#include <cmath>
#include <iterator>
#include <typeindex>
#include <typeinfo>

using namespace editortest;
using namespace VSTGUI;

namespace {

enum class Holder { none, frame, page0, page1 };

struct RowExpectation {
    int64_t row;
    std::type_index type;
    Holder holder;
    bool visible;
    bool hoverable;
};

const std::type_index kNone = typeid(void);

// What opening makes of each row: rows 1, 2, 4-7, 10-15, 42 and 43 start hidden.
const RowExpectation kRows[] = {
    {0, kNone, Holder::none, false, false},
    {1, typeid(CLed), Holder::frame, false, false},
    {2, typeid(CLed), Holder::frame, false, false},
    {3, typeid(CMouseOverButton), Holder::page0, true, false},
    {4, typeid(CZemLabel), Holder::page0, false, false},
    {5, typeid(CCButtonMO), Holder::page0, false, true},
    {6, typeid(CDotWalk), Holder::page0, false, false},
    {7, typeid(CZemLabel), Holder::page0, false, false},
    {8, typeid(CZemLabel), Holder::page0, true, false},
    {9, typeid(CLed), Holder::page0, true, false},
    {10, typeid(CPane), Holder::page0, false, false},
    {11, typeid(CPane), Holder::page0, false, false},
    {12, typeid(CPane), Holder::page0, false, false},
    {13, typeid(CPane), Holder::page0, false, false},
    {14, typeid(CCButtonMO), Holder::page0, false, true},
    {15, typeid(CCButtonMO), Holder::page0, false, true},
    {16, typeid(CTowerFader), Holder::page0, true, false},
    {17, typeid(CPane), Holder::page0, true, false},
    {18, typeid(CVuAI), Holder::page0, true, false},
    {19, typeid(CPane), Holder::page0, true, false},
    {20, typeid(CVuAI), Holder::page0, true, false},
    {21, typeid(CSimpleKnob), Holder::page0, true, false},
    {22, typeid(CSimpleKnob), Holder::page0, true, false},
    {23, typeid(CSimpleKnob), Holder::page0, true, false},
    {24, typeid(CSimpleKnob), Holder::page0, true, false},
    {25, typeid(CSimpleKnob), Holder::page0, true, false},
    {26, typeid(CAnimKnobZem), Holder::page0, true, true},
    {27, typeid(CZemLabel), Holder::page0, true, false},
    {28, typeid(CSimpleKnob), Holder::page0, true, false},
    {29, typeid(CSimpleKnob), Holder::page0, true, false},
    {30, typeid(CSimpleKnob), Holder::page0, true, false},
    {31, typeid(CSimpleKnob), Holder::page0, true, false},
    {32, typeid(CPane), Holder::page0, true, false},
    {33, typeid(CZemLabel), Holder::page0, true, false},
    {34, typeid(CPane), Holder::page0, true, false},
    {35, typeid(CZemLabel), Holder::page0, true, false},
    {36, typeid(CZemLabel), Holder::page0, true, false},
    {37, typeid(CZemLabel), Holder::page0, true, false},
    {38, typeid(CZemLabel), Holder::page0, true, false},
    {39, typeid(CLed), Holder::page0, true, false},
    {40, typeid(CCButtonMO), Holder::page0, true, true},
    {41, typeid(CLed), Holder::page1, true, false},
    {42, typeid(CZemLabel), Holder::page0, false, false},
    {43, typeid(CPane), Holder::page0, false, false},
};

class ControlTable : public OpenEditor {
protected:
    CView* holderOf(Holder h) const {
        switch (h) {
        case Holder::frame:
            return frame;
        case Holder::page0:
            return gui->getPage(0);
        case Holder::page1:
            return gui->getPage(1);
        default:
            return nullptr;
        }
    }
    // The colour at a frame point of the backing image, as bytes.
    CColor pixel(CPoint at) const {
        cairo_surface_t* s = frame->getBackingSurface();
        cairo_surface_flush(s);
        const unsigned char* data = cairo_image_surface_get_data(s);
        const int stride = cairo_image_surface_get_stride(s);
        const uint32_t v =
            *reinterpret_cast<const uint32_t*>(data + static_cast<int>(at.y) * stride + static_cast<int>(at.x) * 4);
        return CColor(static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v),
                      static_cast<uint8_t>(v >> 24));
    }
    static CPoint centre(const CRect& r) { return CPoint(std::floor((r.left + r.right) / 2), std::floor((r.top + r.bottom) / 2)); }
};

} // namespace

TEST_F(ControlTable, EveryRowMakesItsClassInItsContainerWithItsTagAndVisibility) {
    ASSERT_EQ(std::size(kRows), static_cast<size_t>(kNumControlRows));
    for (const RowExpectation& e : kRows) {
        CControl* c = gui->getControl(e.row);
        if (e.type == kNone) {
            EXPECT_EQ(c, nullptr) << "row " << e.row;
            continue;
        }
        ASSERT_NE(c, nullptr) << "row " << e.row;
        EXPECT_EQ(std::type_index(typeid(*c)), e.type) << "row " << e.row << " is a " << typeid(*c).name();
        EXPECT_EQ(c->getParentView(), holderOf(e.holder)) << "row " << e.row;
        const ControlRow& row = CGui::controlTable[e.row];
        // Plain panes and the busy indicator report nothing and keep their own tag.
        EXPECT_EQ(c->getTag(), (row.kind == kKindPane || row.kind == kKindDotWalk) ? -1 : static_cast<int32_t>(e.row)) << "row " << e.row;
        EXPECT_EQ(c->isVisible(), e.visible) << "row " << e.row;
        EXPECT_EQ(gui->getRecord(e.row)->hoverable, e.hoverable) << "row " << e.row;
        if (row.parameter >= 0) {
            EXPECT_FLOAT_EQ(c->getDefaultValue(), kParamTable[row.parameter].defaultValue);
        }
    }
}

TEST_F(ControlTable, ButtonsAndLedsTakeOneFrameOfTheirStrips) {
    const struct {
        int64_t row;
        CRect rect;
    } cases[] = {
        {1, CRect(360, 12, 370, 21)},   // onoff.png 10 x 18, two frames
        {2, CRect(430, 12, 440, 21)},
        {3, CRect(57, 29, 177, 54)},    // bongrove.png 120 x 50, two frames
        {5, CRect(540, 235, 580, 249)}, // cancel.png 40 x 42, three frames
        {9, CRect(471, 273, 523, 293)}, // freeze.png 52 x 40, two frames
        {10, CRect(395, 226, 445, 248)}, // dnd.png 50 x 44, half its height
        {11, CRect(448, 226, 492, 249)}, // dnd4.png 44 x 46
        {14, CRect(423, 258, 513, 274)}, // replay.png 90 x 48, three frames
        {15, CRect(522, 258, 614, 275)}, // revreplay.png 92 x 51
        {17, CRect(18, 77, 26, 219)},    // VUBck.png whole
        {32, CRect(612, 241, 648, 242)}, // line.png whole
        {39, CRect(612, 248, 622, 257)}, // LED 0 of the group
        {40, CRect(473, 209, 503, 220)}, // 1224.png 30 x 44, four frames
        {41, CRect(0, 0, 5000, 5000)},   // no bitmap: plain
        {43, CRect(55, 77, 385, 227)},   // mask.png whole
    };
    for (const auto& c : cases) {
        ASSERT_NE(gui->getControl(c.row), nullptr) << c.row;
        EXPECT_EQ(gui->getControl(c.row)->getViewSize(), c.rect) << "row " << c.row;
    }
    auto* dot = dynamic_cast<CDotWalk*>(gui->getControl(6));
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->getViewSize(), CRect(423, 251, 553, 254));
    // Row 5 is momentary; the panes of the drop areas report drags, the plain panes do not.
    auto* pane = dynamic_cast<CPane*>(gui->getControl(10));
    EXPECT_TRUE(pane->dragOut);
    EXPECT_FALSE(dynamic_cast<CPane*>(gui->getControl(43))->dragOut);
}

TEST_F(ControlTable, TheDistortionPositionGroupHasFourLedsElevenPixelsApartOnThePage) {
    auto* group = dynamic_cast<CLed*>(gui->getControl(kRowDistPos));
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->getNumChildren(), 3);
    for (int64_t i = 0; i < 3; ++i) {
        CLed* led = group->getChild(i);
        ASSERT_NE(led, nullptr);
        EXPECT_EQ(led->getViewSize(), CRect(612, 248 + 11 * (i + 1), 622, 257 + 11 * (i + 1))) << i;
        EXPECT_EQ(led->getParentView(), gui->getPage(0)) << i;
    }
}

TEST_F(ControlTable, UndoAndRedoShownAfterOpeningLieOverThePageAndTakePresses) {
    for (int64_t row : {kRowUndo, kRowRedo}) {
        CControl* led = gui->getControl(row);
        ASSERT_NE(led, nullptr);
        led->setVisible(true);
    }
    gui->idle();
    for (int64_t row : {kRowUndo, kRowRedo}) {
        CControl* led = gui->getControl(row);
        const CPoint at = centre(frameRectOf(led));
        // The stand-in onoff.png is one colour; the page under it is back.png's.
        EXPECT_EQ(pixel(at), artColour("onoff.png")) << "row " << row;
        // Pressing one may hide the other (an empty history): show it again for its own press.
        led->setVisible(true);
        frame->platformOnMouseMoved(at, 0);
        frame->platformOnMouseDown(at, kLButton);
        EXPECT_EQ(frame->getMouseDownView(), led) << "row " << row;
        frame->platformOnMouseUp(at, kLButton);
    }
}

TEST_F(ControlTable, TheFilterSwitchSetsItsParameterQuietlyAndTheHostRedrawsOnceAtTheNextIdle) {
    CControl* button = gui->getControl(kRowLowpassType);
    ASSERT_NE(button, nullptr);
    const float before = gui->getParameterValue(kLpType);
    p->host.calls.clear();
    click(centre(frameRectOf(button)));
    EXPECT_NE(gui->getParameterValue(kLpType), before);
    EXPECT_FLOAT_EQ(gui->getParameterValue(kLpType), button->getValue());
    EXPECT_TRUE(p->host.of(audioMasterBeginEdit).empty());
    EXPECT_TRUE(p->host.of(audioMasterEndEdit).empty());
    EXPECT_TRUE(p->host.of(audioMasterAutomate).empty());
    EXPECT_TRUE(p->host.of(audioMasterUpdateDisplay).empty());
    gui->idle();
    gui->idle();
    EXPECT_EQ(p->host.of(audioMasterUpdateDisplay).size(), 1u);
}

TEST(LedGroupLayout, SixLedsThreeToALineStartEachNewLineAtTheTruncatedOffset) {
    // Rows of 10 pixels' step, lines 7 apart: a new line begins where k reaches p, its offset
    // ((n - lines * p - 1) * dx) / 2 truncated toward zero (-5 for the second new line).
    const std::vector<factory::GroupOffset> rows = factory::groupOffsets(6, 0, 3, 10, 7);
    const int64_t expectRows[6][2] = {{0, 0}, {10, 0}, {20, 0}, {10, 7}, {20, 7}, {-5, 14}};
    ASSERT_EQ(rows.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(rows[i].x, expectRows[i][0]) << i;
        EXPECT_EQ(rows[i].y, expectRows[i][1]) << i;
    }
    // Columns swap the roles of dx and dy.
    const std::vector<factory::GroupOffset> columns = factory::groupOffsets(6, 90, 3, 7, 10);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(columns[i].x, expectRows[i][1]) << i;
        EXPECT_EQ(columns[i].y, expectRows[i][0]) << i;
    }
    EXPECT_TRUE(factory::groupOffsets(0, 0, 3, 10, 7).empty());
}
