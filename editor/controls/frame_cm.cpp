/*
 * Lets the editor override the kit frame's knob mode through knobMode, which is read afresh on
 * each getKnobMode call.
 */
#include "editor/controls/frame_cm.h"

CFrameCM::CFrameCM(const VSTGUI::CRect& size, void* parentWindow, VSTGUI::VSTGUIEditorInterface* editor)
    : CFrame(size, parentWindow, editor) {}

int32_t CFrameCM::getKnobMode() const {
    if (knobMode == 1) return VSTGUI::kLinearMode;
    if (knobMode == 2) return VSTGUI::kCircularMode;
    return CFrame::getKnobMode();
}
