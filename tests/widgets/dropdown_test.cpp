// Drop-down selectors through an offscreen frame: opening, choosing, closing, the button, the edit
// field, values, the lifetime of an open popup and the drawing.
#include "widgets/cdropdownbutton.h"
#include "widgets/cdropdownlst.h"
#include "widgets/cdropdownlstai.h"
#include "widgets/cparamlist.h"

#include "offscreen_frame_fixture.h"
#include "widget_test_support.h"

#include <cmath>
#include <limits>

using namespace VSTGUI;
using widgettest::px;

namespace {

// Records "list 65535", "sel 0.015625": who reported and its value.
class MarkerListener : public IControlListener {
public:
    // Kept in order of arrival. Tests clear it just before the step they look at, so an expected
    // vector checks the number and the order of the reports as well as their values.
    std::vector<std::string> calls;
    // Compared by address only, never dereferenced. While it is null, or does not match the
    // sender, a report is labelled "list", so a test that builds its own selector must set it
    // before the first press.
    CControl* selector = nullptr;
    void valueChanged(CControl* c) override {
        char v[32];
        // "%g" drops trailing zeros and keeps six significant digits, enough to show n / 128
        // exactly for the small n used here: 2 / 128 prints as 0.015625.
        std::snprintf(v, sizeof v, "%g", static_cast<double>(c->getValue()));
        calls.push_back(std::string(c == selector ? "sel " : "list ") + v);
    }
};

// Counts its draws and otherwise behaves as the base class, so a test can tell how many idles
// really repainted the selector.
class CountingDropdown : public CDropdownLst {
public:
    using CDropdownLst::CDropdownLst;
    int draws = 0;
    void draw(CDrawContext* context) override {
        ++draws;
        CDropdownLst::draw(context);
    }
};

class Dropdown : public widgettest::OffscreenFrameTest {
protected:
    // With addToFrame false the caller adds the selector itself, which lets a test create the edit
    // field before the selector joins the frame. Only one selector per test can be told apart,
    // since the listener remembers the last one made.
    CountingDropdown* makeSelector(std::initializer_list<const char*> entries, bool addToFrame = true) {
        auto* s = new CountingDropdown(CRect(20, 20, 120, 40), &markers, 5, nullptr, nullptr, 0, 0);
        // The text "*SPACE*" sets the second argument and makes the entry a separator. It takes up
        // a row in the list but is not counted by getEntryCount().
        for (const char* e : entries) s->addEntry(e, std::strcmp(e, "*SPACE*") == 0);
        // rowY() has this height built in; changing one without the other makes the presses land
        // on wrong rows.
        s->getList()->setRowHeight(20);
        s->getList()->updateSize(); // the separators count too
        markers.selector = s;
        if (addToFrame) add(s);
        return s;
    }
    // The frame y of row r's middle in the open list.
    CCoord rowY(CDropdownLst* s, int r) { return s->getList()->getViewSize().top + 20 * r + 10; }
    // Looks for the list among the frame's own children, so the tests can check that the popup was
    // really taken out, separately from what isOpen() says.
    bool listInFrame(CDropdownLst* s) { return frame->isChild(s->getList()); }
    MarkerListener markers;
};

// Follows one popup through its whole cycle: open, choose the third row, close, repaint, then
// choose the same row again without and with a title.
TEST_F(Dropdown, OpenChooseAndClose) {
    CountingDropdown* s = makeSelector({"A", "B", "C", "D"});
    s->setValue(0);
    EXPECT_STREQ(s->getSelectedText(), "A");
    EXPECT_EQ(s->getList()->getViewSize(), CRect(20, 40, 120, 40 + 4 * 20)); // below the selector

    EXPECT_EQ(press(50, 30), kMouseDownEventHandledButDontNeedMovedOrUpEvents);
    EXPECT_TRUE(s->isOpen());
    // The last child of the frame is the topmost one, so the popup covers the views added before
    // it.
    EXPECT_EQ(frame->getView(frame->getNbViews() - 1), s->getList()); // on top
    EXPECT_EQ(frame->getFocusView(), s->getList());
    EXPECT_EQ(markers.calls, (std::vector<std::string>{"list 65535"}));
    // The list's own value serves as a popup marker, not as a selection: 65535 after opening and
    // 65534 after closing. The chosen entry is read from the selector.
    EXPECT_EQ(s->getList()->getValue(), 65535.f);

    frame->idle(); // the rows learn their places
    markers.calls.clear();
    editor.calls.clear();
    EXPECT_EQ(press(50, rowY(s, 2)), kMouseEventHandled);
    EXPECT_FALSE(s->isOpen());
    EXPECT_FALSE(listInFrame(s));
    // The order matters: the list reports its closing first and the selector its new value second,
    // so a listener sees the popup closed before the choice arrives.
    EXPECT_EQ(markers.calls, (std::vector<std::string>{"list 65534", "sel 0.015625"}));
    EXPECT_EQ(editCalls(), (std::vector<std::string>{"begin 9999", "end 9999"}));
    // An entry's value is its index divided by 128, whatever the number of entries: the third
    // entry gives 2 / 128 = 0.015625.
    EXPECT_FLOAT_EQ(s->getValue(), 2.f / 128.f);
    EXPECT_STREQ(s->getSelectedText(), "C");
    EXPECT_EQ(frame->getFocusView(), nullptr);

    // Drawn at three idles, then no more.
    s->draws = 0;
    for (int i = 0; i < 5; ++i) frame->idle();
    EXPECT_EQ(s->draws, 3);

    // The same entry again reports only the popup's markers; with a title it reports the selector too.
    for (bool titled : {false, true}) {
        // The title set in the second pass stays for the rest of the test. Both passes press the
        // entry that is already selected, so the value cannot be the cause of the extra report.
        if (titled) s->setTitle("Title");
        press(50, 30);
        frame->idle();
        markers.calls.clear();
        press(50, rowY(s, 2));
        if (titled)
            EXPECT_EQ(markers.calls, (std::vector<std::string>{"list 65534", "sel 0.015625"}));
        else
            EXPECT_EQ(markers.calls, (std::vector<std::string>{"list 65534"}));
    }
    // Choosing an entry does not replace the title; only setTitle(nullptr) below takes it away.
    EXPECT_STREQ(s->getTitle(), "Title");
    s->setTitle(nullptr);
    EXPECT_EQ(s->getTitle(), nullptr);
}

// A copied list must stand alone as an ordinary list control, with no link back to the selector it
// came from.
TEST_F(Dropdown, ACopyOfTheListHasNoOwnerAndOutlivesTheSelector) {
    CountingDropdown* s = makeSelector({"A", "B", "C", "D"});
    auto* copy = static_cast<CLst*>(s->getList()->newCopy());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getOwner(), nullptr);
    copy->setValue(0.25f);
    EXPECT_EQ(copy->getValue(), 0.25f); // its own value, no popup marker
    guitest::RecordingListener own;
    // The copy gets a listener of its own, so a report that still went through the selector would
    // show up in markers instead.
    copy->setListener(&own);
    // The frame holds the selector's last reference, so this destroys it. If the copy still
    // pointed to its former owner, the press below would use freed memory.
    frame->removeView(s); // the selector and its list are gone
    add(copy);
    frame->idle(); // the rows learn their places
    markers.calls.clear();
    EXPECT_EQ(press(50, copy->getViewSize().top + 20 * 2 + 10), kMouseEventHandled);
    // A list without an owner scales by its number of entries, 2 / 4 = 0.5, where the selector
    // would report 2 / 128.
    EXPECT_EQ(own.values, std::vector<float>{0.5f}); // the third of four entries, reported by the copy
    EXPECT_TRUE(markers.calls.empty());
}

