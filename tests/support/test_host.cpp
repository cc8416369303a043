/*
 * Loads a plug-in module, drives its effect through the VST calls, and routes the plug-in's
 * callbacks to the TestHost that owns the effect. load() enters the effect in a map shared by all
 * hosts under a mutex, and close() takes it out again. Between the two, start() prepares the
 * effect for process(). The dispatch, parameter and process calls go straight through effect_, so
 * they need a successful load() first.
 */
#include "test_host.h"

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

namespace {

// The callback is a plain function: find the host by its effect, or the host that is loading.
std::mutex gHostsMutex;
std::map<AEffect*, TestHost*> gHosts;
// One per thread, so hosts loading on different threads at once do not receive each other's
// callbacks.
thread_local TestHost* gLoadingHost = nullptr;

// During the entry call the effect is null or not yet in the map, so both cases fall back to the
// loading host. The lock ends with this function, which leaves the host's answer free to trigger
// further callbacks.
TestHost* hostFor(AEffect* effect) {
    std::lock_guard<std::mutex> lock(gHostsMutex);
    if (effect) {
        auto it = gHosts.find(effect);
        if (it != gHosts.end()) return it->second;
    }
    return gLoadingHost;
}

VstIntPtr hostCallback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                       float opt) {
    TestHost* host = hostFor(effect);
    if (!host) return opcode == audioMasterVersion ? 2400 : 0;
    return host->callback(effect, opcode, index, value, ptr, opt);
}

typedef AEffect* (*EntryProc)(audioMasterCallback);

} // namespace

TestHost::TestHost() {
    std::memset(&timeInfo, 0, sizeof(timeInfo));
    timeInfo.sampleRate = 44100.0;
    timeInfo.tempo = 120.0;
    timeInfo.timeSigNumerator = 4;
    timeInfo.timeSigDenominator = 4;
    // The flags tell the plug-in which fields to believe: tempo and time signature here, while the
    // zeroed position fields stay unmarked.
    timeInfo.flags = kVstTempoValid | kVstTimeSigValid;
}

TestHost::~TestHost() {
    // The effect's code lives in the module, so effClose has to run before the handle is released.
    close();
    if (module_) dlclose(module_);
}

std::string TestHost::defaultModulePath() {
#ifdef BONGROVE_MODULE_PATH
    return BONGROVE_MODULE_PATH;
#else
    const char* env = std::getenv("BONGROVE_MODULE");
    // A bare file name without a slash makes dlopen look along the library search path, not in the
    // current folder.
    return env ? env : "bongrove.so";
#endif
}

void* TestHost::entrySymbol(const std::string& modulePath, const char* name) {
    void* handle = dlopen(modulePath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) return nullptr;
    // The module stays loaded: the caller goes on to use the symbol.
    return dlsym(handle, name);
}

AEffect* TestHost::load(const std::string& modulePath) {
    // The module stays mapped after dlclose: the libraries it brought in (fontconfig keeps its
    // configuration for the life of the process) are still known when the leak checker runs at exit.
    if (!module_) module_ = dlopen(modulePath.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!module_) return nullptr;
    EntryProc entry = reinterpret_cast<EntryProc>(dlsym(module_, "VSTPluginMain"));
    if (!entry) return nullptr;
    gLoadingHost = this;
    AEffect* e = entry(hostCallback);
    gLoadingHost = nullptr;
    if (e) {
        std::lock_guard<std::mutex> lock(gHostsMutex);
        gHosts[e] = this;
    }
    effect_ = e;
    return e;
}

VstIntPtr TestHost::close() {
    if (!effect_) return 0;
    AEffect* e = effect_;
    // The effect is still in the map here, so callbacks made while it closes find their host. The
    // mutex is taken only afterwards: those callbacks lock it too, and it is not recursive. From
    // then on e serves only as a map key, since the object is gone.
    const VstIntPtr answer = e->dispatcher(e, effClose, 0, 0, nullptr, 0.0f);
    std::lock_guard<std::mutex> lock(gHostsMutex);
    gHosts.erase(e);
    effect_ = nullptr;
    return answer;
}

