// The editor at a scale factor of 2 in a real window: the window has twice the pixels and a press at a
// control's pixel centre reaches that control.

#include "x11_test_support.h"

#include "editor/gui/gui.h"
#include "platform/gui/cbitmap.h"
#include "platform/os/bundle_location.h"
#include "plugin/plug.h"

#include <cstdlib>
#include <vector>

using namespace x11test;

namespace {

std::vector<VstInt32> gEdits; // begin and end edits the host heard, as +index / -(index + 1)

VstIntPtr hostCallback(AEffect*, VstInt32 opcode, VstInt32 index, VstIntPtr, void*, float) {
    // 2400 is the number by which a VST host says it speaks version 2.4; opcodes other than this
    // one and the two edit ones get 0.
    if (opcode == audioMasterVersion) return 2400;
    if (opcode == audioMasterBeginEdit) gEdits.push_back(index);
    // The extra 1 keeps the end of parameter 0, stored as -1, apart from its beginning, stored as
    // 0.
    if (opcode == audioMasterEndEdit) gEdits.push_back(-(index + 1));
    return 0;
}

class ScaledEditorWindow : public X11Test {
protected:
    void SetUp() override {
        X11Test::SetUp();
        // A skip in the base SetUp only leaves that function, so without this check the code below
        // would run with no display.
        if (IsSkipped()) return;
        const char* bundle = std::getenv("BONGROVE_BUNDLE");
        if (!bundle) GTEST_SKIP() << "BONGROVE_BUNDLE is not set";
        setBundleResourceFolder(resourceFolderOf(bundle));
        // The hook reads the folder anew at each call, and a name that resourcePath refuses
        // becomes an empty path.
        VSTGUI::CBitmap::setResourcePathHook([](const char* name) {
            std::string path;
            return resourcePath(getBundleResourceFolder(), name, path) ? path : std::string();
        });
        gEdits.clear();
        // The factory is in place only while the plug-in is constructed, so a plug-in made later
        // in this process does not pick it up.
        setEditorFactory(&createEditorForEffect);
        plug = new CPlug(hostCallback);
        setEditorFactory(nullptr);
        gui = dynamic_cast<CGui*>(plug->getEditor());
        ASSERT_NE(gui, nullptr);
        // The factor has to be set before the test asks for the rectangle and opens the window, as
        // both are expected at twice the size.
        gui->setScaleFactor(2.f);
    }
    // Runs after a skipped or failed SetUp too, when plug and parent may still be null. The
    // plug-in goes first, while its parent window and the resource hook still exist.
    void TearDown() override {
        delete plug;
        if (parent) XDestroyWindow(dpy, parent);
        VSTGUI::CBitmap::setResourcePathHook(nullptr);
        setBundleResourceFolder("");
        X11Test::TearDown();
    }
    void idle() {
        gui->idle();
        drain({dpy});
    }

    CPlug* plug = nullptr;
    CGui* gui = nullptr;
    Window parent = 0;
};

} // namespace

TEST_F(ScaledEditorWindow, APressAtAControlsPixelCentreReachesThatControl) {
    if (!haveXTest(dpy)) GTEST_SKIP() << "no XTEST";
    ERect* r = nullptr;
    ASSERT_TRUE(gui->getRect(&r));
    const int w = r->right, h = r->bottom;
    EXPECT_EQ(w, 2 * static_cast<int>(gui->getBackWidth()));
    EXPECT_EQ(h, 2 * static_cast<int>(gui->getBackHeight()));
    const int originX = 20, originY = 20;
    parent = createTopLevel(dpy, originX, originY, w, h);
    ASSERT_TRUE(gui->open(reinterpret_cast<void*>(parent)));
    for (int i = 0; i < 10; ++i) {
        idle();
        sleepMs(10);
    }
    // The damping knob (row 26, parameter 1), in frame units, and its centre in window pixels.
    VSTGUI::CControl* knob = gui->getControl(26);
    ASSERT_NE(knob, nullptr);
    VSTGUI::CRect k = knob->getViewSize();
    VSTGUI::CPoint centre((k.left + k.right) / 2, (k.top + k.bottom) / 2);
    knob->localToFrame(centre);
    // Doubling comes before the cast, so half units survive: a frame centre of (100.5, 40) gives
    // 20 + 201 = 221 and 20 + 80 = 100 on the screen.
    const int px = originX + static_cast<int>(centre.x * 2), py = originY + static_cast<int>(centre.y * 2);
    const float before = knob->getValue();
    movePointer(dpy, px, py);
    idle();
    pressButton(dpy, 1);
    idle();
    // Drags up and to the right in four steps, ending 40 pixels right of and 80 above the centre;
    // idling after each step lets the editor handle that motion.
    for (int step = 1; step <= 4; ++step) {
        movePointer(dpy, px + 10 * step, py - 20 * step);
        sleepMs(10);
        idle();
    }
    releaseButton(dpy, 1);
    for (int i = 0; i < 5; ++i) {
        sleepMs(10);
        idle();
    }
    EXPECT_NE(knob->getValue(), before);
    // Exactly one edit of parameter 1, begun (1) and ended (-2). A press that landed on another
    // parameter's control would leave other numbers here.
    EXPECT_EQ(gEdits, (std::vector<VstInt32>{1, -2}));
    gui->close();
}
