// The built module under a careless host and a hostile project file: automation without pause,
// infinities and NaNs in the input or in a saved hit, storage that cannot be had, and chunk sizes
// beyond what a 32-bit answer can give.

#include "allocation_counter.h"
#include "plugin/param_table.h"
#include "chunk_util.h"
#include "test_host.h"
#include "threads_label.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

namespace {

constexpr VstInt32 kBlock = 512;
constexpr float kRate = 44100.0f;

// A hit (peak 0.8) every quarter of a second at 44.1 kHz.
float hitTrain(int64_t frame) {
    const int64_t t = frame % 11025;
    return t < 441 ? 0.8f * std::exp(-static_cast<float>(t) / 100.0f) * std::cos(0.025f * static_cast<float>(t))
                   : 0.0f;
}

// The host's chunk with one value changed.
std::vector<uint8_t> withValue(std::vector<uint8_t> chunk, int index, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    for (int i = 0; i < 4; ++i) chunk[16 + 4 * index + i] = static_cast<uint8_t>(bits >> (8 * i));
    return chunk;
}

// Runs `blocks` blocks of the hit train from `position` on; false as soon as an output sample is not
// finite. The position moves on.
bool processFinite(TestHost& host, int64_t& position, int blocks, float scale = 1.0f) {
    std::vector<float> in(kBlock), outL(kBlock), outR(kBlock);
    bool finite = true;
    for (int b = 0; b < blocks; ++b, position += kBlock) {
        for (int i = 0; i < kBlock; ++i) in[i] = scale * hitTrain(position + i);
        host.process(in, in, outL, outR);
        for (int i = 0; i < kBlock; ++i) finite = finite && std::isfinite(outL[i]) && std::isfinite(outR[i]);
    }
    return finite;
}

// ---- automation without pause --------------------------------------------------------------------

// Threads that call setParameter as fast as they can until told to stop; each ends with its own
// last value.
class Flood {
public:
    Flood(AEffect* effect, int threads) {
        for (int t = 0; t < threads; ++t)
            workers.emplace_back([this, effect, t] {
                std::mt19937 random(1234u + static_cast<unsigned>(t));
                std::uniform_real_distribution<float> unit(0.0f, 1.0f);
                // Thread 0 moves the output gain, thread 1 the threshold.
                const VstInt32 index = t == 0 ? 10 : 0;
                while (!stop.load(std::memory_order_relaxed)) {
                    effect->setParameter(effect, index, unit(random));
                    calls.fetch_add(1, std::memory_order_relaxed);
                }
                effect->setParameter(effect, index, t == 0 ? 1.0f : 0.9f);
            });
    }
    ~Flood() { finish(); }
    void finish() {
        stop = true;
        for (std::thread& w : workers)
            if (w.joinable()) w.join();
    }
    long long callCount() const { return calls.load(); }

private:
    std::atomic<bool> stop{false};
    std::atomic<long long> calls{0};
    std::vector<std::thread> workers;
};

TEST(HostileHost, BlocksReturnWhileThreadsSetParametersWithoutPause) {
    for (int threads : {1, 2}) {
        SCOPED_TRACE(threads);
        TestHost host;
        ASSERT_NE(host.load(), nullptr);
        host.start(kRate, kBlock);
        host.recordCalls = false;
        // Dry only, taken at once: the output is the input times the output gain.
        ASSERT_GT(host.setChunk(withValue(host.getChunk(), 9, 0.0f)), 0);
        std::vector<float> in(kBlock, 0.1f), outL(kBlock), outR(kBlock);
        host.process(in, in, outL, outR);

        Flood flood(host.effect(), threads);
        while (flood.callCount() < 10000) std::this_thread::yield();
        // Blocks on a thread of their own; the test waits a minute at most for them to end.
        std::mutex m;
        std::condition_variable cv;
        bool done = false;
        std::thread audio([&] {
            std::vector<float> a(kBlock, 0.1f), l(kBlock), r(kBlock);
            for (int b = 0; b < 200; ++b) host.process(a, a, l, r);
            std::lock_guard<std::mutex> lock(m);
            done = true;
            cv.notify_one();
        });
        bool returned;
        {
            std::unique_lock<std::mutex> lock(m);
            returned = cv.wait_for(lock, std::chrono::seconds(60), [&] { return done; });
        }
        const long long calls = flood.callCount();
        flood.finish(); // lets a stuck block end, so that the thread can be joined
        audio.join();
        EXPECT_TRUE(returned) << "200 blocks did not end within a minute of " << calls << " changes";

        // The last value of each thread holds: gain 4 (output gain 1.0).
        host.process(in, in, outL, outR);
        host.process(in, in, outL, outR);
        EXPECT_NEAR(outL[0], 0.4f, 1e-6f);
        EXPECT_NEAR(outR[kBlock - 1], 0.4f, 1e-6f);
        if (threads == 2) {
            EXPECT_FLOAT_EQ(host.getParameter(kThresh), 0.9f);
        }
    }
}
THREADS_LABEL(HostileHost, BlocksReturnWhileThreadsSetParametersWithoutPause);

// ---- infinities and NaNs -------------------------------------------------------------------------

TEST(HostileHost, ANonFiniteInputSampleLeavesTheLaterOutputFinite) {
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* name;
        float left, right;
    } cases[] = {{"NaN", NAN, 0.0f},           {"+Inf", inf, inf},
                 {"-Inf", 0.0f, -inf},         {"+Inf and -Inf", inf, -inf},
                 {"3e38 twice", 3e38f, 3e38f}, {"3e38 alone", 3e38f, 0.0f},
                 {"-3.4e38 and 3e38", -3.4e38f, 3e38f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestHost host;
        ASSERT_NE(host.load(), nullptr);
        host.start(kRate, kBlock);
        host.recordCalls = false;
        int64_t position = 0;
        ASSERT_TRUE(processFinite(host, position, 40));

        // One block with the sample in the middle of a hit.
        std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock);
        for (int i = 0; i < kBlock; ++i) inL[i] = inR[i] = hitTrain(i + 100);
        inL[200] = c.left;
        inR[200] = c.right;
        host.process(inL, inR, outL, outR);
        position += kBlock;
        // The samples after it, and three seconds of hits after that block.
        for (int i = 201; i < kBlock; ++i) ASSERT_TRUE(std::isfinite(outL[i]) && std::isfinite(outR[i])) << i;
        EXPECT_TRUE(processFinite(host, position, 3 * 44100 / kBlock));

        // A resume does not bring anything back either.
        host.process(inL, inR, outL, outR);
        host.dispatch(effMainsChanged, 0, 0);
        host.dispatch(effMainsChanged, 0, 1);
        EXPECT_TRUE(processFinite(host, position, 20));
    }
}

