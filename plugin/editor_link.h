#pragma once

// What the plug-in and its editor know of each other. The editor library reaches the plug-in only
// through this file (and through the SDK's AudioEffectX for the calls that tell the host), and the
// plug-in creates its editor through a factory that the module installs, so that the plug-in's
// library links without the editor.

#include <cstdint>

class AEffEditor;
class AudioEffectX;

// The receiving end of the parameter path on the editor's side: every parameter change and every
// message for the editor ends here. The editor registers itself; without one nothing is sent.
// Called on whichever thread changed the parameter, the audio thread included.
class IEditorParameters {
public:
    virtual void setParameter(int32_t index, float value) = 0;
    // True on the thread that runs the open editor (its idle, its mouse and keys). A change made
    // there is told to the editor at once, on that thread, while the blocks are running too.
    virtual bool isEditorThread() const { return false; }

protected:
    ~IEditorParameters() {}
};

// The plug-in's side that its editor calls directly (user-interface thread).
class IPlugEditorLink {
public:
    // The plug-in's parameter setter without telling the host.
    virtual void setParameterFromEditor(int32_t index, float value) = 0;
    // The stored normalised value.
    virtual float getParameterForEditor(int32_t index) = 0;
    // The display text with its unit; `text` holds at least kMaxParamTextChars + 1 bytes.
    virtual void getParameterDisplay(int32_t index, char* text) = 0;
    // An empty hook.
    virtual void spareHook1() = 0;
    // Turns a finished recording into the frozen hit. While audio runs, the audio thread does so at
    // the start of its next block and then sends kMsgFrozenReady.
    virtual void finishFreeze() = 0;
    // The rendered beat for a drag out of the editor, or null. Its channels stay valid until the
    // next call, also when the host resumes at another rate meanwhile.
    virtual float** getDropBuffer(int64_t& frames, int64_t& channels, float& rate, bool fourBeats, bool spare,
                                  bool reverse) = 0;
    // Registers (null: removes) the editor's end of the parameter path.
    virtual void setEditorParameters(IEditorParameters* receiver) = 0;
    // The freeze state as the engine holds it now (any thread): one of the kLink... values.
    enum FreezeStateForEditor : int32_t { kLinkIdle = 0, kLinkArmed = 1, kLinkRecording = 2, kLinkFrozen = 3 };
    virtual int32_t getFreezeStateForEditor() = 0;

protected:
    ~IPlugEditorLink() {}
};

// Creates the plug-in's editor for an effect; the editor registers itself with the effect
// (setEditor), which raises effFlagsHasEditor. Null: no editor.
using EditorFactory = AEffEditor* (*)(AudioEffectX* effect);

// The factory that every later plug-in construction calls; null removes it. Set once by the module's
// entry before the first instance is made.
void setEditorFactory(EditorFactory factory);
EditorFactory getEditorFactory();
