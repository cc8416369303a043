// The audio thread's rule: processing allocates nothing, in every path.

#include "allocation_counter.h"
#include "plugin/param_table.h"
#include "chunk_util.h"
#include "midi_events.h"
#include "test_host.h"
#include "threads_label.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

namespace {

std::vector<float> beatOfHits(std::size_t frames) {
    std::vector<float> in(frames, 0.0f);
    for (std::size_t start = 0; start < frames; start += 22050)
        for (std::size_t i = start; i < std::min(frames, start + 100); ++i)
            in[i] = 0.9f * std::sin(0.2f * static_cast<float>(i));
    return in;
}

std::size_t allocationsWhileProcessing(TestHost& host, const std::vector<float>& in) {
    std::vector<float> outL(512), outR(512);
    host.recordCalls = false;
    allocation_counter::start();
    for (std::size_t pos = 0; pos + 512 <= in.size(); pos += 512)
        host.process(in.data() + pos, in.data() + pos, outL.data(), outR.data(), 512);
    const std::size_t count = allocation_counter::stop();
    host.recordCalls = true;
    return count;
}

} // namespace

TEST(Realtime, ProcessingAllocatesNothing) {
    TestHost host;
    ASSERT_NE(host.load(), nullptr);
    host.start(44100.0f, 512);
    host.setParameter(kDistortion, 0.5f);
    host.setParameter(kDistPost, 2.0f / 128);                 // after the reverb
    host.setParameter(kLpType, 1.0f);                         // four-pole lowpass
    host.setParameter(eqParam(1, CParamEq::kGain), 0.8f);     // an equaliser band to redesign
    const std::vector<float> in = beatOfHits(44100 * 3);
    EXPECT_EQ(allocationsWhileProcessing(host, in), 0u) << "live path";

    // A frozen hit restored from a chunk, replayed on every hit, forwards and reversed.
    std::vector<float> values;
    for (int i = 0; i < 55; ++i) values.push_back(host.getParameter(i));
    values[51] = 1.0f;
    std::vector<float> hit(20000);
    for (std::size_t i = 0; i < hit.size(); ++i) hit[i] = std::sin(0.01f * static_cast<float>(i));
    ASSERT_EQ(host.setChunk(makeChunk(values, 44100, hit, 120.0f)), 244 + 80000);
    host.setParameter(kReplay, 1.0f);
    EXPECT_EQ(allocationsWhileProcessing(host, in), 0u) << "replay path";
    host.setParameter(kReverseReplay, 1.0f);
    ASSERT_EQ(host.getParameter(kReverseReplay), 1.0f);
    EXPECT_EQ(allocationsWhileProcessing(host, in), 0u) << "reverse replay path";

    // Recording (armed through the editor's message), as long as no editor finishes it.
    host.setParameter(kMsgArmRecording, 1.0f);
    EXPECT_EQ(allocationsWhileProcessing(host, in), 0u) << "recording";
}

TEST(Realtime, TheCounterSeesTheModulesAllocations) {
    TestHost host;
    ASSERT_NE(host.load(), nullptr);
    host.start(44100.0f, 512);
    allocation_counter::start();
    host.getChunk(); // allocates its chunk block inside the module
    EXPECT_GT(allocation_counter::stop(), 0u);
}

// Changes queued by another thread are applied at the start of the next block without allocating,
// also when there are more of them than the queue holds.
TEST(Realtime, ApplyingQueuedChangesAllocatesNothing) {
    TestHost host;
    ASSERT_NE(host.load(), nullptr);
    host.start(44100.0f, 512);
    host.recordCalls = false;
    std::vector<float> in(512, 0.0f), outL(512), outR(512);
    host.process(in.data(), in.data(), outL.data(), outR.data(), 512); // the audio thread is this one
    const std::vector<float> hits = beatOfHits(44100);
    for (int round = 0; round < 4; ++round) {
        std::thread([&host, round] {
            for (int i = 0; i < 3000; ++i)
                host.setParameter(i % 55, static_cast<float>((i * 37 + round) % 100) / 99.0f);
            host.setParameter(kMsgAskBeatRatio, 1.0f); // a message for the engine, queued too
        }).join();
        allocation_counter::start();
        host.process(hits.data() + 512 * round, hits.data() + 512 * round, outL.data(), outR.data(), 512);
        EXPECT_EQ(allocation_counter::stop(), 0u) << "round " << round;
    }
}
THREADS_LABEL(Realtime, ApplyingQueuedChangesAllocatesNothing);

// Some hosts send MIDI on their audio thread between blocks. A program change to 0 there, after a
// recording has ended, allocates nothing on that thread (no freeze, no reverse beat): the next call
// off it freezes the hit, and the chunk saved then holds it.
TEST(Realtime, AProgramChangeOnTheAudioThreadLeavesTheFreezeToTheNextCallOffIt) {
    TestHost host;
    ASSERT_NE(host.load(), nullptr);
    host.setTempo(120.0);
    host.start(44100.0f, 512);
    host.recordCalls = false;
    host.setParameter(kMsgArmRecording, 1.0f);
    std::size_t allocations = 0;
    std::thread([&] {
        std::vector<float> in(512, 0.0f), outL(512), outR(512);
        for (int b = 0; b < 52; ++b) { // the hit and its envelope
            for (int i = 37; i < 101; ++i) in[static_cast<std::size_t>(i)] = b == 0 ? (i % 2 ? -0.9f : 0.9f) : 0.0f;
            host.process(in.data(), in.data(), outL.data(), outR.data(), 512);
        }
        EventList change({midi(0xC0, 0)});
        allocation_counter::startThisThread();
        host.dispatch(effProcessEvents, 0, 0, change.get());
        allocations = allocation_counter::stopThisThread();
        host.process(in.data(), in.data(), outL.data(), outR.data(), 512);
    }).join();
    EXPECT_EQ(allocations, 0u);
    EXPECT_GT(host.getChunk().size(), 244u) << "the recorded hit is frozen and saved";
}
THREADS_LABEL(Realtime, AProgramChangeOnTheAudioThreadLeavesTheFreezeToTheNextCallOffIt);
