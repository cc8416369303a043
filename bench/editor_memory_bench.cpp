// What open editors cost in memory, as a host sees it: one, two or four instances of the built module,
// each with its editor open in a window of its own on the display and drawn, at the scale the host asks
// for (effVendorSpecific 'PreS' / 'AeCs'). Reported, in MB: the heap in use plus malloc's own mappings
// (mallinfo2) with all editors open, less the same with the instances loaded and no editor open
// ("editors"), per editor ("per_editor"), and what is left of it once every editor is closed again
// ("after_close"). Needs an X display; run by hand, one benchmark at a time for clean figures:
//
//     build/bongrove_bench --benchmark_filter=EditorMemory
#include "platform/vst/aeffectx.h"
#include "tests/support/heap_in_use.h"

#include <X11/Xlib.h>
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

VstIntPtr hostCallback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    return opcode == audioMasterVersion ? 2400 : 0;
}

double heapAndMappingsMB() {
    return static_cast<double>(heapInUse()) / (1024.0 * 1024.0);
}

class Instance {
public:
    explicit Instance(void* module) {
        using Entry = AEffect* (*)(audioMasterCallback);
        auto entry = reinterpret_cast<Entry>(dlsym(module, "VSTPluginMain"));
        effect = entry ? entry(hostCallback) : nullptr;
        if (!effect) return;
        dispatch(effOpen);
        dispatch(effSetSampleRate, 0, 0, nullptr, 44100.f);
        dispatch(effSetBlockSize, 0, 512);
        dispatch(effMainsChanged, 0, 1);
    }
    ~Instance() {
        if (!effect) return;
        dispatch(effMainsChanged, 0, 0);
        dispatch(effClose);
    }
    VstIntPtr dispatch(VstInt32 op, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                       float opt = 0) {
        return effect->dispatcher(effect, op, index, value, ptr, opt);
    }
    AEffect* effect = nullptr;
};

void BM_EditorMemory(benchmark::State& state) {
    const int editors = static_cast<int>(state.range(0));
    const float scale = static_cast<float>(state.range(1));
    Display* display = XOpenDisplay(nullptr);
    void* module = dlopen(BONGROVE_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
    if (!display || !module) {
        state.SkipWithError(display ? "cannot load the module" : "no X display");
        if (display) XCloseDisplay(display);
        return;
    }
    for (auto _ : state) {
        std::vector<std::unique_ptr<Instance>> instances;
        for (int i = 0; i < editors; ++i) instances.push_back(std::make_unique<Instance>(module));
        std::vector<Window> windows;
        const double loaded = heapAndMappingsMB();
        for (auto& instance : instances) {
            instance->dispatch(effVendorSpecific, kVendorScaleIndex, kVendorScaleValue, nullptr, scale);
            ERect* r = nullptr;
            instance->dispatch(effEditGetRect, 0, 0, &r);
            const unsigned w = r ? static_cast<unsigned>(r->right) : 970,
                           h = r ? static_cast<unsigned>(r->bottom) : 320;
            Window parent = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, w, h, 0, 0, 0);
            XMapWindow(display, parent);
            XSync(display, False);
            windows.push_back(parent);
            instance->dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(parent));
        }
        for (int round = 0; round < 5; ++round)
            for (auto& instance : instances) instance->dispatch(effEditIdle);
        const double open = heapAndMappingsMB();
        for (auto& instance : instances) instance->dispatch(effEditClose);
        const double closed = heapAndMappingsMB();
        state.counters["editors_MB"] = open - loaded;
        state.counters["per_editor_MB"] = (open - loaded) / editors;
        state.counters["after_close_MB"] = closed - loaded;
        for (Window w : windows) XDestroyWindow(display, w);
        XSync(display, False);
    }
    XCloseDisplay(display);
}
BENCHMARK(BM_EditorMemory)
    ->ArgsProduct({{1, 2, 4}, {1, 2}})
    ->ArgNames({"editors", "scale"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
