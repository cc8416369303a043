// A host automates parameters on its own thread while the audio thread processes: the output
// must stay finite and the instance usable, and the changes must not tear the engine's state.

#include "chunk_util.h"
#include "plugin/param_table.h"
#include "run_divisor.h"
#include "test_host.h"
#include "threads_label.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <random>
#include <thread>
#include <utility>
#include <vector>

namespace {


// The automating threads pause briefly after every sixteen changes: some hundred thousand changes a
// second, far more than any host sends, yet the queue does not stay full. Unpaced, a thread that gets
// the processor while the audio thread waits for it (two cores, other tests beside) fills the queue
// before every block, and the test measures nothing but applying a thousand changes per block.
void pace(unsigned step) {
    if (step % 16 == 15) std::this_thread::sleep_for(std::chrono::microseconds(50));
}

// A hit (peak 0.8) every quarter of a second at 44.1 kHz.
float hitTrain(int64_t frame) {
    const int64_t t = frame % 11025;
    return t < 441
               ? 0.8f * std::exp(-static_cast<float>(t) / 100.0f) * std::cos(0.025f * static_cast<float>(t))
               : 0.0f;
}

struct RandomChange {
    int index;
    float value;
};

// Random values for the eleven host parameters.
class RandomChanges {
public:
    explicit RandomChanges(unsigned seed) : engine(seed) {}
    RandomChange next() { return {static_cast<int>(engine() % 11u), unit(engine)}; }

private:
    std::mt19937 engine;
    std::uniform_real_distribution<float> unit{0.0f, 1.0f};
};

// Starts a loaded instance at 44.1 kHz in blocks of 512 and processes one silent block, so that
// its audio thread is known from then on.
void startWithOneBlock(TestHost& host) {
    host.start(44100.0f, 512);
    host.recordCalls = false; // the callback's record is not thread-safe
    std::vector<float> silence(512, 0.0f), outL, outR;
    host.process(silence, silence, outL, outR);
}

// The block of hits that begins at frame pos through the instance: the left output, then the right.
std::vector<float> processHits(TestHost& host, int64_t pos) {
    std::vector<float> in(512), outL(512), outR(512);
    for (int64_t i = 0; i < 512; ++i) in[static_cast<size_t>(i)] = hitTrain(pos + i);
    host.process(in, in, outL, outR);
    outL.insert(outL.end(), outR.begin(), outR.end());
    return outL;
}

} // namespace

TEST(AutomationThread, ParameterChangesDuringProcessingKeepTheOutputFinite) {
    TestHost host;
    ASSERT_NE(host.load(), nullptr);
    host.start(44100.0f, 256);
    host.recordCalls = false; // the callback's record is not thread-safe
    std::vector<float> warmIn(256, 0.0f), warmL, warmR;
    host.process(warmIn, warmIn, warmL, warmR); // the audio thread is known from its first block on

    std::atomic<bool> running{true};
    std::thread automation([&] {
        unsigned step = 0;
        while (running.load()) {
            const int index = static_cast<int>(step % 55);
            const float value = static_cast<float>((step * 7919u) % 1000u) / 999.0f;
            host.setParameter(index, value);
            pace(step++);
        }
    });

    std::vector<float> in(256), outL, outR;
    bool finite = true;
    for (int block = 0; block < 2000 / kRunDivisor && finite; ++block) {
        for (std::size_t i = 0; i < in.size(); ++i)
            in[i] = (block % 40 == 0 && i < 32)
                        ? 0.9f
                        : 0.05f * std::sin(0.01f * static_cast<float>(block * 256 + i));
        host.process(in, in, outL, outR);
        for (std::size_t i = 0; i < outL.size(); ++i)
            if (!std::isfinite(outL[i]) || !std::isfinite(outR[i])) finite = false;
    }
    running.store(false);
    automation.join();
    EXPECT_TRUE(finite);
}
THREADS_LABEL(AutomationThread, ParameterChangesDuringProcessingKeepTheOutputFinite);

