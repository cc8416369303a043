// The editor binding without a window: what the host sees of it and what it passes to the host.
#include <gtest/gtest.h>

#include "x11_test_editor.h"

#include "platform/os/monotonic_clock.h"

#include <cairo.h>
#include <cstdio>
#include <unistd.h>

using namespace VSTGUI;
using namespace x11test;

namespace {

// Plays the host: calls go in through the effect's dispatcher, and whatever the editor asks of its
// host lands in the shared testHost. That state outlives a test, so it is reset on both sides;
// otherwise recorded calls, answers or hooks would carry over.
class EditorBinding : public ::testing::Test {
protected:
    void SetUp() override {
        testHost = TestHostState{};
        effect = new TestEffect;
        editor = new TestEditor(effect);
    }
    void TearDown() override {
        delete effect; // deletes the editor
        testHost = TestHostState{};
    }
    VstIntPtr dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr) {
        return effect->dispatcher(opcode, index, value, ptr, 0.0f);
    }
    TestEffect* effect = nullptr;
    TestEditor* editor = nullptr;
};

TEST_F(EditorBinding, RegistersAsTheEffectsEditorAndGivesItsSizeBeforeOpen) {
    EXPECT_EQ(effect->getEditor(), editor);
    EXPECT_TRUE(effect->getAeffect()->flags & effFlagsHasEditor);
    ERect* r = nullptr;
    EXPECT_EQ(dispatch(effEditGetRect, 0, 0, &r), 1);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->right - r->left, kSceneWidth);
    EXPECT_EQ(r->bottom - r->top, kSceneHeight);
    EXPECT_FALSE(editor->isOpen());
    // The rectangle was served although no frame exists yet, so a host can size its window before
    // it opens the editor.
    EXPECT_EQ(editor->getFrame(), nullptr);
}

TEST_F(EditorBinding, OpensOffscreenWithoutAParentAndClosesAgain) {
    // The parent pointer defaults to null here. A frame is still created, but it has no platform
    // window behind it.
    EXPECT_EQ(dispatch(effEditOpen), 1);
    ASSERT_NE(editor->getFrame(), nullptr);
    EXPECT_EQ(editor->getFrame()->getPlatformWindow(), nullptr);
    dispatch(effEditIdle);
    dispatch(effEditClose);
    EXPECT_EQ(editor->getFrame(), nullptr);
    EXPECT_FALSE(editor->isOpen());
    dispatch(effEditIdle); // idle of a closed editor does nothing
}

TEST_F(EditorBinding, KnobModeComesFromTheHostAndReachesTheFrame) {
    // No frame exists at this point, so the editor has to keep the mode itself; the frame created
    // by the later open must start with it.
    EXPECT_EQ(dispatch(effSetEditKnobMode, 0, kLinearMode), 1);
    EXPECT_EQ(editor->getKnobMode(), kLinearMode);
    EXPECT_EQ(AEffGUIEditor::getKnobModeValue(), kLinearMode);
    dispatch(effEditOpen);
    EXPECT_EQ(editor->getFrame()->getKnobMode(), kLinearMode);
    // With a frame open, the setter passes the mode on at once, without a reopen.
    editor->setKnobMode(kCircularMode);
    EXPECT_EQ(editor->getFrame()->getKnobMode(), kCircularMode);
    dispatch(effEditClose);
}

TEST_F(EditorBinding, ControlEditsReachTheHostAsBeginAndEndEdit) {
    dispatch(effEditOpen);
    // Drops what opening the editor sent, so that calls 0 and 1 below are exactly the begin and
    // the end of the edit.
    testHost.calls.clear();
    editor->scene.faderA->beginEdit();
    editor->scene.faderA->endEdit();
    ASSERT_EQ(testHost.calls.size(), 2u);
    EXPECT_EQ(testHost.calls[0].opcode, audioMasterBeginEdit);
    EXPECT_EQ(testHost.calls[0].index, 1);
    EXPECT_EQ(testHost.calls[1].opcode, audioMasterEndEdit);
    EXPECT_EQ(testHost.calls[1].index, 1);
    dispatch(effEditClose);
}

TEST_F(EditorBinding, DoIdleStuffLetsTheHostRunAndSkipsTheIdleItCallsMeanwhile) {
    dispatch(effEditOpen);
    dispatch(effEditIdle); // first full redraw
    // The fader's dirty flag is the probe here: the change sets it and drawing clears it, so it
    // tells whether a draw has happened.
    editor->scene.faderA->setValue(0.5f);
    bool dirtyInside = false;
    testHost.onIdle = [&] {
        // The host idles the editor from inside audioMasterIdle: nothing is drawn there.
        dispatch(effEditIdle);
        // Sampled after the nested idle has returned; had that idle drawn the frame, the flag
        // would already be clear.
        dirtyInside = editor->scene.faderA->isDirty();
    };
    editor->getFrame()->doIdleStuff();
    // A count of one also shows that the nested idle did not call the host again, which would have
    // run this hook recursively.
    EXPECT_EQ(testHost.count(audioMasterIdle), 1);
    EXPECT_TRUE(dirtyInside);
    EXPECT_FALSE(editor->scene.faderA->isDirty()); // drawn after the host's idle
    // The hook refers to the local dirtyInside, so it goes before the test body ends; TearDown
    // resets testHost only after deleting the effect.
    testHost.onIdle = nullptr;
    dispatch(effEditClose);
}

