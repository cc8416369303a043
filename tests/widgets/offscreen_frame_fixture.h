// An offscreen frame for widget tests: events go through the frame, idle() redraws, pixels are read
// back from the frame's backing image.
#pragma once

#include "gui_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace widgettest {

class OffscreenFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame = new VSTGUI::CFrame(VSTGUI::CRect(0, 0, 300, 300), nullptr, &editor);
        frame->setBackgroundColor(VSTGUI::kBlackCColor);
        editor.setFrame(frame);
    }
    void TearDown() override {
        if (frame) frame->forget();
    }
    template <class T> T* add(T* view) {
        frame->addView(view);
        return view;
    }
    VSTGUI::CMouseEventResult press(VSTGUI::CCoord x, VSTGUI::CCoord y, int32_t buttons = VSTGUI::kLButton) {
        VSTGUI::CPoint p(x, y);
        return frame->onMouseDown(p, buttons);
    }
    VSTGUI::CMouseEventResult move(VSTGUI::CCoord x, VSTGUI::CCoord y, int32_t buttons = VSTGUI::kLButton) {
        VSTGUI::CPoint p(x, y);
        return frame->onMouseMoved(p, buttons);
    }
    VSTGUI::CMouseEventResult release(VSTGUI::CCoord x, VSTGUI::CCoord y, int32_t buttons = VSTGUI::kLButton) {
        VSTGUI::CPoint p(x, y);
        return frame->onMouseUp(p, buttons);
    }
    bool wheel(VSTGUI::CCoord x, VSTGUI::CCoord y, float distance, int32_t buttons = 0) {
        return frame->onWheel(VSTGUI::CPoint(x, y), distance, buttons);
    }
    // Redraws what is flagged, then reads one pixel.
    guitest::Pixel pixel(int x, int y) {
        frame->idle();
        return guitest::pixelAt(frame->getBackingSurface(), x, y);
    }
    // Reads without redrawing.
    guitest::Pixel shown(int x, int y) { return guitest::pixelAt(frame->getBackingSurface(), x, y); }
    // Calls of the editor other than its idle processing.
    std::vector<std::string> editCalls() const {
        std::vector<std::string> out;
        for (const std::string& c : editor.calls)
            if (c != "idle") out.push_back(c);
        return out;
    }

    guitest::TempResources res;
    guitest::RecordingEditor editor;
    guitest::RecordingListener listener;
    VSTGUI::CFrame* frame = nullptr;
};

inline guitest::Pixel px(const VSTGUI::CColor& c) {
    return guitest::toPixel(c);
}

} // namespace widgettest
