#include "tools/artgen/pictures.h"

#include "tools/artgen/art_constants.h"

#include <cstring>

namespace artgen {

const std::vector<Picture>& pictures() {
    static const std::vector<Picture> table = {
        {"back.png", kEditorWidth, kEditorHeight, 1, true, drawBack},
        {"mask.png", kMaskW, kMaskH, 1, true, drawMask},
        {"cancel.png", kCancelW, kCancelH, kCancelFrames, true, drawCancel},
        {"about.png", kAboutW, kAboutH, 1, true, drawAbout},
        // Its own double-resolution image: one file only.
        {"knobS.png", kKnobSW, kKnobSW, 1, false, drawSmallKnob},
        {"VU.png", kMeterW, kMeterH, 1, true, drawMeterLit},
        {"VUBck.png", kMeterW, kMeterH, 1, true, drawMeterUnlit},
        {"eq_handle.png", kEqHandleW, kEqHandleW, 1, true, drawEqHandle},
        {"freeze.png", kFreezeW, kFreezeH, kFreezeFrames, true, drawFreeze},
        {"dnd.png", kDropW, kDropH, kDropFrames, true, drawDropOne},
        {"dnd4.png", kDropW, kDropH, kDropFrames, true, drawDropFour},
        {"onoff.png", kLedW, kLedH, kLedFrames, true, drawLed},
        {"1224.png", kLowpassW, kLowpassH, kLowpassFrames, true, drawLowpassSwitch},
        {"bongrove.png", kLogoW, kLogoH, kLogoFrames, true, drawLogo},
        {"replay.png", kSwitchW, kSwitchH, kSwitchFrames, true, drawReplay},
        {"revreplay.png", kSwitchW, kSwitchH, kSwitchFrames, true, drawReverseReplay},
        {"stone.png", kStoneW, kStoneW * kStoneFrames, kStoneFrames, true, drawStone},
        {"faderhandle.png", kFaderHandleW, kFaderHandleW, 1, true, drawFaderHandle},
        {"faderhandle_hi.png", kFaderHandleW, kFaderHandleW, 1, true, drawFaderHandleLit},
        {"knob.png", kKnobW, kKnobH, kKnobFrames, true, drawKnob},
        {"eq_glass.png", kGlassW, kGlassH, 1, true, drawEqGlass},
        {"line.png", kRuleW, kRuleH, 1, true, drawRule},
    };
    return table;
}

const Picture* findPicture(const char* fileName) {
    for (const Picture& p : pictures())
        if (std::strcmp(p.fileName, fileName) == 0) return &p;
    return nullptr;
}

} // namespace artgen
