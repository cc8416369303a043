// What the frame asks of the editor that owns it. The VST 2 editor binding derives from it and sets
// `frame` when it creates its frame.
#pragma once

#include "platform/gui/cgeometry.h"

#include <cstdint>

namespace VSTGUI {

class CFrame;

enum CKnobMode { kCircularMode = 0, kRelativCircularMode = 1, kLinearMode = 2 };

// Milliseconds of a monotonic clock, wrapping as an unsigned 32-bit count (compare differences).
uint32_t getPlatformTicks();

class VSTGUIEditorInterface {
public:
    virtual ~VSTGUIEditorInterface() = default;

    // The editor's idle processing, called by controls through CFrame::doIdleStuff.
    virtual void doIdleStuff() {}
    // -1 lets the frame use circular knobs.
    virtual int32_t getKnobMode() const { return -1; }
    // A control with this tag starts / ends a change (one bracket per gesture).
    virtual void beginEdit(int32_t /*index*/) {}
    virtual void endEdit(int32_t /*index*/) {}
    // The frame's clock (CFrame::getTicks).
    virtual uint32_t getTicks() const { return getPlatformTicks(); }
    virtual CFrame* getFrame() const { return frame; }
    // The frame is about to take a new size; false keeps the old one.
    virtual bool beforeSizeChange(const CRect& /*newSize*/, const CRect& /*oldSize*/) { return true; }

protected:
    CFrame* frame = nullptr;
};

} // namespace VSTGUI
