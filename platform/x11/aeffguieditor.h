// The VST 2 editor binding of the GUI kit: the host's editor calls (effEditGetRect, effEditOpen,
// effEditClose, effEditIdle, keys, knob mode) on one side, the frame's editor interface on the
// other. A subclass builds its frame in open() with the parent window and this editor, and releases
// it in close(); the frame then lives in an X11 child window of the parent (see X11FrameWindow).
#pragma once

#include "platform/gui/cframe.h"
#include "platform/gui/vstguieditorinterface.h"
#include "platform/os/bundle_location.h"
#include "platform/vst/aeff_editor.h"
#include "platform/vst/audio_effect.h"

#include <atomic>
#include <cstdint>
#include <string>

class AEffGUIEditor : public AEffEditor, public VSTGUI::VSTGUIEditorInterface {
public:
    // Registers with the effect as its editor, which raises effFlagsHasEditor. The first editor object
    // looks up the bundle's resource folder (getBundleResourceFolder) and, when it finds one, makes
    // bitmaps load their images by name from there.
    explicit AEffGUIEditor(void* effect);
    ~AEffGUIEditor() override;

    // The editor's size, valid before open() (hosts size their window from it first).
    bool getRect(ERect** ppRect) override;
    // Keeps the parent window (an X11 Window id); the subclass then creates its frame with it. An
    // editor that is still open is closed first (close() of the subclass).
    bool open(void* ptr) override;
    void close() override;
    // effEditIdle: the events of the window, then the frame's redraw, unless inside doIdleStuff.
    void idle() override;
    // The key goes to the frame; true when a view used it.
    bool onKeyDown(VstKeyCode& keyCode) override;
    bool onKeyUp(VstKeyCode& keyCode) override;
    bool setKnobMode(VstInt32 val) override;
    static VstInt32 getKnobModeValue() { return knobMode; }
    // Keeps a host's scale for the editor (1 or 2, see hostRequestFactor), on any thread; false, and
    // nothing kept, for a value that is no factor. The subclass settles its size with it.
    bool requestScaleFactor(float factor) override;
    // The factor of the host's last request that was taken; 0 before any.
    float getRequestedScaleFactor() const { return requestedScale.load(std::memory_order_acquire); }

    // The host tells the editor of parameter changes through here; nothing by default.
    virtual void setParameter(VstInt32 /*index*/, float /*value*/) {}

    // --- VSTGUIEditorInterface ---
    void beginEdit(int32_t index) override;
    void endEdit(int32_t index) override;
    int32_t getKnobMode() const override { return knobMode; }
    uint32_t getTicks() const override;
    // Lets the host run (audioMasterIdle), then redraws the frame.
    void doIdleStuff() override;

    // Asks the host to size its window when it can ("sizeWindow"); true when the new size may be
    // taken, which then is the editor's size.
    bool beforeSizeChange(const VSTGUI::CRect& newSize, const VSTGUI::CRect& oldSize) override;

    VSTGUI::CFrame* getFrame() const override { return frame; }

protected:
    ERect rect;
    static VstInt32 knobMode;

private:
    bool inIdleStuff = false;
    std::atomic<float> requestedScale{0.0f};
};
