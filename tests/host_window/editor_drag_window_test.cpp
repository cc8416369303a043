// A drop area of the built module's editor dragged out with the real pointer onto an XDND target
// window: the beat is written as a WAV file into the export folder under HOME and the target gets
// the file's URI list. HOME holds a space, which the URI carries as "%20".

#include "x11_test_support.h"
#include "xdnd_test_target.h"

#include "editor/export/multi_frames.h"
#include "chunk_util.h"
#include "test_host.h"
#include "scoped_env.h"
#include "temp_dir.h"
#include "platform/x11/xdnd_drag_source.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace x11test;

namespace {

// Row 10 ("Drop a Beat") of the control table: page 0 at the frame's origin, a 41 × 26 frame of
// dnd.png at (395, 226).
constexpr int kDropLeft = 395, kDropTop = 226, kDropWidth = 41, kDropHeight = 26;
constexpr int kParentX = 10, kParentY = 10;
constexpr float kRate = 48000.0f;

std::vector<float> decayingHit(std::size_t n) {
    std::vector<float> hit(n);
    for (std::size_t i = 0; i < n; ++i)
        hit[i] = 0.8f * std::exp(-static_cast<float>(i) / (0.2f * n)) * std::sin(0.05f * static_cast<float>(i));
    return hit;
}

bool fileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

class EditorDragWindow : public X11Test {
protected:
    void SetUp() override {
        X11Test::SetUp();
        if (IsSkipped()) return;
        if (!haveXTest(dpy)) GTEST_SKIP() << "no XTEST";
        ASSERT_TRUE(scratch.valid());
        home = scratch.makeDirs("my home");
        homeEnv = std::make_unique<ScopedEnv>("HOME", home.c_str());
        configEnv = std::make_unique<ScopedEnv>("XDG_CONFIG_HOME", nullptr);

        ASSERT_NE(host.load(), nullptr);
        host.start(kRate, 512);
        host.setTempo(120.0);
        std::vector<float> values;
        for (int i = 0; i < 55; ++i) values.push_back(host.getParameter(i));
        const std::vector<uint8_t> chunk = makeChunk(values, static_cast<uint32_t>(kRate), decayingHit(12000), 120.0f);
        ASSERT_EQ(host.setChunk(chunk), static_cast<VstIntPtr>(chunk.size()));
        processBlock();

        ERect* r = nullptr;
        ASSERT_EQ(host.dispatch(effEditGetRect, 0, 0, &r), 1);
        ASSERT_NE(r, nullptr);
        parent = createTopLevel(dpy, kParentX, kParentY, r->right - r->left, r->bottom - r->top);
        // Below the editor, out of its way.
        target = std::make_unique<XdndTestTarget>(dpy, 200, 500, 400, 300);
    }
    void TearDown() override {
        if (dpy) releaseButton(dpy, 1); // a failed test must not leave the button held
        if (host.effect()) host.dispatch(effEditClose);
        target.reset();
        if (parent) XDestroyWindow(dpy, parent);
        host.close();
        configEnv.reset();
        homeEnv.reset();
        X11Test::TearDown();
    }
    void processBlock() {
        std::vector<float> in(512, 0.0f), outL(512), outR(512);
        host.process(in.data(), in.data(), outL.data(), outR.data(), 512);
    }
    // One round of both sides: the editor's idle (its event pump and the drag), then the target.
    void step() {
        host.dispatch(effEditIdle);
        target->pump();
    }
    bool until(const std::function<bool()>& done) { return runUntil(done, [&] { step(); }); }
    void settle(int rounds) {
        for (int i = 0; i < rounds; ++i) {
            step();
            sleepMs(5);
        }
    }
    void openEditor() {
        ASSERT_EQ(host.dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(parent)), 1);
        settle(10);
    }
    // Presses on row 10 and carries the pointer out of it with the button held: the editor writes
    // the beat and starts the drag. Then the pointer goes onto the target until it has answered.
    void dragOntoTarget() {
        const int x = kParentX + kDropLeft + kDropWidth / 2, y = kParentY + kDropTop + kDropHeight / 2;
        movePointer(dpy, x, y);
        settle(3);
        pressButton(dpy, 1);
        settle(3);
        movePointer(dpy, x, y - 40); // out of the drop area, still over the editor
        settle(3);
        movePointer(dpy, 300, 600);
        ASSERT_TRUE(until([&] { return target->positions > 0; }));
        movePointer(dpy, 320, 620);
        ASSERT_TRUE(until([&] { return target->positions > 1; }));
    }
    std::string exportFolder() const { return home + "/Documents/ZEM/bongrove/"; }
    std::string uriListOf(const std::string& path) const { return VSTGUI::fileUriListFor(path); }

    TempDir scratch;
    std::string home;
    std::unique_ptr<ScopedEnv> homeEnv, configEnv;
    TestHost host;
    Window parent = 0;
    std::unique_ptr<XdndTestTarget> target;
};

TEST_F(EditorDragWindow, DroppingTheBeatDeliversItsFileToTheTarget) {
    openEditor();
    dragOntoTarget();
    EXPECT_EQ(target->enters, 1);
    releaseButton(dpy, 1);
    ASSERT_TRUE(until([&] { return target->finishedSent; }));
    settle(5);

    const std::string path = exportFolder() + "bongrovedrop1.wav";
    EXPECT_EQ(target->drops, 1);
    ASSERT_TRUE(target->received);
    EXPECT_EQ(target->data, uriListOf(path));
    EXPECT_NE(target->data.find("/my%20home/"), std::string::npos) << target->data;
    EXPECT_EQ(target->leaves, 0);

    ASSERT_TRUE(fileExists(path));
    CMultiFrames read;
    int64_t frames = 0, channels = 0;
    float rate = 0.0f;
    float** samples = read.readFile(path, frames, channels, rate);
    ASSERT_NE(samples, nullptr);
    EXPECT_EQ(read.getReadError(), 0);
    EXPECT_EQ(channels, 1);
    EXPECT_EQ(rate, kRate);
    EXPECT_GT(frames, 0);
    double energy = 0.0;
    for (int64_t i = 0; i < frames; ++i) energy += samples[0][i] * samples[0][i];
    EXPECT_GT(energy, 0.0); // the hit, not silence

    // The editor goes on working after the drop.
    host.dispatch(effEditClose);
    openEditor();
}

TEST_F(EditorDragWindow, ClosingTheEditorMidDragLeavesTheTargetAndTheNextDragWorks) {
    openEditor();
    dragOntoTarget();
    host.dispatch(effEditClose);
    ASSERT_TRUE(until([&] { return target->leaves > 0; }));
    releaseButton(dpy, 1);
    settle(5);
    EXPECT_EQ(target->leaves, 1);
    EXPECT_EQ(target->drops, 0);
    EXPECT_FALSE(target->received);
    EXPECT_TRUE(fileExists(exportFolder() + "bongrovedrop1.wav")); // written before the drag began

    // Reopened, a new drag delivers the next file.
    openEditor();
    dragOntoTarget();
    releaseButton(dpy, 1);
    ASSERT_TRUE(until([&] { return target->finishedSent; }));
    const std::string second = exportFolder() + "bongrovedrop2.wav";
    EXPECT_EQ(target->drops, 1);
    EXPECT_EQ(target->data, uriListOf(second));
    EXPECT_TRUE(fileExists(second));
}

} // namespace