TEST_F(Dropdown, AClickOutsideOrOnASeparator) {
    CountingDropdown* s = makeSelector({"A", "*SPACE*", "B"});
    // Three rows but two entries: from here on, row numbers and entry indices differ after the
    // separator.
    EXPECT_EQ(s->getEntryCount(), 2);
    s->setValue(0);
    press(50, 30);
    frame->idle();
    markers.calls.clear();
    // The point lies outside both the selector and the list, which covers x 20 to 120 and y 40 to
    // 100.
    EXPECT_EQ(press(250, 250), kMouseEventHandled); // the open list takes every press
    EXPECT_FALSE(s->isOpen());
    // Only the closing marker arrives. The selector stays silent because nothing was chosen.
    EXPECT_EQ(markers.calls, (std::vector<std::string>{"list 65534"}));
    EXPECT_FLOAT_EQ(s->getValue(), 0.f);

    press(50, 30);
    frame->idle();
    markers.calls.clear();
    press(50, rowY(s, 1)); // the separator: nothing chosen, the list stays
    EXPECT_TRUE(listInFrame(s));
    EXPECT_TRUE(s->isOpen());
    EXPECT_TRUE(markers.calls.empty());
    EXPECT_EQ(s->getList()->getValue(), 65534.f); // its open flag is cleared all the same
    press(50, rowY(s, 2));
    // B sits in row 2 but is entry 1, so the value is 1 / 128 = 0.0078125. The press also shows
    // that the list still works after the one on the separator.
    EXPECT_EQ(markers.calls, (std::vector<std::string>{"list 65534", "sel 0.0078125"}));
    EXPECT_STREQ(s->getSelectedText(), "B");
}

