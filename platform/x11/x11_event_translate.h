// Turning X input events into the GUI kit's terms: button-state bits, wheel steps and key codes
// (double clicks are the frame's business). Pure functions of the event fields, so they work without a
// server.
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

// A key: keysym and the text that XLookupString gave for it (may be null), with the X state field.
// Keys without a character get a virtual key; keys the kit has no name for come back with neither.
VstKeyCode keyCodeFromX(KeySym keysym, const char* text, unsigned int xState);

} // namespace VSTGUI
