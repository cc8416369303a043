// Helpers of the editor's own sources: widget classes as kit views.
#pragma once

#include "editor/gui/widget_kit.h"
#include "platform/gui/cview.h"

inline VSTGUI::CView* asView(CZemTextEd* label) {
    return label;
}

inline VSTGUI::CView* asView(CAnimKnobZem* knob) {
    return knob;
}
