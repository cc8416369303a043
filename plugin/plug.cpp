#include "plugin/plug.h"

#include "platform/vst/aeff_editor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#ifndef BONGROVE_VENDOR
#define BONGROVE_VENDOR "Bongrove Audio"
#endif

namespace {
constexpr VstInt32 kNumPrograms = 1;
constexpr char kEffectName[] = "bongrove";
constexpr char kVendorName[] = BONGROVE_VENDOR;
// The cutoff of the output's dry and wet smoothers and of the detector's fall.
constexpr float kSmoothingHz = 1.0f;
} // namespace

AudioEffect* createEffectInstance(audioMasterCallback audioMaster) {
    try {
        return new CPlug(audioMaster);
    } catch (...) {
        return nullptr;
    }
}

CPlug::CPlug(audioMasterCallback audioMaster)
    : AudioEffectX(audioMaster, kNumPrograms, kNumHostParams), CPlugBase(kNumPrograms), threshold(0.5f),
      latched(false), detectorLast(0.0f), distortionOn(false), drive(0.0f), driveNormalisation(1.0f),
      distortionPosition(0), outputGain(1.0f), dryTarget(0.0f), wetTarget(0.0f), replayOn(false),
      replayLatched(false), reverseOn(false), attackTime(0.0f), holdTime(0.0f), releaseTime(0.0f),
      envelopeLength(0.0f), beatLength(0.0f), tempo(0.0f), freezeState(kFreezeIdle), hasFrozen(false),
      capacity(0), tempoAtFreeze(-1.0f), frozenHit(nullptr), recordingHit(nullptr), hitSerial(0),
      seenHitSerial(0), blockCount(0), freezeWaiting(false), exportHandedOut(false),
      lowpassType(kLowpassTwoPole), referenceProcessing(false), chainQuiet(false), quietBuild(-1),
      quietCountdown(0), channelCount(2), maxBlockSize(-1), chunkData(nullptr), editorParameters(nullptr),
      replayMode(kReplayOff) {
    recordEnvelope.setBaseIndex(kAttack);
    liveEnvelopes.setBaseIndex(kAttack);
    // Both are given every envelope setting, on the same thread: the coefficients are computed once.
    liveEnvelopes.shareCoefficientsWith(recordEnvelope);
    tuneSmoothers(sampleRate); // the host's default rate until it sets one
    dcHighpass.setType(CButterFilter::kHighpass);
    equaliser.setGliding(true);

    setNumInputs(2);
    setNumOutputs(2);
    isSynth(false);
    canProcessReplacing(true);
    programsAreChunks(true);
    curProgram = -1;
    setUniqueID(vstFourCC('k', 'u', 'B', 'B'));

    for (int p = 0; p < kNumPrograms; ++p) {
        std::snprintf(programs[p].name, sizeof(programs[p].name), "init%d", p + 1);
        for (int i = 0; i < kNumParams; ++i) programs[p].values[i] = kParamTable[i].defaultValue;
    }

    // The editor registers itself with this effect; the module's entry installs the factory.
    if (EditorFactory createEditor = getEditorFactory()) createEditor(this);

    setProgram(0);
}

void CPlug::tuneSmoothers(float rate) {
    for (COnePoleFilter* smoother : {&drySmoother, &wetSmoother, &detector}) {
        smoother->setSampleRate(rate);
        smoother->setCutoff(kSmoothingHz);
    }
}

CPlug::~CPlug() {
    // Some hosts close the plug-in with its editor still open: the editor is closed (as by
    // effEditClose) and destroyed while this object is still whole, since both call into it.
    if (AEffEditor* e = getEditor()) {
        e->close();
        setEditor(nullptr);
        delete e;
    }
    delete[] chunkData;
    chunkData = nullptr;
    replayPool.stopAll();
    delete frozenHit.exchange(nullptr);
    delete recordingHit.exchange(nullptr);
    deleteRetiredStores(true);
}