// The selector sits inside a container here, so its position must be converted to frame
// coordinates before the popup can be placed.
TEST_F(Dropdown, PopupModeOneOpensBelowTheSelectorInItsPage) {
    auto* page = add(new CViewContainer(CRect(50, 100, 250, 250)));
    auto* s = new CountingDropdown(CRect(10, 10, 110, 30), &markers, 5, nullptr, nullptr, 0, 0);
    markers.selector = s;
    for (const char* e : {"A", "B", "C"}) s->addEntry(e);
    s->getList()->setRowHeight(20);
    s->setPopupMode(1);
    page->addView(s);
    // The page starts at (50, 100) and the selector at (10, 10) within it, so on the frame it
    // covers x 60 to 160 and y 110 to 130.
    press(70, 120);
    ASSERT_TRUE(s->isOpen());
    // The popup is a child of the frame and not of the page, so the page's edges do not clip it.
    EXPECT_TRUE(listInFrame(s));
    const CRect r = s->getList()->getViewSize();
    // Page offset plus selector position: 50 + 10 = 60 across, and 100 + 30 = 130 down, the
    // selector's lower edge.
    EXPECT_EQ(r.left, 60);
    EXPECT_EQ(r.top, 130);
    // Comes to 63, one unit more per row than the bare row height.
    EXPECT_EQ(r.getHeight(), 3 * 20 + 3); // recomputed from the row rectangle
    EXPECT_EQ(s->getList()->getInsideRect(), r);
    frame->idle();
    // y = 160 lies in the second row, whether or not the extra unit per row is counted.
    press(70, 130 + 20 + 10);
    EXPECT_FALSE(s->isOpen());
    EXPECT_FALSE(listInFrame(s));
    EXPECT_STREQ(s->getSelectedText(), "B");
}

