#include "editor/gui/gui.h"

// Constant-initialised, so that no order of static initialisation between units matters, and
// persistent, so that releasing the last reference never deletes them.
namespace {
VSTGUI::CFontDesc gArial16(VSTGUI::CFontDesc::Persistent{}, "Arial", 16);
VSTGUI::CFontDesc gMontserrat9(VSTGUI::CFontDesc::Persistent{}, "Montserrat", 9);
VSTGUI::CFontDesc gMontserrat11(VSTGUI::CFontDesc::Persistent{}, "Montserrat", 11);
VSTGUI::CFontDesc gMontserrat28(VSTGUI::CFontDesc::Persistent{}, "Montserrat", 28);
} // namespace

const VSTGUI::CFontRef kFontArial16 = &gArial16;
const VSTGUI::CFontRef kFontMontserrat9 = &gMontserrat9;
const VSTGUI::CFontRef kFontMontserrat11 = &gMontserrat11;
const VSTGUI::CFontRef kFontMontserrat28 = &gMontserrat28;

const char* const kEditorFontFile = "Montserrat-Medium.ttf";
const char* const kEditorFontFamily = "Montserrat";
