// The plug-in object under a flood of changes, with huge or non-finite samples, and the storage it
// keeps per instance.

#include "plug_fixture.h"
#include "plugin/state_chunk.h"
#include "threads_label.h"

#include <atomic>
#include <climits>
#include <cmath>
#include <limits>
#include <thread>

namespace {

using HostileInput = PlugFixture;

TEST_F(HostileInput, ABlockAppliesNoMoreThanWasQueuedWhenItBegan) {
    start();
    run(std::vector<float>(512, 0.0f)); // the first block: from now on other threads queue
    std::atomic<bool> stop{false};
    std::atomic<long long> calls{0};
    std::thread flood([&] {
        for (unsigned i = 0; !stop.load(std::memory_order_relaxed); ++i) {
            plug->setParameter(kThresh, static_cast<float>(i % 1000) / 1000.0f);
            calls.fetch_add(1, std::memory_order_relaxed);
        }
        plug->setParameter(kThresh, 0.75f);
    });
    while (calls.load() < 5000) std::this_thread::yield();
    std::size_t most = 0;
    for (int b = 0; b < 50; ++b) {
        editor.received.clear();
        run(std::vector<float>(512, 0.0f));
        most = std::max(most, editor.only(kThresh).size());
    }
    stop = true;
    flood.join();
    // A block applies each changed index once, with its latest value, however many calls came.
    EXPECT_LE(most, 1u);
    run(std::vector<float>(512, 0.0f));
    EXPECT_FLOAT_EQ(plug->getThreshold(), 0.75f);
    EXPECT_FLOAT_EQ(editor.only(kThresh).back().second, 0.75f);
}
THREADS_LABEL(HostileInput, ABlockAppliesNoMoreThanWasQueuedWhenItBegan);

TEST_F(HostileInput, ChangesKeepTheirOrderAcrossBlocks) {
    start();
    run(std::vector<float>(512, 0.0f));
    // More changes than the ring holds, made from another thread between two blocks.
    std::thread other([&] {
        for (int i = 0; i < 3000; ++i) plug->setParameter(kOutGain, static_cast<float>(i) / 3000.0f);
        plug->setParameter(kOutGain, 0.5f);
    });
    other.join();
    editor.received.clear();
    run(std::vector<float>(512, 0.0f));
    const auto told = editor.only(kOutGain);
    ASSERT_FALSE(told.empty());
    for (std::size_t i = 1; i + 1 < told.size(); ++i) EXPECT_LT(told[i - 1].second, told[i].second) << i;
    EXPECT_FLOAT_EQ(told.back().second, 0.5f);
    EXPECT_FLOAT_EQ(plug->getOutputGain(), 1.0f);
}
THREADS_LABEL(HostileInput, ChangesKeepTheirOrderAcrossBlocks);

TEST_F(HostileInput, TheFreezeStorageIsMonoAndTakenWhenUsed) {
    for (float rate : {44100.0f, 192000.0f}) {
        SCOPED_TRACE(rate);
        CPlug fresh(FakeHost::callback);
        fresh.setSampleRate(rate);
        fresh.setBlockSize(512);
        fresh.resume();
        EXPECT_EQ(fresh.getFreezeStorageBytes(), 0) << "nothing frozen, nothing armed";
        // Arming takes the recording's storage: ten seconds, one channel.
        fresh.setParameter(kMsgArmRecording, 1.0f);
        const int64_t frames = static_cast<int64_t>(10.0 * rate);
        EXPECT_EQ(fresh.getFreezeStorageBytes(), frames * 4);
        // Arming again takes nothing more.
        fresh.setParameter(kMsgArmRecording, 1.0f);
        EXPECT_EQ(fresh.getFreezeStorageBytes(), frames * 4);
        std::printf("[ memory ] %.0f Hz: %.2f MB of recording storage once armed\n", rate,
                    static_cast<double>(fresh.getFreezeStorageBytes()) / 1e6);
    }
}

TEST_F(HostileInput, RecordedSamplesStayWithinWhatAReplayCanSum) {
    EXPECT_EQ(CPlug::boundHitSample(0.5f), 0.5f);
    EXPECT_EQ(CPlug::boundHitSample(-1e30f), -1e30f);
    EXPECT_EQ(CPlug::boundHitSample(3e38f), CPlug::kMaxHitMagnitude);
    EXPECT_EQ(CPlug::boundHitSample(-std::numeric_limits<float>::max()), -CPlug::kMaxHitMagnitude);
    EXPECT_EQ(CPlug::boundHitSample(std::numeric_limits<float>::infinity()), 0.0f);
    EXPECT_EQ(CPlug::boundHitSample(std::nanf("")), 0.0f);
    // 50 slots at the largest output gain beside the largest dry signal: still finite.
    EXPECT_TRUE(std::isfinite(4.0f * (50.0f * CPlug::kMaxHitMagnitude + CPlug::kMaxHitMagnitude)));
}

TEST(ChunkSize, NoHitGivesASizeBeyondASigned32BitAnswer) {
    // The sizes alone: hits of up to ten seconds at 1 GHz, and the 2 GiB chunk of a project file.
    const int64_t lengths[] = {0, 1, kMaxChunkHitLength - 1, kMaxChunkHitLength, kMaxChunkHitLength + 1,
                               (int64_t{1} << 31) / 4, 536870912, 10000000000};
    for (int64_t length : lengths) {
        const uint64_t size = chunkByteSize(55, std::min(length, kMaxChunkHitLength));
        EXPECT_LE(size, static_cast<uint64_t>(INT32_MAX)) << length;
    }
    EXPECT_EQ(chunkByteSize(55, kMaxChunkHitLength), 244u + 4u * static_cast<uint64_t>(kMaxChunkHitLength));
    EXPECT_GT(chunkByteSize(55, kMaxChunkHitLength + 1), static_cast<uint64_t>(INT32_MAX));
    EXPECT_EQ(freezeFramesAt(44100), 441000u);
    EXPECT_EQ(freezeFramesAt(4294967295u), 42949672950u);
}

} // namespace