// Three ways to close a popup without choosing: the pointer leaving the frame, the focus going
// elsewhere, and the button beside the selector.
TEST_F(Dropdown, TrackMouseAndLostFocus) {
    CountingDropdown* s = makeSelector({"A", "B", "C"});
    auto* button = add(new CDropdownButton(CRect(120, 20, 140, 40), s, 0, 20, nullptr));
    // The button's constructor registers it with the selector it is given; no separate call is
    // needed.
    EXPECT_EQ(s->getButton(), button);
    CLst* list = s->getList();
    press(50, 30);
    frame->idle();
    // On the list: a row is hovered.
    EXPECT_TRUE(list->trackMouse(50, rowY(s, 1)));
    EXPECT_EQ(list->getHoverRow(), 1);
    // Off the list but inside the frame: nothing changes.
    EXPECT_FALSE(list->trackMouse(250, 250));
    EXPECT_TRUE(s->isOpen());
    EXPECT_EQ(list->getHoverRow(), 1);
    // Outside the frame: the popup closes.
    markers.calls.clear();
    EXPECT_FALSE(list->trackMouse(350, 50));
    EXPECT_FALSE(s->isOpen());
    // Closing also clears the hovered row, so the next opening does not start with an old
    // highlight.
    EXPECT_EQ(list->getHoverRow(), -1);
    EXPECT_EQ(markers.calls, (std::vector<std::string>{"list 65534"}));

    // Losing the focus with the pointer on the list keeps it open.
    press(50, 30);
    // The move comes after the press because the decision on losing the focus depends on where the
    // pointer is at that moment.
    move(50, rowY(s, 0), 0);
    frame->setFocusView(nullptr);
    EXPECT_TRUE(s->isOpen());
    // With the pointer elsewhere it closes.
    frame->setFocusView(list);
    move(250, 250, 0);
    frame->setFocusView(nullptr);
    EXPECT_FALSE(s->isOpen());

    // The button opens and closes; the list keeps the focus it took.
    editor.calls.clear();
    EXPECT_EQ(press(130, 30), kMouseEventHandled);
    EXPECT_TRUE(s->isOpen());
    EXPECT_EQ(frame->getFocusView(), list);
    // The button is already up again after the press, before its release arrives.
    EXPECT_FALSE(button->isPressed());
    release(130, 30);
    EXPECT_EQ(editCalls(), (std::vector<std::string>{"begin 0", "end 0"}));
    CPoint p(130, 30);
    // Called directly because a press through the frame would go to the open list and never reach
    // the button.
    EXPECT_EQ(button->onMouseDown(p, kLButton), kMouseEventHandled); // the open list covers the button
    EXPECT_FALSE(s->isOpen());
    // Closing by the button hands the focus back to the selector, whereas choosing a row leaves
    // the frame without a focus view.
    EXPECT_EQ(frame->getFocusView(), s);
    button->onMouseUp(p, kLButton);
    // Alt only asks for idle processing; inside the press the frame only redraws and does not call
    // the editor's idle.
    editor.calls.clear();
    EXPECT_EQ(press(130, 30, kLButton | kAlt), kMouseEventHandled);
    EXPECT_FALSE(s->isOpen());
    EXPECT_TRUE(editor.calls.empty());
    // The mouse switch reaches the button.
    s->setMouseEnabled(false);
    EXPECT_FALSE(button->getMouseEnabled());
    s->setMouseEnabled(true);
    button->moveHorizontally(5);
    EXPECT_EQ(button->getViewSize(), CRect(125, 20, 145, 40));
    // The area that takes the mouse must move along with the visible rectangle, or the button
    // would answer at its old place.
    EXPECT_EQ(button->getMouseableArea(), button->getViewSize());
}

// With an edit field, a press on the selector edits the selected entry's text in place of opening
// the popup.
TEST_F(Dropdown, RenamingThroughTheEditField) {
    CountingDropdown* s = makeSelector({"Alpha", "Beta"}, false);
    s->createEditField();
    s->createEditField(); // one field only
    add(s);
    CZemTextEd* field = s->getEditField();
    ASSERT_NE(field, nullptr);
    // The test never adds the field itself: it enters the frame with the selector and stays hidden
    // until a press.
    EXPECT_TRUE(frame->isChild(field));
    EXPECT_FALSE(field->isVisible());
    s->setValue(1.f / 128.f);
    press(50, 30);
    EXPECT_TRUE(field->isVisible());
    EXPECT_EQ(frame->getFocusView(), field);
    EXPECT_STREQ(field->getText(), "Beta");
    EXPECT_FALSE(s->isOpen());
    markers.calls.clear();
    // Four backspaces, one for each letter of "Beta", so that the typed text replaces the old name
    // and does not extend it.
    for (int i = 0; i < 4; ++i) {
        VstKeyCode k;
        k.virt = VKEY_BACK;
        frame->onKeyDown(k);
    }
    for (char c : std::string("Gamma")) {
        VstKeyCode k;
        k.character = c;
        frame->onKeyDown(k);
    }
    VstKeyCode enter;
    enter.virt = VKEY_RETURN;
    frame->onKeyDown(enter);
    EXPECT_FALSE(field->isVisible());
    // Return stores the text in the list entry and in the selector's own copy of the shown text;
    // both have to change together.
    EXPECT_STREQ(s->getList()->getEntryText(1), "Gamma");
    EXPECT_STREQ(s->getSelectedText(), "Gamma");
    // Renaming is reported although the value is still 1 / 128, so a listener must not take the
    // report as a sign of a new selection.
    EXPECT_EQ(markers.calls, (std::vector<std::string>{"sel 0.0078125"}));
    // The field leaves with the selector.
    s->remember();
    // The extra reference taken above keeps the selector alive here, so the field leaves because
    // of the removal and not because of the destructor.
    frame->removeView(s);
    EXPECT_FALSE(frame->isChild(field));
    s->forget();
}

