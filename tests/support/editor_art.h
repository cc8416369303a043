// Small bitmaps standing in for the editor's artwork: every file of the bitmap table, each with its own
// width and height (so that swapped fields show) and its own colour, in a temporary resource folder
// that the editor's bitmaps, resources and font lookup read from.
#pragma once

#include "editor_fixture.h"
#include "gui_test_support.h"
#include "platform/gui/cbitmap.h"
#include "platform/os/bundle_location.h"

#include <map>
#include <memory>
#include <string>

namespace editortest {

struct ArtSize {
    int width;
    int height;
};

// Sizes of the stand-in art (film strips hold their frames).
inline const std::map<std::string, ArtSize>& artSizes() {
    static const std::map<std::string, ArtSize> sizes = {
        {"back.png", {1000, 320}},      {"mask.png", {330, 150}},      {"cancel.png", {40, 42}},
        {"about.png", {700, 300}},      {"knobS.png", {20, 21}},       {"VU.png", {6, 140}},
        {"VUBck.png", {8, 142}},        {"eq_handle.png", {12, 13}},   {"freeze.png", {52, 40}},
        {"dnd.png", {50, 44}},          {"dnd4.png", {44, 46}},        {"onoff.png", {10, 18}},
        {"1224.png", {30, 44}},         {"bongrove.png", {120, 50}},   {"replay.png", {90, 48}},
        {"revreplay.png", {92, 51}},    {"stone.png", {26, 2673}},     {"faderhandle.png", {20, 11}},
        {"faderhandle_hi.png", {21, 11}}, {"knob.png", {71, 146}},     {"eq_glass.png", {40, 41}},
        {"line.png", {36, 1}},
    };
    return sizes;
}

// A colour of its own for each file, so that pixels tell which bitmap was drawn.
inline VSTGUI::CColor artColour(const std::string& name) {
    unsigned h = 2166136261u;
    for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return VSTGUI::CColor(static_cast<uint8_t>(40 + h % 200), static_cast<uint8_t>(40 + (h >> 8) % 200),
                          static_cast<uint8_t>(40 + (h >> 16) % 200), 255);
}

// The stand-in art in a temporary folder that the editor reads its resources from.
class FixtureArt {
public:
    FixtureArt() {
        for (const auto& [name, size] : artSizes()) write(name, size.width, size.height);
        setBundleResourceFolder(res.dir() + "/");
        VSTGUI::CBitmap::setResourcePathHook([](const char* name) {
            std::string path;
            return resourcePath(getBundleResourceFolder(), name, path) ? path : std::string();
        });
    }
    ~FixtureArt() { setBundleResourceFolder(""); }

    void write(const std::string& name, int w, int h) {
        const VSTGUI::CColor c = artColour(name);
        res.writePng(name, w, h, [c](int, int) { return c; });
    }
    void remove(const std::string& name) { std::remove((res.dir() + "/" + name).c_str()); }
    const std::string& dir() const { return res.dir(); }

    guitest::TempResources res;
};

// The stand-in art, a plug-in with its editor, and the editor opened offscreen at scale 1.
class OpenEditor : public ::testing::Test {
protected:
    void SetUp() override {
        art = std::make_unique<FixtureArt>();
        prepareArt(*art);
        p = std::make_unique<PlugWithEditor>(factory);
        ASSERT_NE(p->gui, nullptr);
        gui = p->gui;
        gui->setScaleFactor(1.f);
        if (openOnSetUp) {
            ASSERT_TRUE(gui->open(nullptr));
            frame = gui->getFrame();
            ASSERT_NE(frame, nullptr);
            gui->idle();
        }
    }
    void TearDown() override {
        p.reset();
        art.reset();
    }
    virtual void prepareArt(FixtureArt&) {}

    // Where a control lies in frame coordinates.
    VSTGUI::CRect frameRectOf(VSTGUI::CView* v) const {
        VSTGUI::CPoint tl(v->getViewSize().left, v->getViewSize().top);
        VSTGUI::CPoint br(v->getViewSize().right, v->getViewSize().bottom);
        v->localToFrame(tl);
        v->localToFrame(br);
        return VSTGUI::CRect(tl.x, tl.y, br.x, br.y);
    }
    void click(VSTGUI::CPoint where, VSTGUI::CButtonState buttons = VSTGUI::kLButton) {
        frame->platformOnMouseMoved(where, 0);
        frame->platformOnMouseDown(where, buttons);
        frame->platformOnMouseUp(where, buttons);
    }

    bool openOnSetUp = true;
    EditorFactory factory = &createEditorForEffect;
    std::unique_ptr<FixtureArt> art;
    std::unique_ptr<PlugWithEditor> p;
    CGui* gui = nullptr;
    VSTGUI::CFrame* frame = nullptr;
};

} // namespace editortest
