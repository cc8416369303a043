/*
 * Checks the translation from X event fields to the toolkit's own values: state masks and button
 * numbers to button bits, wheel buttons to a signed step, keysyms with their text to characters or
 * virtual keys. The functions get plain numbers and strings, so no display is opened. Where a test
 * loops over inputs, the input is appended to the failure message and tells which case failed.
 */
#include <gtest/gtest.h>

#include "platform/x11/x11_event_translate.h"

#include <X11/keysym.h>

using namespace VSTGUI;

namespace {

TEST(X11Translate, ButtonsAndModifiersBecomeTheKitsBits) {
    struct Case {
        unsigned int state;
        int32_t bits;
    } const cases[] = {
        {0, 0},
        {Button1Mask, kLButton},
        {Button2Mask, kMButton},
        {Button3Mask, kRButton},
        {ShiftMask, kShift},
        {ControlMask, kControl},
        {Mod1Mask, kAlt},
        {Button1Mask | ShiftMask | ControlMask, kLButton | kShift | kControl},
        {LockMask | Mod2Mask | Button4Mask, 0}, // caps lock, num lock and wheel bits are dropped
    };
    for (const Case& c : cases) EXPECT_EQ(buttonStateFromX(c.state), c.bits) << c.state;
    // The table compares results with the named constants and would not notice if a constant
    // changed, so the numbers are pinned here as well.
    EXPECT_EQ(kLButton, 2);
    EXPECT_EQ(kMButton, 4);
    EXPECT_EQ(kRButton, 8);
    EXPECT_EQ(kShift, 16);
    EXPECT_EQ(kControl, 32);
    EXPECT_EQ(kAlt, 64);
}

TEST(X11Translate, PressAndReleaseCarryTheChangedButtonAndTheModifiers) {
    // X lists the buttons held before the event: at the release of button 1 its bit is still set,
    // at a press of button 3 with button 1 held, button 1 is set too. The view sees only the
    // button that changed.
    EXPECT_EQ(buttonStateForPressOrRelease(0, Button1), kLButton);
    EXPECT_EQ(buttonStateForPressOrRelease(Button1Mask, Button1), kLButton);
    EXPECT_EQ(buttonStateForPressOrRelease(Button1Mask | ShiftMask, Button3), kRButton | kShift);
    EXPECT_EQ(buttonStateForPressOrRelease(ControlMask | Mod1Mask, Button2), kMButton | kControl | kAlt);
    EXPECT_EQ(buttonStateForPressOrRelease(0, Button4), 0);
}

TEST(X11Translate, WheelButtonsGiveOneStep) {
    EXPECT_EQ(wheelDistanceFromX(Button4), 1.0f);
    EXPECT_EQ(wheelDistanceFromX(Button5), -1.0f);
    // Anything but 4 and 5 must give exactly zero, or an ordinary press would scroll.
    for (unsigned int b : {1u, 2u, 3u, 6u, 7u}) EXPECT_EQ(wheelDistanceFromX(b), 0.0f) << b;
}

TEST(X11Translate, KeysBecomeCharactersOrVirtualKeys) {
    // One key event and the three fields expected from it. With Control held the text is a control
    // character and must not come out as a character. The text byte 0xe9 must arrive as 233; read
    // as a signed char it would be -23.
    struct Case {
        KeySym sym;
        const char* text;
        unsigned int state;
        int32_t character;
        unsigned char virt;
        unsigned char modifier;
    } const cases[] = {
        {XK_a, "a", 0, 'a', 0, 0},
        {XK_A, "A", ShiftMask, 'A', 0, MODIFIER_SHIFT},
        {XK_a, "\x01", ControlMask, 0, 0, MODIFIER_COMMAND},
        {XK_eacute, "\xe9", 0, 0xe9, 0, 0},
        {XK_Return, "\r", 0, 0, VKEY_RETURN, 0},
        {XK_KP_Enter, "\r", 0, 0, VKEY_ENTER, 0},
        {XK_Escape, "\x1b", 0, 0, VKEY_ESCAPE, 0},
        {XK_BackSpace, "\b", 0, 0, VKEY_BACK, 0},
        {XK_Delete, "\x7f", 0, 0, VKEY_DELETE, 0},
        {XK_Left, "", Mod1Mask, 0, VKEY_LEFT, MODIFIER_ALTERNATE},
        {XK_Page_Down, nullptr, 0, 0, VKEY_NEXT, 0},
        {XK_space, " ", 0, ' ', VKEY_SPACE, 0},
        {XK_F1, "", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const VstKeyCode k = keyCodeFromX(c.sym, c.text, c.state);
        EXPECT_EQ(k.character, c.character) << c.sym;
        EXPECT_EQ(k.virt, c.virt) << c.sym;
        EXPECT_EQ(k.modifier, c.modifier) << c.sym;
    }
}

} // namespace