void TestHost::start(float sampleRate, VstInt32 blockSize) {
    // Set before effOpen, so a plug-in that asks for the rate while opening already gets the new
    // one. Rate and block size then come before effMainsChanged, which switches processing on.
    timeInfo.sampleRate = sampleRate;
    dispatch(effOpen);
    dispatch(effSetSampleRate, 0, 0, nullptr, sampleRate);
    dispatch(effSetBlockSize, 0, blockSize);
    dispatch(effMainsChanged, 0, 1);
}

VstIntPtr TestHost::dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
    return effect_->dispatcher(effect_, opcode, index, value, ptr, opt);
}

std::string TestHost::dispatchText(VstInt32 opcode, VstInt32 index, std::size_t bufferSize) {
    // The filler shows whether the plug-in wrote anything: an untouched buffer comes back as
    // bufferSize filler characters, not as an empty string. strnlen keeps the read within the
    // buffer when no terminator was written.
    std::vector<char> buffer(bufferSize, '\x7f');
    dispatch(opcode, index, 0, buffer.data());
    return std::string(buffer.data(), strnlen(buffer.data(), bufferSize));
}

void TestHost::setParameter(VstInt32 index, float value) {
    effect_->setParameter(effect_, index, value);
}

float TestHost::getParameter(VstInt32 index) {
    return effect_->getParameter(effect_, index);
}

std::vector<uint8_t> TestHost::getChunk(bool isPreset) {
    void* data = nullptr;
    VstIntPtr size = dispatch(effGetChunk, isPreset ? 1 : 0, 0, &data);
    // The memory belongs to the plug-in, so the bytes are copied out; a refused or empty chunk
    // gives an empty vector.
    if (size <= 0 || !data) return {};
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    return std::vector<uint8_t>(bytes, bytes + size);
}

VstIntPtr TestHost::setChunk(const std::vector<uint8_t>& data, bool isPreset) {
    // Hand over a private copy, as hosts do with data read from a project file.
    std::vector<uint8_t> copy(data);
    return dispatch(effSetChunk, isPreset ? 1 : 0, static_cast<VstIntPtr>(copy.size()),
                    copy.empty() ? nullptr : copy.data());
}

void TestHost::process(const float* inLeft, const float* inRight, float* outLeft, float* outRight,
                       VstInt32 frames) {
    float* inputs[2] = {const_cast<float*>(inLeft), const_cast<float*>(inRight)};
    float* outputs[2] = {outLeft, outRight};
    effect_->processReplacing(effect_, inputs, outputs, frames);
}

void TestHost::process(const std::vector<float>& inLeft, const std::vector<float>& inRight,
                       std::vector<float>& outLeft, std::vector<float>& outRight) {
    // The left input's length sets the frame count and both output sizes, so inRight must hold at
    // least as many samples.
    outLeft.resize(inLeft.size());
    outRight.resize(inLeft.size());
    process(inLeft.data(), inRight.data(), outLeft.data(), outRight.data(),
            static_cast<VstInt32>(inLeft.size()));
}

void TestHost::setTempo(double bpm) {
    timeInfo.tempo = bpm;
}

std::vector<HostCall> TestHost::callsWith(VstInt32 opcode) const {
    std::vector<HostCall> out;
    for (const HostCall& c : calls)
        if (c.opcode == opcode) out.push_back(c);
    return out;
}

VstIntPtr TestHost::callback(AEffect* /*effect*/, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                             float opt) {
    // Runs ahead of the recording, so with recordCalls off a test can still watch calls without
    // the vector or the text allocating.
    if (onCall) onCall(opcode);
    if (recordCalls) {
        HostCall call{opcode, index, value, opt, {}};
        if (opcode == audioMasterCanDo && ptr) call.text = static_cast<const char*>(ptr);
        calls.push_back(call);
    }
    switch (opcode) {
    case audioMasterVersion:
        return versionAnswer;
    case audioMasterGetTime:
        if (onGetTime) onGetTime();
        // The plug-in gets the address of the host's own struct, so changes made by onGetTime just
        // before are what it reads. A zero answer plays a host without time information.
        return giveTimeInfo ? reinterpret_cast<VstIntPtr>(&timeInfo) : 0;
    case audioMasterCanDo:
        return canDoAnswer;
    case audioMasterGetSampleRate:
        return static_cast<VstIntPtr>(timeInfo.sampleRate);
    default:
        return 0;
    }
}
