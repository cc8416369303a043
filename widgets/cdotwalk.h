// CDotWalk: a busy indicator. A vertical line moves 5 pixels on in a faint box at every redraw and starts
// again at the left. It marks itself dirty while it draws, so it is drawn at every idle.
#pragma once

#include "platform/gui/ccolor.h"
#include "platform/gui/ccontrol.h"

#include <cstdint>

class CDotWalk : public VSTGUI::CControl {
public:
    CDotWalk(const VSTGUI::CRect& size, const VSTGUI::CColor& colour);
    CDotWalk(const CDotWalk& other) = default;
    ~CDotWalk() override = default;

    bool isTypeOf(const char* s) const override;
    VSTGUI::CBaseObject* newCopy() const override { return new CDotWalk(*this); }
    void draw(VSTGUI::CDrawContext* context) override;

    int64_t getPosition() const { return position; }

protected:
    VSTGUI::CColor colour;
    int64_t position = 0;
    int64_t width = 0;
};