TEST_F(Dropdown, ValuesAndSteps) {
    CountingDropdown* s = makeSelector({"A", "B", "C", "D"});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float v;
        int64_t index;
    };
    // The index is value * 128 without its fraction, held between 0 and the last entry: 2.5 / 128
    // gives 2, 1.0 would give 128 and ends at 3, negative values and NaN give 0.
    const Case cases[] = {{3.f / 128.f, 3}, {1.f, 3}, {nan, 0}, {-1.f, 0}, {1e30f, 3}, {2.5f / 128.f, 2}};
    for (const Case& c : cases) {
        s->setValue(c.v);
        EXPECT_EQ(s->getSelectedIndex(), c.index) << c.v;
        EXPECT_STREQ(s->getSelectedText(), std::string(1, char('A' + c.index)).c_str()) << c.v;
        // NaN never equals itself, so the comparison below would fail even if it had been stored
        // unchanged.
        if (!std::isnan(c.v)) {
            // Only the index is limited. The value keeps what was set, even 1e30.
            EXPECT_EQ(s->getValue(), c.v); // stored as given
        }
    }
    s->setValue(3.f / 128.f);
    markers.calls.clear();
    s->stepSelection(true); // no entry after the last
    EXPECT_TRUE(markers.calls.empty());
    s->stepSelection(false);
    EXPECT_EQ(s->getSelectedIndex(), 2);
    EXPECT_EQ(markers.calls, (std::vector<std::string>{"sel 0.015625"}));
    s->setValue(0);
    // Stepping back from the first entry stays there; the selection does not wrap round to the
    // last.
    s->stepSelection(false);
    EXPECT_EQ(s->getSelectedIndex(), 0);

    s->removeAllEntries();
    EXPECT_EQ(s->getEntryCount(), 0);
    EXPECT_EQ(s->getSelectedText(), nullptr);
    s->setValue(0.5f);
    // An empty selector has index -1 and no text, so callers must expect a null text.
    EXPECT_EQ(s->getSelectedIndex(), -1);
    EXPECT_EQ(s->getSelectedText(), nullptr);
    s->addEntriesSplit("A;B;C", ';');
    EXPECT_EQ(s->getEntryCount(), 3);
    // Filling an emptied selector selects its first entry and sets the value to 0, dropping the
    // 0.5 set while it was empty.
    EXPECT_STREQ(s->getSelectedText(), "A");
    EXPECT_FLOAT_EQ(s->getValue(), 0.f);
    // The shown text is the selector's own copy: renaming the entry leaves it alone.
    s->getList()->setEntryText(0, "renamed");
    EXPECT_STREQ(s->getSelectedText(), "A");
}

TEST_F(Dropdown, ReleasedWithItsPopupOpen) {
    CountingDropdown* s = makeSelector({"A", "B"});
    press(50, 30);
    ASSERT_TRUE(s->isOpen());
    CLst* list = s->getList();
    // Keeps the list alive past its selector, so that it can still be examined below.
    list->remember();
    frame->removeView(s); // releases the selector, which closes its popup
    EXPECT_FALSE(frame->isChild(list));
    // Only the test's own reference is left: the frame and the selector have both given up theirs.
    EXPECT_EQ(list->getNbReference(), 1);
    list->forget();
    frame->idle();
}

