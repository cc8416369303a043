// IDirectCall: passes a value on to a second control, its target, without a listener.
#pragma once

#include "platform/gui/ccontrol.h"

class IDirectCall {
public:
    virtual void setTarget(VSTGUI::CControl* control) { target = control; }
    // Sets the value on the target, when there is one.
    virtual void forward(float val) {
        if (target) target->setValue(val);
    }

    VSTGUI::CControl* target = nullptr;

protected:
    ~IDirectCall() = default;
};
