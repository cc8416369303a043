/*
 * Connects the host's plain C calls to a C++ effect object. The constructor fills the AEffect
 * record with static entry points and the object's address; an entry point reads that address back
 * and calls the matching virtual method. The dispatcher unpacks the basic opcodes and answers 0
 * for those it does not know, while callHost carries requests the other way. The object's life
 * ends with effClose, which deletes it together with the record inside it, so the host must not
 * use either afterwards.
 */
#include "platform/vst/audio_effect.h"

#include "platform/vst/aeff_editor.h"

#include <cstring>

AudioEffect::AudioEffect(audioMasterCallback master, VstInt32 programs, VstInt32 params)
    : sampleRate(44100.0f), editor(nullptr), audioMaster(master), numPrograms(programs), numParams(params),
      curProgram(0), blockSize(1024) {
    // Clears the whole record first, so flags, initialDelay and the reserved fields start at zero
    // and the host sees no editor until setEditor runs.
    std::memset(&cEffect, 0, sizeof(cEffect));
    cEffect.magic = kEffectMagic;
    cEffect.dispatcher = dispatchEffectClass;
    cEffect.process = processClass;
    cEffect.setParameter = setParameterClass;
    cEffect.getParameter = getParameterClass;
    cEffect.numPrograms = programs;
    cEffect.numParams = params;
    cEffect.numInputs = 1;
    cEffect.numOutputs = 2;
    cEffect.ioRatio = 1.0f;
    // The static entry points receive nothing but the record, so without this they could not find
    // the object.
    cEffect.object = this;
    cEffect.uniqueID = vstFourCC('N', 'o', 'E', 'f');
    cEffect.version = 1;
    cEffect.processReplacing = processClass;
    cEffect.processDoubleReplacing = processDoubleClass;
}

AudioEffect::~AudioEffect() {
    delete editor;
}

void AudioEffect::setFlag(VstInt32 flag, bool state) {
    // With flags at 16, setting 32 gives 48; clearing 16 afterwards leaves 32. Other bits are
    // untouched either way.
    if (state)
        cEffect.flags |= flag;
    else
        cEffect.flags &= ~flag;
}

// Takes ownership, since the destructor deletes the stored editor. The flag follows the pointer,
// so the host is told of an editor exactly when one is set.
void AudioEffect::setEditor(AEffEditor* newEditor) {
    editor = newEditor;
    setFlag(effFlagsHasEditor, newEditor != nullptr);
}

VstIntPtr AudioEffect::callHost(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
    // With no host callback a request reads as the answer 0, which callers must accept as "not
    // known" or "not done".
    if (!audioMaster) return 0;
    return audioMaster(&cEffect, opcode, index, value, ptr, opt);
}

void AudioEffect::setParameterAutomated(VstInt32 index, float value) {
    // The value is stored before the host is told, so a host that reads the parameter back during
    // the notification gets the new one.
    setParameter(index, value);
    callHost(audioMasterAutomate, index, 0, nullptr, value);
}

VstInt32 AudioEffect::getMasterVersion() {
    VstInt32 version = static_cast<VstInt32>(callHost(audioMasterVersion));
    // An answer of 0, which a missing callback also gives, is reported as version 1.
    return version ? version : 1;
}

VstInt32 AudioEffect::getCurrentUniqueId() {
    return static_cast<VstInt32>(callHost(audioMasterCurrentId));
}

void AudioEffect::masterIdle() {
    callHost(audioMasterIdle);
}