TEST_F(Dropdown, TheFrameGoesFirstWithAPopupOpen) {
    CountingDropdown* s = makeSelector({"A", "B"});
    press(50, 30);
    ASSERT_TRUE(s->isOpen());
    // Lets the selector outlive the frame, so that its destructor runs with no frame to take the
    // popup out of.
    s->remember();
    frame->forget(); // the editor closes with the popup open
    // The test has just given up this reference, so the pointer must not be used again.
    frame = nullptr;
    // The list must have been detached when the frame went; a parent pointer left behind would
    // dangle when the selector is released below.
    EXPECT_EQ(s->getList()->getParentView(), nullptr);
    s->forget();
}

TEST_F(Dropdown, ACopyHasItsOwnListAndStartsClosed) {
    CountingDropdown* s = makeSelector({"A", "B", "C"});
    s->setTitle("T");
    s->setValue(1.f / 128.f);
    s->createEditField();
    press(50, 30 + 100); // nothing there
    // A setting made directly on the list, to show that the copy takes over the list's look and
    // not only its entries.
    s->getList()->setHighlightColor(kRedCColor);
    auto* copy = static_cast<CDropdownLst*>(static_cast<CDropdownLst*>(s)->newCopy());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->getList(), s->getList());
    // Unlike a list copied by itself, which has no owner, the list of a copied selector belongs to
    // the copy.
    EXPECT_EQ(copy->getList()->getOwner(), copy);
    EXPECT_EQ(copy->getEntryCount(), 3);
    EXPECT_STREQ(copy->getList()->getEntryText(2), "C");
    EXPECT_EQ(copy->getList()->getHighlightColor(), kRedCColor);
    EXPECT_STREQ(copy->getTitle(), "T");
    EXPECT_STREQ(copy->getSelectedText(), "B");
    // The original has an edit field at this point, so the field is deliberately not part of what
    // a copy takes over.
    EXPECT_EQ(copy->getEditField(), nullptr);
    EXPECT_EQ(copy->getButton(), nullptr);
    EXPECT_FALSE(copy->isOpen());
    frame->removeView(s); // the original goes first
    EXPECT_STREQ(copy->getList()->getEntryText(0), "A");
    // The copy was never added to a frame, so the test holds its only reference.
    copy->forget();
}

TEST_F(Dropdown, DrawsItsFaceAndText) {
    // Wide letters give enough solid text pixels for the counts below to be clear.
    CountingDropdown* s = makeSelector({"MMMM"});
    // The colours are far enough apart that the background matches neither of the two pixel tests
    // below, even where the edges of letters are blended.
    const CColor back(0, 0, 150, 255), rim(200, 100, 0, 255), text(255, 255, 0, 255), off(0, 230, 230, 255);
    s->setListBackColor(back);
    s->setListFrameColor(rim);
    s->setFontColor(text);
    s->setDisabledFontColor(off);
    s->setValue(0);
    // Counts inside the one-unit border, x 21 to 118 and y 21 to 38, so the frame line cannot be
    // taken for text.
    auto count = [&](auto pred) {
        int n = 0;
        for (int y = 21; y < 39; ++y)
            for (int x = 21; x < 119; ++x) n += pred(shown(x, y)) ? 1 : 0;
        return n;
    };
    auto isText = [](const guitest::Pixel& p) { return p.r > 200 && p.g > 200 && p.b < 80; };
    auto isOff = [](const guitest::Pixel& p) { return p.r < 60 && p.g > 180 && p.b > 180; };
    frame->idle();
    EXPECT_EQ(shown(115, 35), px(back));
    EXPECT_EQ(shown(20, 30), px(rim));
    // Right and bottom edges are exclusive: the rectangle ends at (120, 40), so its last pixel is
    // (119, 39).
    EXPECT_EQ(shown(119, 39), px(rim));
    EXPECT_GT(count(isText), 10);
    EXPECT_EQ(count(isOff), 0);
    s->setMouseEnabled(false);
    frame->idle();
    EXPECT_EQ(count(isText), 0);
    EXPECT_GT(count(isOff), 10);
    s->hidden = true;
    s->invalid();
    EXPECT_EQ(pixel(115, 35), px(kBlackCColor));
}