TEST(HostileHost, ASavedHitReplaysNoInfinityOrNaN) {
    const float inf = std::numeric_limits<float>::infinity();
    const float bound = std::numeric_limits<float>::max() / 400.0f;
    const std::vector<float> hit = {NAN, inf, -inf, 3e38f, -3e38f, 1e38f, 0.5f, -0.25f, 1e-30f, bound};
    const std::vector<float> expected = {0.0f, 0.0f, 0.0f, bound, -bound, bound, 0.5f, -0.25f, 1e-30f, bound};
    std::vector<float> longHit(4000);
    for (std::size_t i = 0; i < longHit.size(); ++i) longHit[i] = hit[i % hit.size()];

    TestHost host;
    ASSERT_NE(host.load(), nullptr);
    host.start(kRate, kBlock);
    host.recordCalls = false;
    std::vector<float> values(55, 0.5f);
    values[0] = 0.1f; // threshold
    values[9] = 0.5f; // dry and wet 1
    values[10] = 1.0f; // output gain 4
    ASSERT_GT(host.setChunk(makeChunk(values, 44100, longHit, 120.0f)), 0);

    // Saved back as it was taken.
    const std::vector<uint8_t> saved = host.getChunk();
    ASSERT_EQ(saved.size(), 244u + 4u * longHit.size());
    ASSERT_EQ(getBigEndian(saved, 236), longHit.size());
    for (std::size_t i = 0; i < longHit.size(); ++i)
        ASSERT_EQ(getLittleEndianFloat(saved, 240 + 4 * i), expected[i % expected.size()]) << i;

    // Replayed on every hit, up to many at once, at the largest output gain: still finite.
    host.setParameter(kReplay, 1.0f);
    int64_t position = 0;
    EXPECT_TRUE(processFinite(host, position, 5 * 44100 / kBlock));
}

// ---- storage that cannot be had ------------------------------------------------------------------

// Refuses every allocation of at least the given size while it lives (or until end).
class RefusedAllocations {
public:
    explicit RefusedAllocations(std::size_t bytes) { allocation_counter::failAllocationsFrom(bytes); }
    ~RefusedAllocations() { end(); }
    void end() { allocation_counter::failAllocationsFrom(0); }
};

