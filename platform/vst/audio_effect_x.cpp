/*
 * Extends the basic effect with opcodes for events, names, pins, speakers, keys and processing
 * setup. The dispatcher unpacks index, value, ptr and opt into one virtual call and turns the
 * answer into an integer; opcodes it does not list go on to AudioEffect::dispatcher. A second
 * group of methods runs the other way and sends requests to the host through callHost, so without
 * a host callback those that return something yield 0, false or null.
 */
#include "platform/vst/audio_effect_x.h"

#include "platform/vst/aeff_editor.h"

AudioEffectX::AudioEffectX(audioMasterCallback master, VstInt32 programs, VstInt32 params)
    : AudioEffect(master, programs, params) {}

VstPlugCategory AudioEffectX::getPlugCategory() {
    // Follows the synth flag in the record, so the category and the flag the host reads cannot
    // disagree unless a derived class overrides this.
    return (cEffect.flags & effFlagsIsSynth) ? kPlugCategSynth : kPlugCategUnknown;
}

void AudioEffectX::resume() {
    static char midiCapability[] = "receiveVstMidiEvent";
    // Only a clear 1 counts, as canDo may also answer 0 or a negative number. This runs each time
    // the effect is switched on, so a derived resume() has to call this one to keep asking for
    // events.
    if (canDo(midiCapability) == 1) wantEvents();
}

VstTimeInfo* AudioEffectX::getTimeInfo(VstInt32 filter) {
    // The host answers with an address packed into an integer. The structure stays the host's, so
    // it must not be freed, and the result can be null. filter holds the kVst...Valid bits of the
    // wanted fields; check flags in the result for those actually supplied.
    return reinterpret_cast<VstTimeInfo*>(callHost(audioMasterGetTime, 0, filter));
}

bool AudioEffectX::updateDisplay() {
    return callHost(audioMasterUpdateDisplay) != 0;
}

bool AudioEffectX::ioChanged() {
    return callHost(audioMasterIOChanged) != 0;
}

bool AudioEffectX::sizeWindow(VstInt32 width, VstInt32 height) {
    // Width travels in index and height in value.
    return callHost(audioMasterSizeWindow, width, height) != 0;
}

VstInt32 AudioEffectX::canHostDo(char* text) {
    if (!text) return 0;
    // The host answers 1 (yes), -1 (no) or 0 (does not know); a "no" must not read as "yes".
    const VstIntPtr answer = callHost(audioMasterCanDo, 0, 0, text);
    // Compares at full pointer width before narrowing, so a large answer cannot lose its sign or
    // turn into 0: 5 becomes 1 and -3 becomes -1.
    return answer > 0 ? 1 : (answer < 0 ? -1 : 0);
}

// Announces the start of a user's change to a parameter. Call it before the first
// setParameterAutomated of a drag, and endEdit with the same index after the last.
bool AudioEffectX::beginEdit(VstInt32 index) {
    return callHost(audioMasterBeginEdit, index) != 0;
}

bool AudioEffectX::endEdit(VstInt32 index) {
    return callHost(audioMasterEndEdit, index) != 0;
}

void AudioEffectX::wantEvents(VstInt32 filter) {
    callHost(audioMasterWantMidi, 0, filter);
}

