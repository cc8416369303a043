// With the editor open, the audio thread's blocks (hits, a recording, every message the engine
// sends) allocate nothing: the editor's setter only stores. Allocations are counted per thread by
// this binary's operator new.

// The replacement operators below pair malloc with free; GCC cannot see that they match.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "open_editor.h"

#include "plugin/param_table.h"

#include <cstdlib>
#include <new>
#include <thread>

namespace {
thread_local bool countThisThread = false;
thread_local std::size_t threadAllocations = 0;
} // namespace

void* operator new(std::size_t size) {
    if (countThisThread) ++threadAllocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace editortest {
namespace {

class EditorAudioThread : public LiveEditor {};

TEST_F(EditorAudioThread, BlocksWithTheEditorOpenAllocateNothing) {
    host().time.tempo = 120.0;
    host().time.sampleRate = 48000.0;
    host().time.flags = kVstTempoValid;
    plug()->setParameter(kMsgArmRecording, 1.0f);
    std::size_t allocations = 0;
    std::thread audio([&] {
        std::vector<float> in(512, 0.0f), outL(512), outR(512);
        for (std::size_t i = 37; i < 101; ++i) in[i] = i % 2 ? -0.9f : 0.9f;
        std::vector<float> silence(512, 0.0f);
        countThisThread = true;
        for (int block = 0; block < 200; ++block) {
            float* inputs[2] = {block % 40 == 0 ? in.data() : silence.data(),
                                block % 40 == 0 ? in.data() : silence.data()};
            float* outputs[2] = {outL.data(), outR.data()};
            plug()->processReplacing(inputs, outputs, 512);
        }
        countThisThread = false;
        allocations = threadAllocations;
    });
    audio.join();
    EXPECT_EQ(allocations, 0u);
    // What the audio thread sent arrives with the next idle: the recording is finished there, and
    // the plug-in's answer (64) comes with the next block at the latest.
    idle();
    EXPECT_EQ(plug()->getFreezeState(), CPlug::kFreezeFrozen);
    std::thread([&] {
        std::vector<float> silence(512, 0.0f), outL(512), outR(512);
        float* inputs[2] = {silence.data(), silence.data()};
        float* outputs[2] = {outL.data(), outR.data()};
        plug()->processReplacing(inputs, outputs, 512);
    }).join();
    idle();
    EXPECT_TRUE(gui()->areBeatsAvailable());
}

} // namespace
} // namespace editortest
