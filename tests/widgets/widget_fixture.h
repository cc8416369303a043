// An offscreen frame for the widget tests: a recording editor and listener, strips with one colour
// per frame, mouse events through the frame and pixel reads of its backing image.
#pragma once

#include "gui_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace widgettest {

using Calls = std::vector<std::string>;

// Frame colours of the test strips: a pixel tells which frame is shown.
const std::vector<VSTGUI::CColor> kFrameColours = {
    VSTGUI::CColor(255, 0, 0),   VSTGUI::CColor(0, 255, 0),   VSTGUI::CColor(0, 0, 255),
    VSTGUI::CColor(255, 255, 0), VSTGUI::CColor(0, 255, 255), VSTGUI::CColor(255, 0, 255),
    VSTGUI::CColor(128, 64, 0),  VSTGUI::CColor(0, 128, 64),
};
const VSTGUI::CColor kFrameBackground(10, 20, 30);

// An editor whose idle processing can also run a hook (for example one that removes a view).
class HookEditor : public guitest::RecordingEditor {
public:
    std::function<void()> onIdle;
    void doIdleStuff() override {
        RecordingEditor::doIdleStuff();
        if (onIdle) onIdle();
    }
};

class WidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame = new VSTGUI::CFrame(VSTGUI::CRect(0, 0, 400, 300), nullptr, &editor);
        frame->setBackgroundColor(kFrameBackground);
        editor.setFrame(frame);
    }
    void TearDown() override {
        if (frame) frame->forget();
    }

    template <class T> T* add(T* view) {
        frame->addView(view);
        return view;
    }
    // A strip of `frames` frames, each width × frameHeight, frame f in kFrameColours[f].
    VSTGUI::CBitmap* strip(const std::string& name, int width, int frameHeight, int frames) {
        res.writeStrip(name, width, frameHeight,
                       std::vector<VSTGUI::CColor>(kFrameColours.begin(), kFrameColours.begin() + frames));
        auto* b = new VSTGUI::CBitmap(name.c_str());
        bitmaps.push_back(b);
        return b;
    }
    VSTGUI::CMouseEventResult press(double x, double y, int32_t buttons = VSTGUI::kLButton) {
        VSTGUI::CPoint p(x, y);
        return frame->onMouseDown(p, buttons);
    }
    void move(double x, double y, int32_t buttons = VSTGUI::kLButton) {
        VSTGUI::CPoint p(x, y);
        frame->onMouseMoved(p, buttons);
    }
    void release(double x, double y, int32_t buttons = VSTGUI::kLButton) {
        VSTGUI::CPoint p(x, y);
        frame->onMouseUp(p, buttons);
    }
    void click(double x, double y, int32_t buttons = VSTGUI::kLButton) {
        press(x, y, buttons);
        release(x, y, buttons);
    }
    // The pixel after an idle pass.
    guitest::Pixel pixel(int x, int y) {
        frame->idle();
        return shown(x, y);
    }
    // The pixel as the backing image holds it now.
    guitest::Pixel shown(int x, int y) { return guitest::pixelAt(frame->getBackingSurface(), x, y); }
    // The index of the frame colour at (x, y), -1 for the frame's background, -2 for anything else.
    int frameAt(int x, int y) {
        frame->idle();
        return frameShown(x, y);
    }
    int frameShown(int x, int y) {
        const guitest::Pixel p = shown(x, y);
        for (size_t i = 0; i < kFrameColours.size(); ++i)
            if (p == guitest::toPixel(kFrameColours[i])) return static_cast<int>(i);
        if (p == guitest::toPixel(kFrameBackground)) return -1;
        return -2;
    }

    ~WidgetTest() override {
        for (VSTGUI::CBitmap* b : bitmaps) b->forget();
    }

    guitest::TempResources res;
    HookEditor editor;
    guitest::RecordingListener listener;
    VSTGUI::CFrame* frame = nullptr;
    std::vector<VSTGUI::CBitmap*> bitmaps;
};

} // namespace widgettest