// Random automation of the eleven host parameters from a second thread, as fast as it can, while
// the audio thread processes five seconds of hits, in each of three runs: the output is the very
// output of a second instance that gets the same changes before the same blocks on the audio
// thread. A change that reaches the engine other than between blocks, or torn, shows as the
// first block that differs.
//
// A bound on the peak would not do: a damping step from open to 40 Hz between two blocks rightly
// gives a low thump of several times the signal, which random changes meet only now and then. For
// the exact comparison the test must know before which block each change takes effect. The
// plug-in applies what other threads changed as a block begins, then asks the host for the time;
// the automating thread changes parameters only from that question until the block has been
// processed, so every change it makes takes effect at the next block.
TEST(AutomationThread, ChangesFromAnotherThreadDoNotTearTheEngine) {
    const int64_t frames = 5 * 44100 / kRunDivisor;
    for (unsigned run = 0; run < 3; ++run) {
        TestHost host;
        ASSERT_NE(host.load(), nullptr);
        startWithOneBlock(host);

        // The automating thread changes parameters only while the window is open; closing it waits
        // until no change is under way. Both flags are sequentially consistent: a change either
        // sees the window closed, or the audio thread sees the change under way and waits for it.
        std::atomic<bool> open{false}, changing{false}, running{true};
        std::atomic<int64_t> block{0}, madeCount{0};
        std::vector<std::pair<int64_t, RandomChange>> made; // with the block it was made during
        made.reserve(1u << 20);
        host.onGetTime = [&] { open.store(true); };
        std::thread automation([&] {
            RandomChanges changes(11 + run);
            for (unsigned step = 0; running.load();) {
                changing.store(true);
                if (open.load()) {
                    const RandomChange c = changes.next();
                    host.setParameter(c.index, c.value);
                    made.push_back({block.load(), c});
                    madeCount.fetch_add(1);
                    changing.store(false);
                    pace(step++);
                } else {
                    changing.store(false);
                    std::this_thread::yield();
                }
            }
        });
        std::vector<std::vector<float>> outputs;
        for (int64_t pos = 0, b = 0; pos < frames; pos += 512, ++b) {
            block.store(b);
            outputs.push_back(processHits(host, pos));
            // On a busy machine the automating thread may not run at all while the blocks do: the
            // first block's window stays open until it has made a change, which still takes effect
            // at the next block.
            if (b == 0)
                while (madeCount.load() == 0 && open.load()) std::this_thread::yield();
            open.store(false);
            while (changing.load()) std::this_thread::yield();
        }
        running.store(false);
        automation.join();
        host.onGetTime = nullptr;
        ASSERT_FALSE(made.empty()) << "run " << run << ": the automating thread made no change";

        // The same changes on the audio thread before the block after the one they were made
        // during, as a block takes them: each parameter changed once, to its latest value.
        TestHost replay;
        ASSERT_NE(replay.load(), nullptr);
        startWithOneBlock(replay);
        std::size_t next = 0;
        int64_t firstDifferent = -1;
        for (int64_t pos = 0, b = 0; pos < frames && firstDifferent < 0; pos += 512, ++b) {
            std::array<float, 11> latest;
            latest.fill(-1.0f);
            for (; next < made.size() && made[next].first < b; ++next)
                latest[static_cast<std::size_t>(made[next].second.index)] = made[next].second.value;
            for (std::size_t index = 0; index < latest.size(); ++index)
                if (latest[index] >= 0.0f) replay.setParameter(static_cast<int>(index), latest[index]);
            if (processHits(replay, pos) != outputs[static_cast<size_t>(b)]) firstDifferent = b;
        }
        EXPECT_EQ(firstDifferent, -1) << "run " << run << ", " << made.size() << " changes";
    }
}
THREADS_LABEL(AutomationThread, ChangesFromAnotherThreadDoNotTearTheEngine);

// A host saves and restores the state on another thread while the audio thread plays a frozen hit:
// every chunk it gets back is one it can restore, its hit is one of those restored, and so is the
// hit at the end.
TEST(AutomationThread, ChunksSavedAndRestoredDuringProcessing) {
    TestHost host;
    ASSERT_NE(host.load(), nullptr);
    host.start(44100.0f, 512);
    host.recordCalls = false;
    std::vector<float> values;
    for (int i = 0; i < 55; ++i) values.push_back(host.getParameter(i));
    values[51] = 1.0f; // replay the frozen hit at every hit
    std::vector<std::vector<float>> hits(2);
    for (std::size_t k = 0; k < hits.size(); ++k) {
        hits[k].resize(12000 + 7000 * k);
        for (std::size_t i = 0; i < hits[k].size(); ++i)
            hits[k][i] = 0.5f * std::sin(0.01f * static_cast<float>((k + 1) * i));
    }
    const std::vector<uint8_t> chunks[2] = {makeChunk(values, 44100, hits[0], 120.0f),
                                            makeChunk(values, 44100, hits[1], 90.0f)};
    ASSERT_EQ(host.setChunk(chunks[0]), static_cast<VstIntPtr>(chunks[0].size()));
    std::vector<float> in(512), outL(512), outR(512);
    host.process(in, in, outL, outR);

    auto hitOf = [](const std::vector<uint8_t>& chunk) {
        const uint32_t count = getBigEndian(chunk, 8);
        const std::size_t at = 16 + 4 * std::size_t{count};
        const uint32_t length = getBigEndian(chunk, at);
        std::vector<float> hit(length);
        for (uint32_t i = 0; i < length; ++i)
            hit[i] = getLittleEndianFloat(chunk, at + 4 + 4 * std::size_t{i});
        return hit;
    };

    std::atomic<bool> running{true};
    std::atomic<int> rounds{0}, refused{0}, foreign{0};
    std::thread state([&] {
        for (int r = 0; r < 1000 / kRunDivisor; ++r) {
            if (host.setChunk(chunks[r % 2]) != static_cast<VstIntPtr>(chunks[r % 2].size())) ++refused;
            const std::vector<uint8_t> saved = host.getChunk();
            const std::vector<float> hit = hitOf(saved);
            if (hit != hits[0] && hit != hits[1]) ++foreign;
            if (host.setChunk(saved) != static_cast<VstIntPtr>(saved.size())) ++refused;
            ++rounds;
        }
        running.store(false);
    });
    for (int64_t pos = 0; running.load(); pos += 512) {
        for (int64_t i = 0; i < 512; ++i) in[static_cast<size_t>(i)] = hitTrain(pos + i);
        host.process(in, in, outL, outR);
    }
    state.join();
    host.process(in, in, outL, outR);
    EXPECT_EQ(rounds.load(), 1000 / kRunDivisor);
    EXPECT_EQ(refused.load(), 0);
    EXPECT_EQ(foreign.load(), 0);
    const std::vector<float> last = hitOf(host.getChunk());
    EXPECT_TRUE(last == hits[0] || last == hits[1]);
}
THREADS_LABEL(AutomationThread, ChunksSavedAndRestoredDuringProcessing);