VstIntPtr AudioEffect::dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
    switch (opcode) {
    case effOpen:
        open();
        return 0;
    case effClose:
        close();
        return 0;
    case effSetProgram:
        if (value < numPrograms) setProgram(static_cast<VstInt32>(value));
        return 0;
    case effGetProgram:
        return getProgram();
    case effSetProgramName:
        if (ptr) setProgramName(static_cast<char*>(ptr));
        return 0;
    case effGetProgramName:
        // The base getters write a terminating zero through this pointer, so a null one has to be
        // stopped here.
        if (ptr) getProgramName(static_cast<char*>(ptr));
        return 0;
    case effGetParamLabel:
        if (ptr) getParameterLabel(index, static_cast<char*>(ptr));
        return 0;
    case effGetParamDisplay:
        if (ptr) getParameterDisplay(index, static_cast<char*>(ptr));
        return 0;
    case effGetParamName:
        if (ptr) getParameterName(index, static_cast<char*>(ptr));
        return 0;
    case effSetSampleRate:
        setSampleRate(opt);
        return 0;
    case effSetBlockSize:
        setBlockSize(static_cast<VstInt32>(value));
        return 0;
    case effMainsChanged:
        // Nonzero switches the effect on, zero switches it off.
        if (value)
            resume();
        else
            suspend();
        return 0;
    case effEditGetRect:
        if (editor && ptr) return editor->getRect(static_cast<ERect**>(ptr)) ? 1 : 0;
        return 0;
    case effEditOpen:
        if (editor) return editor->open(ptr) ? 1 : 0;
        return 0;
    case effEditClose:
        if (editor) editor->close();
        return 0;
    case effEditIdle:
        if (editor) editor->idle();
        return 0;
    case effIdentify:
        return vstFourCC('N', 'v', 'E', 'f');
    case effGetChunk:
        if (!ptr) return 0;
        // The effect puts the address of its data into *ptr and answers the byte count. A nonzero
        // index asks for a single preset, zero for the whole bank.
        return getChunk(static_cast<void**>(ptr), index != 0);
    case effSetChunk:
        // The byte count comes in value; a negative one is refused before it is narrowed to 32
        // bits.
        if (!ptr || value < 0) return 0;
        return setChunk(ptr, static_cast<VstInt32>(value), index != 0);
    default:
        return 0;
    }
}

// No exception may leave a call of the host into the plug-in: one that got this far (an
// allocation that failed, say) ends the call with the answer for "nothing done".
VstIntPtr AudioEffect::dispatchEffectClass(AEffect* e, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                                           void* ptr, float opt) {
    if (!e || !e->object) return 0;
    AudioEffect* ae = static_cast<AudioEffect*>(e->object);
    // Closing runs through the virtual dispatcher first, so close() still sees the complete
    // derived object. The deletion follows even if close() threw, and the answer is a constant
    // because neither ae nor e may be read after it.
    if (opcode == effClose) {
        try {
            ae->dispatcher(opcode, index, value, ptr, opt);
        } catch (...) {
        }
        delete ae;
        return 1;
    }
    try {
        return ae->dispatcher(opcode, index, value, ptr, opt);
    } catch (...) {
        return 0;
    }
}

float AudioEffect::getParameterClass(AEffect* e, VstInt32 index) {
    try {
        return static_cast<AudioEffect*>(e->object)->getParameter(index);
    } catch (...) {
        return 0.0f;
    }
}

void AudioEffect::setParameterClass(AEffect* e, VstInt32 index, float value) {
    try {
        static_cast<AudioEffect*>(e->object)->setParameter(index, value);
    } catch (...) {
    }
}

void AudioEffect::processClass(AEffect* e, float** inputs, float** outputs, VstInt32 sampleFrames) {
    try {
        // If this throws, the block ends there and the output buffers keep whatever was written up
        // to that point.
        static_cast<AudioEffect*>(e->object)->processReplacing(inputs, outputs, sampleFrames);
    } catch (...) {
    }
}

void AudioEffect::processDoubleClass(AEffect* e, double** inputs, double** outputs, VstInt32 sampleFrames) {
    try {
        static_cast<AudioEffect*>(e->object)->processDoubleReplacing(inputs, outputs, sampleFrames);
    } catch (...) {
    }
}

void vstCopyString(char* dst, const char* src, std::size_t maxChars) {
    if (!dst) return;
    std::size_t n = 0;
    // A null src skips the loop, leaving n at 0, so dst becomes an empty string. With maxChars 7,
    // "Resonance" is cut to "Resonan" and the zero goes into dst[7], the eighth byte.
    if (src)
        while (n < maxChars && src[n]) {
            dst[n] = src[n];
            ++n;
        }
    dst[n] = 0;
}