// The strike-through marks a selection that cannot be used: a blocked entry, or an index with no
// entry behind it.
TEST_F(Dropdown, TheActiveLookAndItsStrikeThrough) {
    auto* s = add(new CDropdownLstAI(CRect(20, 20, 120, 40), nullptr, 5, nullptr, nullptr, 0, 0));
    s->framed = false;
    for (const char* e : {"A", "B"}) s->addEntry(e);
    s->setValue(1.f / 128.f);
    s->setActive(false);
    EXPECT_EQ(s->getFontColor(), CColor(111, 0, 0, 255));
    // Switching to inactive sets both font colours, so the look is the same whether or not the
    // mouse is enabled.
    EXPECT_EQ(s->getDisabledFontColor(), CColor(111, 0, 0, 255));
    EXPECT_FALSE(s->getMouseEnabled());
    s->setActive(true);
    EXPECT_EQ(s->getFontColor(), kWhiteCColor);
    EXPECT_TRUE(s->getMouseEnabled());

    // Looks at one pixel at half height and right of the short text, where only the line can put a
    // yellowish green.
    auto strike = [&]() {
        const guitest::Pixel p = pixel(110, 30);
        return p.g > 100 && p.r > 50 && p.b < 60;
    };
    EXPECT_FALSE(strike());
    // One byte per entry, where 0 means blocked: entry 0 is free and entry 1, the selected one, is
    // not.
    const unsigned char map[] = {1, 0};
    s->getList()->setBlockMap(map, 2, 1, 0); // entry 1 blocked
    s->invalid();
    EXPECT_TRUE(strike());
    EXPECT_EQ(shown(119, 30), px(kBlackCColor)); // it stops 2 units inside the right edge
    EXPECT_FALSE(shown(116, 30) == px(kBlackCColor));
    // The line is centred at y = 30, so 29 is inside it and 27 clearly above.
    EXPECT_EQ(shown(110, 27), px(kBlackCColor)); // 3 wide
    EXPECT_FALSE(shown(110, 29) == px(kBlackCColor));
    s->getList()->setBlockMap(nullptr, 0, 1, 0);
    s->invalid();
    EXPECT_FALSE(strike());
    s->removeAllEntries(); // index 1 now lies past the entries
    s->invalid();
    EXPECT_TRUE(strike());
    s->hidden = true;
    s->invalid();
    // A hidden selector draws no line either, although its index still has no entry.
    EXPECT_FALSE(strike());

    // The context's frame colour and line width are as before the draw.
    s->hidden = false;
    widgettest::Canvas canvas(200, 100);
    canvas.ctx()->setFrameColor(kBlueCColor);
    canvas.ctx()->setLineWidth(2);
    // The index still lies past the entries, so this draw includes the strike-through, which needs
    // its own colour and width.
    s->draw(canvas.ctx());
    EXPECT_EQ(canvas.ctx()->getFrameColor(), kBlueCColor);
    EXPECT_EQ(canvas.ctx()->getLineWidth(), 2);
}

TEST(ParamList, NumberedNames) {
    CParamList list;
    EXPECT_EQ(list.getCount(), 0);
    // An index outside the list gives the id -1 and a null name, without an error of another kind.
    EXPECT_EQ(list.getId(0), -1);
    EXPECT_EQ(list.getName(0), nullptr);
    list.add(7, "seven");
    const char* first = list.getName(0);
    // A hundred more entries should outgrow any small first allocation, which is when a stored
    // name could move.
    for (int i = 0; i < 100; ++i) list.add(i, "more");
    list.add(9, nullptr);
    // The same pointer as before: names keep their address while the list grows, so a caller may
    // hold on to one.
    EXPECT_EQ(list.getName(0), first);
    EXPECT_STREQ(first, "seven");
    EXPECT_EQ(list.getId(0), 7);
    EXPECT_EQ(list.getCount(), 102);
    // The null name was stored as an empty string at index 1 + 100 = 101, so null is left to mean
    // "no such entry".
    EXPECT_STREQ(list.getName(101), "");
    // With nothing selected by hand, the current entry is the one added last.
    EXPECT_EQ(list.getCurrentId(), 9);
    EXPECT_EQ(list.getId(-1), -1);
    EXPECT_EQ(list.getName(102), nullptr);
}

} // namespace