// While the plug-in is suspended the threads that change parameters apply them themselves, one at a
// time: a host thread asking for the beat ratio, which reads the envelope's times, takes its turn
// with one applying Attack, Hold and Release (a race for the ThreadSanitizer step otherwise).
TEST(AutomationThread, WhileSuspendedTheBeatRatioTakesItsTurnWithEnvelopeChanges) {
    TestHost host;
    ASSERT_NE(host.load(), nullptr);
    host.setTempo(120.0);
    startWithOneBlock(host); // the tempo is known, so the ratio is computed
    host.dispatch(effMainsChanged, 0, 0);
    std::atomic<bool> go{false};
    const int calls = 20000 / kRunDivisor;
    std::thread envelope([&] {
        while (!go.load()) {
        }
        const int times[3] = {kAttack, kHold, kRelease};
        for (int i = 0; i < calls; ++i) host.setParameter(times[i % 3], static_cast<float>(i % 100) / 99.0f);
    });
    std::thread ask([&] {
        while (!go.load()) {
        }
        for (int i = 0; i < calls; ++i) host.setParameter(kMsgAskBeatRatio, 1.0f);
    });
    go.store(true);
    envelope.join();
    ask.join();
    host.dispatch(effMainsChanged, 0, 1);
    bool finite = true;
    std::thread([&] {
        for (int64_t pos = 0; pos < 44100; pos += 512)
            for (float x : processHits(host, pos)) finite = finite && std::isfinite(x);
    }).join();
    EXPECT_TRUE(finite);
}
THREADS_LABEL(AutomationThread, WhileSuspendedTheBeatRatioTakesItsTurnWithEnvelopeChanges);

// A thread that began applying its changes while the plug-in was suspended may still be at it when
// the host resumes and the first block begins at once: that block does not run beside it (it renders
// silence instead of waiting), and the ThreadSanitizer step sees no race between the two.
TEST(AutomationThread, TheFirstBlockAfterResumeDoesNotOverlapAThreadStillApplying) {
    TestHost host;
    ASSERT_NE(host.load(), nullptr);
    startWithOneBlock(host);
    // Parameters that resume itself leaves alone.
    const int indices[5] = {kThresh, kDamping, kDistortion, kDryWet, kOutGain};
    bool finite = true;
    for (int round = 0; round < 200 / kRunDivisor; ++round) {
        host.dispatch(effMainsChanged, 0, 0);
        // Three threads, so that one of them applies what the others mark while it holds the turn.
        std::atomic<int> started{0};
        std::atomic<bool> stop{false};
        std::vector<std::thread> changes;
        for (unsigned t = 0; t < 3; ++t)
            changes.emplace_back([&, t] {
                for (unsigned step = t; !stop.load(); ++step) {
                    host.setParameter(indices[step % 5], static_cast<float>((step * 7919u + round) % 1000u) / 999.0f);
                    if (step == t) started.fetch_add(1);
                }
            });
        // The audio thread waits for the resume, and its first block begins as the resume returns.
        std::atomic<bool> resumed{false};
        std::thread audio([&] {
            while (!resumed.load()) {
            }
            for (int64_t pos = 0; pos < 4 * 512; pos += 512)
                for (float x : processHits(host, pos)) finite = finite && std::isfinite(x);
        });
        while (started.load() < 3) {
        }
        host.dispatch(effMainsChanged, 0, 1);
        resumed.store(true);
        audio.join();
        stop.store(true);
        for (std::thread& c : changes) c.join();
    }
    EXPECT_TRUE(finite);
}
THREADS_LABEL(AutomationThread, TheFirstBlockAfterResumeDoesNotOverlapAThreadStillApplying);