TEST_F(EditorBinding, SizeChangeAsksTheHostOnlyWhenItCanSizeWindows) {
    // Only a canDo answer of 1 leads to a size request, and then the host's answer decides. For 0
    // and -1 sizeAnswer is never consulted and the new size is accepted.
    struct Case {
        VstIntPtr canDo;
        VstIntPtr sizeAnswer;
        bool asked;
        bool accepted;
    } const cases[] = {
        {1, 1, true, true},   // yes, and the host sized its window
        {1, 0, true, false},  // yes, but the host refused this size
        {-1, 1, false, true}, // no: the editor takes the size inside the host's window
        {0, 1, false, true},  // don't know
    };
    for (const Case& c : cases) {
        testHost.calls.clear();
        testHost.canDoAnswer = c.canDo;
        testHost.sizeWindowAnswer = c.sizeAnswer;
        ERect* before = nullptr;
        editor->getRect(&before);
        // A copy, because getRect hands out a pointer to the editor's own rectangle: an accepted
        // size change alters it, and the end of the loop writes the old size back through it.
        const ERect old = *before;
        EXPECT_EQ(editor->beforeSizeChange(CRect(0, 0, 300, 200), CRect(0, 0, kSceneWidth, kSceneHeight)),
                  c.accepted)
            << c.canDo;
        ASSERT_GE(testHost.calls.size(), 1u);
        EXPECT_EQ(testHost.calls[0].opcode, audioMasterCanDo);
        EXPECT_EQ(testHost.calls[0].text, "sizeWindow");
        EXPECT_EQ(testHost.count(audioMasterSizeWindow), c.asked ? 1 : 0) << c.canDo;
        if (c.asked) {
            // The width travels as the index and the height as the value. Reading the last call
            // also shows that nothing follows the size request.
            EXPECT_EQ(testHost.calls.back().index, 300);
            EXPECT_EQ(testHost.calls.back().value, 200);
        }
        ERect* after = nullptr;
        editor->getRect(&after);
        // A refusal must leave the rectangle alone: in the second case it stays at the old size
        // although 300 by 200 was requested.
        EXPECT_EQ(after->right, c.accepted ? 300 : old.right);
        EXPECT_EQ(after->bottom, c.accepted ? 200 : old.bottom);
        // Back to the old size for the next case.
        after->right = old.right;
        after->bottom = old.bottom;
    }
}

TEST_F(EditorBinding, TicksAreMonotonicMilliseconds) {
    const uint32_t before = monotonicMilliseconds();
    const uint32_t ticks = editor->getTicks();
    const uint32_t after = monotonicMilliseconds();
    EXPECT_LE(before, ticks);
    EXPECT_LE(ticks, after);
    dispatch(effEditOpen);
    // Unsigned subtraction stays right when the 32-bit counter wraps: from 4294967290 to 4 gives
    // 10. A frame clock behind the editor's would give a huge number and fail.
    EXPECT_LE(editor->getFrame()->getTicks() - ticks, 1000u);
    dispatch(effEditClose);
}

TEST_F(EditorBinding, HostKeysGoToTheFocusViewAndAreUnusedWithoutOne) {
    ::VstKeyCode key{'x', 0, 0};
    EXPECT_FALSE(editor->onKeyDown(key)); // closed
    dispatch(effEditOpen);
    // Zero tells the host that the key was not used; open, but without a focus view, the editor
    // has nobody to give it to.
    EXPECT_EQ(dispatch(effEditKeyDown, 'x', 0), 0);
    editor->getFrame()->setFocusView(editor->scene.keyView);
    EXPECT_EQ(dispatch(effEditKeyDown, 'x', 0), 1);
    ASSERT_EQ(editor->scene.keyView->characters.size(), 1u);
    EXPECT_EQ(editor->scene.keyView->characters[0], 'x');
    EXPECT_FALSE(editor->onKeyUp(key)); // the key view leaves key releases alone
    dispatch(effEditClose);
}

TEST_F(EditorBinding, TheBundleReferenceIsAResourceFolderWhenFound) {
    const std::string& folder = getBundleResourceFolder();
    const std::string tail = "/Contents/Resources/";
    if (!folder.empty()) {
        // Guards the subtraction below: with a folder shorter than the tail it would wrap around
        // and substr would throw.
        ASSERT_GE(folder.size(), tail.size());
        EXPECT_EQ(folder.substr(folder.size() - tail.size()), tail);
    }
}

TEST_F(EditorBinding, BitmapsByNameComeFromTheBundlesResourceFolder) {
    // Copied rather than held by reference, since the folder is replaced further down and this
    // value has to restore it.
    const std::string found = getBundleResourceFolder();
    if (found.empty()) GTEST_SKIP() << "the test program lies in no bundle-like path";
    EXPECT_EQ(CBitmap::resolveResourcePath("knob.png"), found + "knob.png");
    EXPECT_EQ(CBitmap::resolveResourcePath("caf\xc3\xa9.png"), ""); // refused: the bitmap stays empty

    // The folder is read at each lookup: a bundle made in a scratch folder serves a real image.
    char tmpl[] = "/tmp/bongrove_res_XXXXXX";
    // mkdtemp writes the final name over the Xs, so the template must be a writable array.
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string folder = std::string(tmpl) + "/";
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 3, 2);
    ASSERT_EQ(cairo_surface_write_to_png(s, (folder + "dot.png").c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(s);
    setBundleResourceFolder(folder);
    auto* bitmap = new CBitmap("dot.png");
    EXPECT_TRUE(bitmap->isLoaded());
    EXPECT_EQ(bitmap->getWidth(), 3);
    bitmap->forget();
    // The folder setting is process-wide, so it is put back before the scratch folder disappears.
    // The image is removed first because rmdir takes only empty folders.
    setBundleResourceFolder(found);
    std::remove((folder + "dot.png").c_str());
    rmdir(tmpl);
}

} // namespace
