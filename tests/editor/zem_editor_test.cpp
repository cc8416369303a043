// The editor base: tag lists, the row map built at construction, the edit brackets sent to the host,
// the forwarders, and the special tags.

#include "editor_fixture.h"
#include "editor/gui/gui_tables.h"
#include "plugin/param_table.h"

#include <gtest/gtest.h>

using namespace editortest;

// The first append fills the head node itself, here a local, and each of the two later ones adds a
// node linked both ways. Three values therefore make the head and two further nodes.
TEST(TagList, AppendKeepsValuesInOrderOnePerNode) {
    CTagList list;
    EXPECT_TRUE(list.isEmpty());
    list.append(3);
    list.append(7);
    list.append(9);
    EXPECT_EQ(list.value, 3);
    ASSERT_NE(list.next, nullptr);
    EXPECT_EQ(list.next->value, 7);
    EXPECT_EQ(list.next->previous, &list);
    ASSERT_NE(list.next->next, nullptr);
    EXPECT_EQ(list.next->next->value, 9);
    EXPECT_EQ(list.next->next->previous, list.next);
    // The walk stops at the node without a next: the last value was appended into a new node.
    EXPECT_EQ(list.next->next->next, nullptr);
    EXPECT_EQ(listValues(list), (std::vector<int64_t>{3, 7, 9}));
}

TEST(TagList, ALongChainIsReleasedWithoutRecursion) {
    // Deep enough that a recursive release would run out of stack.
    CTagList list;
    list.value = 0;
    // Linking by hand at a kept tail costs the same for every node, so a million of them take no
    // walk from the head.
    CTagList* last = &list;
    for (int i = 1; i < 1000000; ++i) {
        // The test deletes none of these nodes. They hang from the local head, whose destructor
        // has to release them when the scope ends, and returning from there is the real check.
        CTagList* node = new CTagList;
        node->value = i;
        node->previous = last;
        last->next = node;
        last = node;
    }
    EXPECT_EQ(list.next->value, 1);
}

TEST(EditorConstruction, TheRowMapAndTagListsComeFromTheTable) {
    PlugWithEditor p;
    ASSERT_NE(p.gui, nullptr);
    EXPECT_EQ(p.plug->getEditor(), p.gui);
    EXPECT_EQ(p.plug->getAeffect()->flags & effFlagsHasEditor, effFlagsHasEditor);
    // Pairs of parameter and row: {0, 16} says that row 16 belongs in the tag list of parameter 0.
    const std::vector<std::pair<int, int64_t>> expected = {{0, 16}, {1, 26}, {2, 21},  {3, 24},  {4, 23},
                                                           {5, 22}, {6, 25}, {7, 28},  {8, 29},  {9, 30},
                                                           {10, 31}, {51, 14}, {52, 15}, {53, 39}, {54, 40}};
    for (int param = 0; param < CZemEditor::kNumTagLists; ++param) {
        // A parameter without a pair leaves this vector empty, so its tag list must then yield no
        // values either.
        std::vector<int64_t> want;
        for (const auto& e : expected)
            if (e.first == param) want.push_back(e.second);
        EXPECT_EQ(listValues(p.gui->getTagList(param)), want) << "parameter " << param;
    }
    for (int64_t row = 0; row < kNumControlRows; ++row) {
        EXPECT_EQ(p.gui->getRowParameter(row), CGui::controlTable[row].parameter) << "row " << row;
        ASSERT_NE(p.gui->getRecord(row), nullptr);
        EXPECT_EQ(p.gui->getRecord(row)->page, CGui::controlTable[row].page) << "row " << row;
        // Construction fills the map and the records alone; a row has no control while the editor
        // is not open.
        EXPECT_EQ(p.gui->getControl(row), nullptr);
    }
    EXPECT_FALSE(p.gui->isOpened());
    EXPECT_TRUE(p.gui->isAboutClosed());
    EXPECT_EQ(p.gui->getAboutView(), nullptr);
}

