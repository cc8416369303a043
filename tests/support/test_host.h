#pragma once

// A small VST 2.4 host for tests: loads the built module with dlopen, answers the host callback
// and records every call the plug-in makes.

#include "platform/vst/aeffectx.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct HostCall {
    VstInt32 opcode;
    VstInt32 index;
    VstIntPtr value;
    float opt;
    std::string text; // copy of a string argument (audioMasterCanDo)
};

class TestHost {
public:
    TestHost();
    ~TestHost(); // closes a still open instance

    // Loads the module and calls its entry point. Returns the effect or null.
    AEffect* load(const std::string& modulePath = defaultModulePath());
    static std::string defaultModulePath();
    static void* entrySymbol(const std::string& modulePath, const char* name);

    AEffect* effect() const { return effect_; }
    VstIntPtr close(); // effClose (the plug-in deletes itself); answers the plug-in's reply

    // The usual start-up sequence of a host.
    void start(float sampleRate = 44100.0f, VstInt32 blockSize = 512);

    VstIntPtr dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                       float opt = 0.0f);
    std::string dispatchText(VstInt32 opcode, VstInt32 index = 0, std::size_t bufferSize = 256);

    void setParameter(VstInt32 index, float value);
    float getParameter(VstInt32 index);
    std::string parameterName(VstInt32 index) { return dispatchText(effGetParamName, index); }
    std::string parameterDisplay(VstInt32 index) { return dispatchText(effGetParamDisplay, index); }

    std::vector<uint8_t> getChunk(bool isPreset = false);
    VstIntPtr setChunk(const std::vector<uint8_t>& data, bool isPreset = false);

    // Processes one block: inputs left/right (same length), outputs written to outLeft/outRight.
    void process(const float* inLeft, const float* inRight, float* outLeft, float* outRight, VstInt32 frames);
    void process(const std::vector<float>& inLeft, const std::vector<float>& inRight,
                 std::vector<float>& outLeft, std::vector<float>& outRight);

    // Host behaviour.
    VstIntPtr versionAnswer = 2400;
    bool giveTimeInfo = true;
    VstTimeInfo timeInfo{};
    // Called on the asking thread whenever the plug-in asks for the time (audioMasterGetTime).
    std::function<void()> onGetTime;
    void setTempo(double bpm);
    VstIntPtr canDoAnswer = 0;

    // Called on the calling thread at every call the plug-in makes, before it is answered, whether the
    // calls are recorded or not; it may be called from several threads at once.
    std::function<void(VstInt32 opcode)> onCall;

    // What the plug-in asked of the host. Switch recording off around code that must not allocate.
    bool recordCalls = true;
    std::vector<HostCall> calls;
    std::vector<HostCall> callsWith(VstInt32 opcode) const;
    void clearCalls() { calls.clear(); }

    VstIntPtr callback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                       float opt);

private:
    void* module_ = nullptr;
    AEffect* effect_ = nullptr;
};
