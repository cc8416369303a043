#pragma once

// A plug-in object driven directly, with a minimal host callback and a recorder standing in for
// the editor's end of the parameter path.

#include "plugin/plug.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

struct FakeHost {
    VstTimeInfo time{};
    bool giveTime = true;
    // The plug-in's requests to refresh the host's display (audioMasterUpdateDisplay).
    std::atomic<int> displayUpdates{0};
    // Run once inside the next block (at its time query), on the audio thread.
    std::function<void()> duringBlock;
    // Run on the calling thread at every audioMasterUpdateDisplay, as a host that reacts at once.
    std::function<void()> onUpdateDisplay;
    static FakeHost*& current() {
        static FakeHost* host = nullptr;
        return host;
    }
    static VstIntPtr callback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
        FakeHost* host = current();
        if (opcode == audioMasterVersion) return 2400;
        if (opcode == audioMasterUpdateDisplay && host) {
            host->displayUpdates.fetch_add(1);
            if (host->onUpdateDisplay) host->onUpdateDisplay();
        }
        if (opcode == audioMasterGetTime && host && host->duringBlock) {
            std::function<void()> once;
            once.swap(host->duringBlock);
            once();
        }
        if (opcode == audioMasterGetTime && host && host->giveTime)
            return reinterpret_cast<VstIntPtr>(&host->time);
        return 0;
    }
};

// What the editor is told; the audio thread and an editor thread may tell it at the same time.
struct EditorRecorder : IEditorParameters {
    std::vector<std::pair<int32_t, float>> received;
    mutable std::mutex lock;
    void setParameter(int32_t index, float value) override {
        const std::lock_guard<std::mutex> held(lock);
        received.emplace_back(index, value);
    }
    std::vector<std::pair<int32_t, float>> only(int32_t index) const {
        const std::lock_guard<std::mutex> held(lock);
        std::vector<std::pair<int32_t, float>> out;
        for (const auto& r : received)
            if (r.first == index) out.push_back(r);
        return out;
    }
    std::vector<int32_t> indices() const {
        std::vector<int32_t> out;
        for (const auto& r : received) out.push_back(r.first);
        return out;
    }
};

class PlugFixture : public ::testing::Test {
protected:
    void SetUp() override {
        FakeHost::current() = &host;
        host.time.tempo = 120.0;
        host.time.sampleRate = 44100.0;
        plug = new CPlug(FakeHost::callback);
        plug->setEditorParameters(&editor);
    }
    void TearDown() override {
        delete plug;
        FakeHost::current() = nullptr;
    }
    void start(float rate = 44100.0f, VstInt32 block = 512) {
        plug->setSampleRate(rate);
        plug->setBlockSize(block);
        plug->resume();
    }
    // Sets a parameter the way a program or chunk load does (smoothers jump to their targets).
    void load(int32_t index, float value) {
        void* data = nullptr;
        const VstInt32 size = plug->getChunk(&data, false);
        std::vector<unsigned char> chunk(static_cast<unsigned char*>(data),
                                         static_cast<unsigned char*>(data) + size);
        std::memcpy(&chunk[16 + 4 * index], &value, 4);
        ASSERT_EQ(plug->setChunk(chunk.data(), size, false), size);
    }
    // Runs n frames of the same signal on both inputs, in blocks of at most block frames.
    std::vector<float> run(const std::vector<float>& in, VstInt32 block = 512,
                           std::vector<float>* right = nullptr) {
        std::vector<float> outL(in.size()), outR(in.size());
        for (std::size_t pos = 0; pos < in.size(); pos += static_cast<std::size_t>(block)) {
            const VstInt32 n = static_cast<VstInt32>(std::min<std::size_t>(block, in.size() - pos));
            float* inputs[2] = {const_cast<float*>(in.data() + pos), const_cast<float*>(in.data() + pos)};
            float* outputs[2] = {outL.data() + pos, outR.data() + pos};
            plug->processReplacing(inputs, outputs, n);
        }
        if (right) *right = outR;
        return outL;
    }
    // An impulse-like hit of the given height at the given frame in n frames of silence.
    static std::vector<float> hitAt(std::size_t n, std::size_t at, float height = 0.9f) {
        std::vector<float> v(n, 0.0f);
        for (std::size_t i = at; i < std::min(n, at + 64); ++i) v[i] = height * (i % 2 ? -1.0f : 1.0f);
        return v;
    }

    FakeHost host;
    EditorRecorder editor;
    CPlug* plug = nullptr;
};
