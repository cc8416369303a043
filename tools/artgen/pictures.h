#pragma once
// The editor's pictures: one drawing function each, in 1x units, run once per frame of the strip.

#include "tools/artgen/canvas.h"

#include <vector>

namespace artgen {

// Draws frame `frame` of a picture with its top-left corner at the origin.
using DrawFrame = void (*)(const Canvas& c, int frame);

struct Picture {
    const char* fileName;
    int width;         // 1x size of the whole strip
    int height;
    int frames;        // frames of the vertical strip
    bool doubleImage;  // a "_2x" file is written too
    DrawFrame draw;
};

// Every picture of the bundle, in the order of the editor's bitmap table (editor/gui/gui_layout.h): entry i
// is the picture of bitmap record i.
const std::vector<Picture>& pictures();

// Drawing functions, grouped by the file that holds them.
void drawBack(const Canvas& c, int frame);           // panel.cpp
void drawMask(const Canvas& c, int frame);           // overlays.cpp
void drawEqGlass(const Canvas& c, int frame);
void drawEqHandle(const Canvas& c, int frame);
void drawRule(const Canvas& c, int frame);
void drawCancel(const Canvas& c, int frame);         // buttons.cpp
void drawFreeze(const Canvas& c, int frame);
void drawReplay(const Canvas& c, int frame);
void drawReverseReplay(const Canvas& c, int frame);
void drawLowpassSwitch(const Canvas& c, int frame);
void drawLed(const Canvas& c, int frame);
void drawDropOne(const Canvas& c, int frame);        // tiles.cpp
void drawDropFour(const Canvas& c, int frame);
void drawKnob(const Canvas& c, int frame);           // knobs.cpp
void drawSmallKnob(const Canvas& c, int frame);
void drawStone(const Canvas& c, int frame);          // stone.cpp
void drawMeterLit(const Canvas& c, int frame);       // meters.cpp
void drawMeterUnlit(const Canvas& c, int frame);
void drawFaderHandle(const Canvas& c, int frame);
void drawFaderHandleLit(const Canvas& c, int frame);
void drawLogo(const Canvas& c, int frame);           // brand.cpp
void drawAbout(const Canvas& c, int frame);

// The product's emblem in a square of `size` units at (x, y); `lit` is the hovered look.
void drawEmblem(const Canvas& c, double x, double y, double size, bool lit);

} // namespace artgen