TEST(EditorConstruction, RowsOutsideTheTableHaveNoParameterOrRecord) {
    PlugWithEditor p;
    // The first two are the nearest misses, one below row 0 and one past the last row. The other
    // two are tags in real use that name no row, so a lookup has to check the range before it
    // indexes the table.
    for (int64_t row : {int64_t(-1), int64_t(kNumControlRows), int64_t(CZemEditor::kTagOpenAbout),
                        int64_t(kTagEqualiserView)}) {
        EXPECT_EQ(p.gui->getRowParameter(row), -1);
        EXPECT_EQ(p.gui->getRecord(row), nullptr);
        EXPECT_EQ(p.gui->getControl(row), nullptr);
    }
}

TEST(EditorConstruction, WithoutAFactoryThePlugInHasNoEditor) {
    // Must come before the plug-in is built, because the editor and its flag are settled by the
    // time the constructor returns.
    setEditorFactory(nullptr);
    CPlug plug(RecordingHost::callback);
    EXPECT_EQ(plug.getEditor(), nullptr);
    EXPECT_EQ(plug.getAeffect()->flags & effFlagsHasEditor, 0);
}

TEST(EditBrackets, TheHostGetsOneBeginAndOneEndPerHostParameter) {
    PlugWithEditor p;
    p.gui->beginEdit(kRowAttack);
    p.gui->beginEdit(kRowAttack); // only moves the last edited row
    EXPECT_TRUE(p.gui->isEditing());
    EXPECT_EQ(p.gui->getLastEditedRow(), kRowAttack);
    p.gui->endEdit(kRowAttack);
    p.gui->endEdit(kRowAttack); // a second end of a closed bracket goes nowhere
    EXPECT_FALSE(p.gui->isEditing());
    // Comparing the whole call log, not just a count, also rules out stray calls and a wrong
    // order.
    EXPECT_EQ(p.host.calls, (std::vector<HostCall>{{audioMasterBeginEdit, kAttack, 0.f}, {audioMasterEndEdit, kAttack, 0.f}}));
}

TEST(EditBrackets, EndOfRowMinusOneClosesTheLastEditedRow) {
    PlugWithEditor p;
    p.gui->beginControlEdit(kRowRelease);
    // Row -1 stands for the last edited row, here kRowRelease, so the host receives the end for
    // kRelease although the caller names no row.
    p.gui->endControlEdit(-1);
    EXPECT_FALSE(p.gui->isEditing());
    EXPECT_EQ(p.host.calls, (std::vector<HostCall>{{audioMasterBeginEdit, kRelease, 0.f}, {audioMasterEndEdit, kRelease, 0.f}}));
}

TEST(EditBrackets, RowsTheHostDoesNotKnowOrOutsideTheTableSendNothing) {
    PlugWithEditor p;
    // The filter switch (a parameter the host does not know), the logo (unbound), and tags of the
    // about box, the equaliser view and none.
    const int32_t tags[] = {kRowLowpassType,           kRowLogo,          CZemEditor::kTagOpenAbout, CZemEditor::kTagCloseAbout,
                            CZemEditor::kTagAboutLink, kTagEqualiserView, -1,                        kNumControlRows};
    // The editing state and the last edited row follow each of these tags even though no bracket
    // reaches the host. With -1 the last edited row becomes -1 itself, so ending it finds no
    // parameter to close.
    for (int32_t tag : tags) {
        p.gui->beginEdit(tag);
        EXPECT_TRUE(p.gui->isEditing());
        EXPECT_EQ(p.gui->getLastEditedRow(), tag);
        p.gui->endEdit(tag);
        EXPECT_FALSE(p.gui->isEditing());
    }
    EXPECT_TRUE(p.host.calls.empty());
}

