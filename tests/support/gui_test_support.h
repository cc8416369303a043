// Helpers for the kit's offscreen tests: PNG images made with cairo in a temporary folder, pixel reads
// from a frame's backing image, and an editor that records what the frame forwards.
#pragma once

#include "platform/gui/vstgui.h"

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace guitest {

struct Pixel {
    uint8_t r, g, b, a;
    bool operator==(const Pixel& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

inline Pixel toPixel(const VSTGUI::CColor& c) {
    return Pixel{c.r, c.g, c.b, c.a};
}

// The pixel at device coordinates (x, y) of an image surface, un-premultiplied.
Pixel pixelAt(cairo_surface_t* surface, int x, int y);

// A temporary folder that the bitmap resource hook points to; removed with its files at the end.
class TempResources {
public:
    TempResources();
    ~TempResources();
    const std::string& dir() const { return path; }
    // Writes name (e.g. "strip.png") as a width × height PNG; paint(x, y) gives each pixel's colour.
    void writePng(const std::string& name, int width, int height,
                  const std::function<VSTGUI::CColor(int x, int y)>& paint);
    // A vertical film strip: frame f (height frameHeight) is filled with colours[f].
    void writeStrip(const std::string& name, int width, int frameHeight,
                    const std::vector<VSTGUI::CColor>& colours);

private:
    std::string path;
    std::vector<std::string> files;
};

class RecordingEditor : public VSTGUI::VSTGUIEditorInterface {
public:
    std::vector<std::string> calls; // "begin 3", "end 3", "idle"
    int32_t knobMode = -1;
    uint32_t ticks = 1000;
    bool useFakeTicks = true;

    void doIdleStuff() override { calls.push_back("idle"); }
    int32_t getKnobMode() const override { return knobMode; }
    void beginEdit(int32_t index) override { calls.push_back("begin " + std::to_string(index)); }
    void endEdit(int32_t index) override { calls.push_back("end " + std::to_string(index)); }
    uint32_t getTicks() const override { return useFakeTicks ? ticks : VSTGUI::getPlatformTicks(); }
    void setFrame(VSTGUI::CFrame* f) { frame = f; }
};

class RecordingListener : public VSTGUI::IControlListener {
public:
    std::vector<std::string> calls; // "value 0.5", "begin", "end"
    std::vector<float> values;
    std::function<void(VSTGUI::CControl*)> onValue;

    void valueChanged(VSTGUI::CControl* c) override {
        values.push_back(c->getValue());
        calls.push_back("value");
        if (onValue) onValue(c);
    }
    void controlBeginEdit(VSTGUI::CControl*) override { calls.push_back("begin"); }
    void controlEndEdit(VSTGUI::CControl*) override { calls.push_back("end"); }
};

} // namespace guitest