TEST(HostileHost, AResumeWithoutItsStorageLeavesTheInstanceSafe) {
    TestHost host;
    ASSERT_NE(host.load(), nullptr);
    host.start(kRate, kBlock);
    host.recordCalls = false;
    int64_t position = 0;
    ASSERT_TRUE(processFinite(host, position, 10));

    // At 96 kHz each ten-second buffer takes 3.84 MB, which is now refused.
    host.dispatch(effMainsChanged, 0, 0);
    host.dispatch(effSetSampleRate, 0, 0, nullptr, 96000.0f);
    {
        RefusedAllocations refusal(2u << 20);
        EXPECT_NO_THROW(host.dispatch(effMainsChanged, 0, 1));
    }
    EXPECT_TRUE(processFinite(host, position, 100));
    // A recording finds nowhere to go; a saved hit waits for a resume that has its storage.
    host.setParameter(kMsgArmRecording, 1.0f);
    EXPECT_TRUE(processFinite(host, position, 100));
    std::vector<float> values(55, 0.5f);
    const std::vector<float> hit(3000, 0.25f);
    ASSERT_GT(host.setChunk(makeChunk(values, 96000, hit)), 0);
    EXPECT_TRUE(processFinite(host, position, 10));

    host.dispatch(effMainsChanged, 0, 0);
    host.dispatch(effMainsChanged, 0, 1);
    EXPECT_TRUE(processFinite(host, position, 10));
    const std::vector<uint8_t> saved = host.getChunk();
    ASSERT_EQ(saved.size(), 244u + 4u * hit.size());
    EXPECT_EQ(getLittleEndianFloat(saved, 240), 0.25f);
}

TEST(HostileHost, NoHostCallLetsAnAllocationFailureOut) {
    TestHost host;
    ASSERT_NE(host.load(), nullptr);
    host.start(kRate, kBlock);
    host.recordCalls = false;
    std::vector<float> values(55, 0.5f);
    const std::vector<float> hit(3000, 0.25f);
    ASSERT_GT(host.setChunk(makeChunk(values, 44100, hit)), 0);
    const std::vector<uint8_t> restored = makeChunk(values, 192000, std::vector<float>(5000, 0.5f));
    // Every request of 4 KB or more refused: the chunk's block, a block size's buffers, a new rate's
    // network and storage.
    RefusedAllocations refusal(4096);
    void* data = nullptr;
    EXPECT_NO_THROW(host.dispatch(effGetChunk, 0, 0, &data));
    EXPECT_NO_THROW(host.dispatch(effMainsChanged, 0, 0));
    EXPECT_NO_THROW(host.dispatch(effSetBlockSize, 0, 8192));
    EXPECT_NO_THROW(host.dispatch(effSetSampleRate, 0, 0, nullptr, 192000.0f));
    EXPECT_NO_THROW(host.dispatch(effMainsChanged, 0, 1));
    EXPECT_NO_THROW(host.dispatch(effSetChunk, 0, static_cast<VstIntPtr>(restored.size()),
                                  const_cast<uint8_t*>(restored.data())));
    refusal.end();
    int64_t position = 0;
    EXPECT_TRUE(processFinite(host, position, 20)); // silence: no buffers for blocks of 8192
    host.dispatch(effMainsChanged, 0, 0);
    host.dispatch(effSetBlockSize, 0, kBlock);
    host.dispatch(effMainsChanged, 0, 1);
    EXPECT_TRUE(processFinite(host, position, 20));
    // The storage is back: a saved hit is taken again.
    ASSERT_GT(host.setChunk(restored), 0);
    EXPECT_EQ(host.getChunk().size(), 244u + 4u * 5000u);
}

// ---- chunk sizes ----------------------------------------------------------------------------------

TEST(HostileHost, AHitWaitingForResumeIsCutToTenSecondsAtItsRate) {
    TestHost host;
    ASSERT_NE(host.load(), nullptr);
    // Before any rate or resume: the hit waits, cut to what ten seconds at 100 Hz hold.
    std::vector<float> values(55, 0.5f);
    std::vector<float> hit(1500);
    for (std::size_t i = 0; i < hit.size(); ++i) hit[i] = static_cast<float>(i) / 2000.0f;
    ASSERT_GT(host.setChunk(makeChunk(values, 100, hit)), 0);
    host.dispatch(effSetSampleRate, 0, 0, nullptr, 100.0f);
    const std::vector<uint8_t> saved = host.getChunk();
    ASSERT_EQ(saved.size(), 244u + 4u * 1000u);
    EXPECT_EQ(getBigEndian(saved, 236), 1000u);
    EXPECT_EQ(getLittleEndianFloat(saved, 240 + 4 * 999), hit[999]);
}

} // namespace