TEST(EditBrackets, CloseEndsEveryBracketStillOpen) {
    PlugWithEditor p;
    p.gui->beginEdit(kRowAttack);
    p.gui->beginEdit(kRowThreshold);
    p.gui->close();
    EXPECT_FALSE(p.gui->isEditing());
    const auto ends = p.host.of(audioMasterEndEdit);
    ASSERT_EQ(ends.size(), 2u);
    // The bracket begun last ends first here: threshold, then attack.
    EXPECT_EQ(ends[0].index, kThresh);
    EXPECT_EQ(ends[1].index, kAttack);
    // The open mark of each host parameter must drop too, not just the general editing state.
    for (int32_t param = 0; param < CZemEditor::kHostParameters; ++param) EXPECT_FALSE(p.gui->isHostEditOpen(param));
}

TEST(Forwarders, HostParametersAreAutomatedOthersAreQuietWithOneDisplayUpdate) {
    PlugWithEditor p;
    p.gui->setParameterAutomated(kAttack, 0.25f);
    EXPECT_EQ(p.host.of(audioMasterAutomate), (std::vector<HostCall>{{audioMasterAutomate, kAttack, 0.25f}}));
    EXPECT_FLOAT_EQ(p.gui->getParameterValue(kAttack), 0.25f);
    // Empties the log so that the automation call above does not count in the quiet case below.
    p.host.calls.clear();
    p.gui->setParameterAutomated(kLpType, 1.f);
    p.gui->setParameterAutomated(kDistPost, 2.f / 128.f);
    // Nothing is sent while the values are being set; the display update waits for idle.
    EXPECT_TRUE(p.host.calls.empty());
    EXPECT_FLOAT_EQ(p.gui->getParameterValue(kLpType), 1.f);
    EXPECT_EQ(p.plug->getLowpassType(), CPlug::kLowpassFourPole);
    // The two quiet changes share one pending update. The first idle sends it and the second finds
    // nothing left to send, so the log ends with a single call.
    p.gui->idle();
    p.gui->idle();
    EXPECT_EQ(p.host.calls, (std::vector<HostCall>{{audioMasterUpdateDisplay, 0, 0.f}}));
}

TEST(Forwarders, DisplayTextsComeFromThePlugIn) {
    PlugWithEditor p;
    // The buffers start with different texts, so two calls that write nothing would fail the
    // comparison instead of passing it.
    char fromEditor[64] = "x";
    char fromPlug[64] = "y";
    p.gui->getParameterDisplay(kAttack, fromEditor);
    p.plug->getParameterDisplay(kAttack, fromPlug);
    EXPECT_STREQ(fromEditor, fromPlug);
    EXPECT_GT(std::strlen(fromEditor), 0u);
}

TEST(SpecialTags, MarkersAreDealtWithWhateverTheTagAndAboutTagsNeedAnAboutView) {
    PlugWithEditor p;
    struct Case {
        int64_t tag;
        float value;
        bool dealt;
    };
    // The values 65534 and 65535 count as markers: the first is dealt with for tags 21 and -1, the
    // second for 21 and 100005. Their neighbour 65533 is an ordinary value. A float holds these
    // whole numbers exactly, so telling them apart is reliable.
    const Case cases[] = {
        {100005, 0.f, false}, // no about view: nothing opens
        {100006, 0.f, false}, {100007, 0.f, false}, {21, 0.5f, false},
        {21, 65534.0f, true}, {21, 65535.0f, true},   {100005, 65535.0f, true},
        {3, 65533.0f, false}, {-1, 65534.0f, true},
    };
    for (const Case& c : cases) EXPECT_EQ(p.gui->handleSpecialTag(c.tag, nullptr, c.value), c.dealt) << c.tag;
    // Dealing with a marker on an about tag must not open the about box as a side effect.
    EXPECT_TRUE(p.gui->isAboutClosed());
    EXPECT_EQ(p.gui->getHoveredList(), nullptr);
}
