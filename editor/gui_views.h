// Helpers of the editor's own sources: widget classes as kit views, whether or not the widget library
// declares them completely in this build.
#pragma once

#include "editor/widget_kit.h"
#include "platform/gui/cview.h"

inline VSTGUI::CView* asView(CZemTextEd* label) {
#if BONGROVE_HAVE_TEXT_FIELDS
    return label;
#else
    (void)label;
    return nullptr;
#endif
}

inline VSTGUI::CView* asView(CAnimKnobZem* knob) {
#if BONGROVE_HAVE_KNOBS
    return knob;
#else
    (void)knob;
    return nullptr;
#endif
}
