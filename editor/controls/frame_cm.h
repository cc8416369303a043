// The editor's frame: a kit frame whose knob mode can be fixed by the editor.
#pragma once

#include "platform/gui/cframe.h"

#include <cstdint>

class CFrameCM : public VSTGUI::CFrame {
public:
    CFrameCM(const VSTGUI::CRect& size, void* parentWindow, VSTGUI::VSTGUIEditorInterface* editor);
    ~CFrameCM() override = default;

    // 1 answers the linear mode, 2 the circular mode; anything else asks the kit frame.
    int32_t getKnobMode() const override;

    int64_t knobMode = 0;
};
