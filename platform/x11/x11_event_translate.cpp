/*
 * Turns the state masks, button numbers and keysyms of X events into the kit's bits, wheel steps
 * and key codes, which X11FrameWindow's handlers pass on to the frame. Zero means no match:
 * onButtonPress asks for a wheel step first, then drops a button without a bit, and onKey drops a
 * key with neither character nor virtual code. For keys the keysym decides first; the text counts
 * only when it gave no virtual key, or for space.
 */
#include "platform/x11/x11_event_translate.h"

#include <X11/keysym.h>

namespace VSTGUI {

int32_t buttonStateFromX(unsigned int xState) {
    int32_t s = 0;
    if (xState & Button1Mask) s |= kLButton;
    if (xState & Button2Mask) s |= kMButton;
    if (xState & Button3Mask) s |= kRButton;
    if (xState & ShiftMask) s |= kShift;
    if (xState & ControlMask) s |= kControl;
    if (xState & Mod1Mask) s |= kAlt;
    return s;
}

int32_t buttonBitFromX(unsigned int xButton) {
    switch (xButton) {
    case Button1:
        return kLButton;
    case Button2:
        return kMButton;
    case Button3:
        return kRButton;
    default:
        return 0;
    }
}

float wheelDistanceFromX(unsigned int xButton) {
    if (xButton == Button4) return 1.0f;
    if (xButton == Button5) return -1.0f;
    return 0.0f;
}

// With Shift and button 3 held, pressing button 1 gives kShift | kLButton: the mask drops
// kRButton. Releasing button 1 gives the same, though its bit is still set in xState.
int32_t buttonStateForPressOrRelease(unsigned int xState, unsigned int xButton) {
    return (buttonStateFromX(xState) & kModifierMask) | buttonBitFromX(xButton);
}

namespace {

unsigned char virtualKeyFor(KeySym keysym) {
    switch (keysym) {
    case XK_BackSpace:
        return VKEY_BACK;
    case XK_Tab:
    // Shift+Tab usually arrives as this keysym, so both directions give VKEY_TAB and only the
    // modifier tells them apart.
    case XK_ISO_Left_Tab:
        return VKEY_TAB;
    case XK_Clear:
        return VKEY_CLEAR;
    case XK_Return:
        return VKEY_RETURN;
    case XK_Pause:
        return VKEY_PAUSE;
    case XK_Escape:
        return VKEY_ESCAPE;
    case XK_space:
        return VKEY_SPACE;
    case XK_Page_Down:
    // Keypad keys send these keysyms with Num Lock off; with it on they send digit keysyms, which
    // reach the default and become characters.
    case XK_KP_Page_Down:
        return VKEY_NEXT;
    case XK_End:
    case XK_KP_End:
        return VKEY_END;
    case XK_Home:
    case XK_KP_Home:
        return VKEY_HOME;
    case XK_Left:
    case XK_KP_Left:
        return VKEY_LEFT;
    case XK_Up:
    case XK_KP_Up:
        return VKEY_UP;
    case XK_Right:
    case XK_KP_Right:
        return VKEY_RIGHT;
    case XK_Down:
    case XK_KP_Down:
        return VKEY_DOWN;
    case XK_Page_Up:
    case XK_KP_Page_Up:
        return VKEY_PAGEUP;
    case XK_Select:
        return VKEY_SELECT;
    case XK_Print:
        return VKEY_PRINT;
    case XK_KP_Enter:
        return VKEY_ENTER;
    case XK_Insert:
    case XK_KP_Insert:
        return VKEY_INSERT;
    case XK_Delete:
    case XK_KP_Delete:
        return VKEY_DELETE;
    case XK_Help:
        return VKEY_HELP;
    default:
        return 0;
    }
}

// XLookupString gives Latin-1; anything longer than one byte (a compose result) is left out.
int32_t characterFrom(const char* text) {
    if (text == nullptr || text[0] == 0 || text[1] != 0) return 0;
    // Without the cast, a Latin-1 byte such as 0xE9 could turn negative where char is signed; here
    // it gives 233.
    const unsigned char c = static_cast<unsigned char>(text[0]);
    if (c < 0x20 || c == 0x7f) return 0; // control characters come as virtual keys
    return c;
}

} // namespace

VstKeyCode keyCodeFromX(KeySym keysym, const char* text, unsigned int xState) {
    VstKeyCode key;
    key.virt = virtualKeyFor(keysym);
    // Space is both: hosts and views look at either.
    if (key.virt == 0 || key.virt == VKEY_SPACE) key.character = characterFrom(text);
    if (xState & ShiftMask) key.modifier |= MODIFIER_SHIFT;
    if (xState & Mod1Mask) key.modifier |= MODIFIER_ALTERNATE;
    if (xState & ControlMask) key.modifier |= MODIFIER_COMMAND;
    return key;
}

} // namespace VSTGUI
