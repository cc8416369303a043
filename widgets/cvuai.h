// CVuAI: the LED-bar level meter of the editor, on the kit's meter. It adds an input gain and offset,
// three display modes, a held peak with a clip flag, an optional peak LED, and a second bitmap pair for
// an inactive look.
//
// Threads: the setters and the drawing are for the user-interface thread only (setValue reads the
// frame's tick count and marks the view dirty; drawing reads the peak). The editor hands the levels
// from the audio thread over in its idle.
#pragma once

#include "platform/gui/vstgui.h"
#include "widgets/cactinact.h"

#include <cstdint>

class CVuAI : public CActInact, public VSTGUI::CVuMeter {
public:
    // style 2 (kVertical) fills upward, 1 (kHorizontal) to the right.
    CVuAI(const VSTGUI::CRect& size, VSTGUI::CBitmap* onBitmap, VSTGUI::CBitmap* offBitmap, int32_t nbLed,
          int32_t style = VSTGUI::kVertical);

    // The input scaled by gain and offset; raises the held peak while attached; the shown value is
    // written directly (it may exceed the range: the kit clamps it when drawing).
    void setValue(float val) override;
    // Releases the held peak once its hold time has passed (unsigned tick comparison) or when forced.
    void resetPeak(uint32_t now, bool force);
    void draw(VSTGUI::CDrawContext* context) override;
    void setActive(bool active) override;

    CLASS_METHODS(CVuAI, VSTGUI::CVuMeter)

    uint32_t mode = 0;  // 0 plain, 1 a faint signal lights one LED, 2 the top LED only at exactly 1
    float ledStep;      // the value of one LED
    float offset = 0.f; // added to the scaled input
    float gain = 1.f;   // input multiplier
    VSTGUI::CBitmap* activeOnBitmap;
    VSTGUI::CBitmap* activeOffBitmap;
    VSTGUI::CBitmap* inactiveOnBitmap = nullptr;
    VSTGUI::CBitmap* inactiveOffBitmap = nullptr;
    VSTGUI::CBitmap* clipBitmap = nullptr; // the peak LED's picture while clipped
    float lastInput = 9999999.f;
    float peak = 0.f;                      // held peak of the scaled input, at most 1
    bool clipped = false;                  // the held peak went above 1
    int64_t peakLedHeight = -1;            // height of a vertical meter's peak LED while clipped, if positive
    bool showPeak = true;
    uint32_t peakHoldUntil = 0;            // frame tick count until which the peak is held
    uint32_t holdTime = 3000;              // milliseconds
    bool peakReleased = true;              // the peak was last set by resetPeak

private:
    int32_t ledCount() const { return nbLed > 0 ? nbLed : 1; }
};