void CPlug::setProgram(VstInt32 program) {
    if (program < 0 || program >= kNumPrograms) return;
    currentProgram.store(program, std::memory_order_relaxed);
    // The host's threads read it; with one program it is written once.
    if (curProgram != program) curProgram = program;
    // As for a chunk: a recording that has ended is frozen before the load, never in its middle.
    serviceFreeze();
    loading = true;
    float loaded[kNumParams];
    for (VstInt32 i = 0; i < kNumParams; ++i) loaded[i] = loadShared(programs[program].values[i]);
    loadValues(loaded, kNumParams);
    loading = false;
    settleReplayAfterLoad();
    updateDisplay();
    programLoaded();
}

void CPlug::setProgramName(char* name) {
    vstCopyString(currentProgramRef().name, name, kMaxProgramNameChars);
}

void CPlug::getProgramName(char* name) {
    vstCopyString(name, currentProgramRef().name, kMaxProgramNameChars);
}

void CPlug::getParameterLabel(VstInt32 /*index*/, char* label) {
    if (label) label[0] = 0;
}

void CPlug::getParameterDisplay(VstInt32 index, char* text) {
    CPlugBase::getParameterDisplay(index, text);
}

void CPlug::getParameterName(VstInt32 index, char* text) {
    if (!text) return;
    if (index < 0 || index >= kNumParams) {
        text[0] = 0;
        return;
    }
    vstCopyString(text, kParamTable[index].name, kMaxParamTextChars);
}

void CPlug::takeEvents(const VstEvents& events) {
    for (VstInt32 i = 0; i < events.numEvents; ++i) {
        VstEvent* event = events.events[i];
        if (!event || event->type != kVstMidiType) continue;
        const VstMidiEvent* midi = reinterpret_cast<const VstMidiEvent*>(event);
        const unsigned char status = static_cast<unsigned char>(midi->midiData[0]);
        const unsigned char number = static_cast<unsigned char>(midi->midiData[1]);
        // The program load tells the host (one notice for one change).
        if ((status & 0xF0) == 0xC0 && number == 0) setProgram(0);
    }
}

bool CPlug::updateDisplay() {
    if (insideBlock()) {
        displayNoticePending.store(true, std::memory_order_release);
        return false;
    }
    // Cleared before the host is asked: a notice left meanwhile is sent by a later call.
    displayNoticePending.store(false, std::memory_order_release);
    return AudioEffectX::updateDisplay();
}

void CPlug::sendPendingNotice() {
    if (displayNoticePending.load(std::memory_order_acquire) && !insideBlock()) updateDisplay();
}

VstIntPtr CPlug::dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
    // The user-interface thread's regular call, while the editor is open.
    if (opcode == effEditIdle) sendPendingNotice();
    return AudioEffectX::dispatcher(opcode, index, value, ptr, opt);
}

bool CPlug::canParameterBeAutomated(VstInt32 /*index*/) {
    return true;
}

bool CPlug::getProgramNameIndexed(VstInt32 /*category*/, VstInt32 index, char* text) {
    if (!text) return false;
    if (index == 0) {
        vstCopyString(text, programs[0].name, kMaxProgramNameChars);
        return true;
    }
    text[0] = 0;
    return false;
}

bool CPlug::getOutputProperties(VstInt32 index, VstPinProperties* properties) {
    if (!properties) return false;
    std::snprintf(properties->label, sizeof(properties->label), "output %d-%d", index + 1, index + 2);
    properties->flags |= kVstPinIsStereo;
    return true;
}

bool CPlug::getEffectName(char* name) {
    vstCopyString(name, kEffectName, kVstMaxEffectNameLen - 1);
    return true;
}

bool CPlug::getProductString(char* text) {
    vstCopyString(text, kEffectName, kVstMaxProductStrLen - 1);
    return true;
}

bool CPlug::getVendorString(char* text) {
    vstCopyString(text, kVendorName, kVstMaxVendorStrLen - 1);
    return true;
}

VstInt32 CPlug::canDo(char* text) {
    if (!text) return -1;
    if (!std::strcmp(text, "receiveVstEvents") || !std::strcmp(text, "receiveVstMidiEvent") ||
        !std::strcmp(text, "receiveVstTimeInfo"))
        return 1;
    return -1;
}
