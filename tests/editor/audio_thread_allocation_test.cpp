// With the editor open, the audio thread's blocks (hits, a recording, every message the engine
// sends) allocate nothing: the editor's setter only stores. Allocations are counted per thread by
// the shared allocation counter.

#include "allocation_counter.h"
#include "open_editor.h"

#include "plugin/param_table.h"
#include "threads_label.h"

#include <thread>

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
        allocation_counter::startThisThread();
        for (int block = 0; block < 200; ++block) {
            float* inputs[2] = {block % 40 == 0 ? in.data() : silence.data(),
                                block % 40 == 0 ? in.data() : silence.data()};
            float* outputs[2] = {outL.data(), outR.data()};
            plug()->processReplacing(inputs, outputs, 512);
        }
        allocations = allocation_counter::stopThisThread();
    });
    audio.join();
    EXPECT_EQ(allocations, 0u);
    // What the audio thread sent arrives with the next idle: the recording is finished there; the
    // audio thread makes the freeze at the start of its next block and answers with 64.
    idle();
    std::thread([&] {
        std::vector<float> silence(512, 0.0f), outL(512), outR(512);
        float* inputs[2] = {silence.data(), silence.data()};
        float* outputs[2] = {outL.data(), outR.data()};
        allocation_counter::startThisThread();
        plug()->processReplacing(inputs, outputs, 512);
        allocations = allocation_counter::stopThisThread();
    }).join();
    EXPECT_EQ(plug()->getFreezeState(), CPlug::kFreezeFrozen);
    EXPECT_EQ(allocations, 0u) << "the block that makes the freeze";
    idle();
    EXPECT_TRUE(gui()->areBeatsAvailable());
}
THREADS_LABEL(EditorAudioThread, BlocksWithTheEditorOpenAllocateNothing);

} // namespace
} // namespace editortest
