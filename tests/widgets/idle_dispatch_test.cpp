// A control that asks for idle processing from inside a mouse handler: the frame only redraws, and the
// editor's idle (which may reach the host or remove the control) waits for an idle from outside.
#include "widget_fixture.h"

#include "widgets/cled.h"

using namespace VSTGUI;
using widgettest::Calls;

namespace {

class IdleDispatchTest : public widgettest::WidgetTest {};

TEST_F(IdleDispatchTest, AClickOnATogglingLedRedrawsWithoutTheEditorsIdle) {
    CLed* led =
        add(new CLed(0, CRect(10, 10, 30, 30), &listener, 2, strip("t.png", 20, 20, 2), 1, 0, 0, false));
    led->setValue(0.f);
    EXPECT_EQ(frameAt(20, 20), 0);
    click(20, 20);
    EXPECT_TRUE(led->isLit());
    EXPECT_EQ(editor.calls, (Calls{"begin 2", "end 2"}));
    EXPECT_EQ(frameShown(20, 20), 1); // drawn inside the click, before any idle from outside
    frame->doIdleStuff();             // outside a dispatch it still reaches the editor
    EXPECT_EQ(editor.calls, (Calls{"begin 2", "end 2", "idle"}));
}

TEST_F(IdleDispatchTest, AnEditorIdleThatRemovesTheLedIsNotCalledDuringTheClick) {
    CLed* led =
        add(new CLed(0, CRect(10, 10, 30, 30), &listener, 2, strip("r.png", 20, 20, 2), 1, 0, 0, false));
    bool removed = false;
    editor.onIdle = [&] {
        if (!removed) frame->removeView(led, true);
        removed = true;
    };
    click(20, 20);
    EXPECT_FALSE(removed);
    EXPECT_FALSE(led->isLit()); // a new LED starts lit: the click toggled it
    frame->doIdleStuff();
    EXPECT_TRUE(removed);
    EXPECT_EQ(frame->getNbViews(), 0);
}

} // namespace