VstIntPtr AudioEffectX::dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
    switch (opcode) {
    case effProcessEvents:
        return processEvents(static_cast<VstEvents*>(ptr));
    case effCanBeAutomated:
        return canParameterBeAutomated(index) ? 1 : 0;
    case effString2Parameter:
        return string2parameter(index, static_cast<char*>(ptr)) ? 1 : 0;
    case effGetProgramNameIndexed:
        if (!ptr) return 0;
        // Note the swapped order: the category comes from value and is passed first, the program's
        // position comes from index.
        return getProgramNameIndexed(static_cast<VstInt32>(value), index, static_cast<char*>(ptr)) ? 1 : 0;
    case effGetInputProperties:
        if (!ptr) return 0;
        return getInputProperties(index, static_cast<VstPinProperties*>(ptr)) ? 1 : 0;
    case effGetOutputProperties:
        if (!ptr) return 0;
        return getOutputProperties(index, static_cast<VstPinProperties*>(ptr)) ? 1 : 0;
    case effGetPlugCategory:
        return getPlugCategory();
    case effSetSpeakerArrangement:
        // Two structures are needed but there is one ptr argument, so the input arrangement's
        // address comes in value and the output arrangement's in ptr.
        return setSpeakerArrangement(reinterpret_cast<VstSpeakerArrangement*>(value),
                                     static_cast<VstSpeakerArrangement*>(ptr))
                   ? 1
                   : 0;
    case effGetSpeakerArrangement:
        // Here both arguments are addresses of pointers, which the effect fills with the
        // arrangements it wants to show.
        return getSpeakerArrangement(reinterpret_cast<VstSpeakerArrangement**>(value),
                                     static_cast<VstSpeakerArrangement**>(ptr))
                   ? 1
                   : 0;
    case effSetBypass:
        return setBypass(value != 0) ? 1 : 0;
    case effGetEffectName:
        if (!ptr) return 0;
        return getEffectName(static_cast<char*>(ptr)) ? 1 : 0;
    case effGetVendorString:
        if (!ptr) return 0;
        return getVendorString(static_cast<char*>(ptr)) ? 1 : 0;
    case effGetProductString:
        if (!ptr) return 0;
        return getProductString(static_cast<char*>(ptr)) ? 1 : 0;
    case effGetVendorVersion:
        return getVendorVersion();
    case effVendorSpecific:
        // Hosts that scale their plug-in windows tell the editor's factor this way, before they open it.
        if (index == kVendorScaleIndex && value == kVendorScaleValue)
            return editor && editor->requestScaleFactor(opt) ? 1 : 0;
        // A scale request never gets this far, even without an editor, when it is answered with 0.
        return vendorSpecific(index, value, ptr, opt);
    case effCanDo:
        if (!ptr) return 0;
        // Passed on unchanged rather than reduced to 0 or 1, so that a negative "no" reaches the
        // host.
        return canDo(static_cast<char*>(ptr));
    case effGetTailSize:
        return getGetTailSize();
    case effGetParameterProperties:
        return getParameterProperties(index, static_cast<VstParameterProperties*>(ptr)) ? 1 : 0;
    case effGetVstVersion:
        return getVstVersion();
    case effEditKeyDown:
        if (editor) {
            // The key is spread over three arguments: character in index, virtual key in value and
            // modifier bits in opt as a float. Index 97, value 0 and opt 2.0 give character 97,
            // virt 0 and modifier 2.
            VstKeyCode key{index, static_cast<unsigned char>(value), static_cast<unsigned char>(opt)};
            return editor->onKeyDown(key) ? 1 : 0;
        }
        return 0;
    case effEditKeyUp:
        if (editor) {
            VstKeyCode key{index, static_cast<unsigned char>(value), static_cast<unsigned char>(opt)};
            return editor->onKeyUp(key) ? 1 : 0;
        }
        return 0;
    case effSetEditKnobMode:
        if (editor) return editor->setKnobMode(static_cast<VstInt32>(value)) ? 1 : 0;
        return 0;
    case effGetNumMidiInputChannels:
        return getNumMidiInputChannels();
    case effGetNumMidiOutputChannels:
        return getNumMidiOutputChannels();
    case effBeginSetProgram:
        return beginSetProgram() ? 1 : 0;
    case effEndSetProgram:
        return endSetProgram() ? 1 : 0;
    case effStartProcess:
        return startProcess();
    case effStopProcess:
        return stopProcess();
    case effSetTotalSampleToProcess:
        return setTotalSampleToProcess(static_cast<VstInt32>(value));
    case effSetPanLaw:
        // Uses two arguments: the kind of law from value and its level from opt.
        return setPanLaw(static_cast<VstInt32>(value), opt) ? 1 : 0;
    case effBeginLoadBank:
        // The structure is only declared, not defined, so nothing but its address can be handed on
        // here.
        return beginLoadBank(static_cast<VstPatchChunkInfo*>(ptr));
    case effBeginLoadProgram:
        return beginLoadProgram(static_cast<VstPatchChunkInfo*>(ptr));
    case effSetProcessPrecision:
        // value is one of VstProcessPrecision, 0 for 32-bit and 1 for 64-bit samples.
        return setProcessPrecision(static_cast<VstInt32>(value)) ? 1 : 0;
    default:
        // Opening, closing, programs, chunks and the editor window are handled in the base. An
        // override of this method needs the same fallback, or those opcodes would stop working.
        return AudioEffect::dispatcher(opcode, index, value, ptr, opt);
    }
}
