// Turning X input events into the GUI kit's terms: button-state bits, wheel steps, double clicks
// and key codes. Pure functions of the event fields, so they work without a server.
#pragma once

#include "platform/gui/cbuttonstate.h"

#include <X11/X.h>
#include <cstdint>

namespace VSTGUI {

// Modifier bits (Shift, Control, Alt) and the held buttons 1 to 3 of an X state field.
int32_t buttonStateFromX(unsigned int xState);
// The kit's bit for X button 1, 2 or 3; 0 for the others.
int32_t buttonBitFromX(unsigned int xButton);
// X buttons 4 and 5 are the wheel: one step up (+1) or down (-1); 0 for the others.
float wheelDistanceFromX(unsigned int xButton);
// Buttons as a view sees them at a press or a release: the modifiers of the state field and the
// bit of the button that changed (the state field of X lists the buttons held before the event).
int32_t buttonStateForPressOrRelease(unsigned int xState, unsigned int xButton);

// Recognises the second press of the same button, soon and close to the first. A third press
// starts over, so a triple click gives one double click.
class DoubleClickDetector {
public:
    static constexpr Time kIntervalMs = 400;
    static constexpr int kMaxDistance = 4;

    // True when this press completes a double click.
    bool press(unsigned int xButton, Time time, int x, int y);
    void reset() { armed = false; }

private:
    bool armed = false;
    unsigned int button = 0;
    Time time = 0;
    int x = 0;
    int y = 0;
};

// A key: keysym and the text that XLookupString gave for it (may be null), with the X state field.
// Keys without a character get a virtual key; keys the kit has no name for come back with neither.
VstKeyCode keyCodeFromX(KeySym keysym, const char* text, unsigned int xState);

} // namespace VSTGUI
