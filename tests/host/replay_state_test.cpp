// What the user switched on comes back after every ordinary host action: a project reload, a MIDI
// program change and a sample-rate change, with blocks running on a thread of their own, restore
// "Replay" and "ReverseReplay" as one state: read back as saved, and heard.

#include "chunk_util.h"
#include "plugin/param_table.h"
#include "run_divisor.h"
#include "test_host.h"
#include "threads_label.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <thread>

namespace {

constexpr std::size_t kHitFrames = 1000;

std::vector<float> testHit() {
    std::vector<float> hit(kHitFrames);
    for (std::size_t i = 0; i < hit.size(); ++i)
        hit[i] = std::sin(0.05f * static_cast<float>(i)) * std::exp(-0.003f * static_cast<float>(i));
    return hit;
}

// Silent blocks on a thread of their own while the test makes its host calls.
class BlockThread {
public:
    explicit BlockThread(TestHost& host) : worker([this, &host] {
        std::vector<float> in(512, 0.0f), outL(512), outR(512);
        while (running.load()) {
            host.process(in, in, outL, outR);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }) {}
    ~BlockThread() {
        running.store(false);
        worker.join();
    }

private:
    std::atomic<bool> running{true};
    std::thread worker;
};

// Where the output of one hit (at frame 100) has its energy, on a thread of its own: the share in
// the hit's first frames (forwards) and in the last frames of one beat (the reversed beat ends with
// the hit's start), at 120 beats per minute and the given rate.
struct Heard {
    double forwards;
    double reversed;
};
Heard hear(TestHost& host, double rate) {
    Heard heard{0.0, 0.0};
    std::thread([&] {
        const std::size_t beat = static_cast<std::size_t>(0.5 * rate);
        const std::size_t hit = static_cast<std::size_t>(kHitFrames * rate / 44100.0);
        std::vector<float> in(beat + 1024, 0.0f), out(in.size()), right(in.size());
        for (std::size_t i = 100; i < 164; ++i) in[i] = i % 2 ? -0.9f : 0.9f;
        std::vector<float> l(512), r(512);
        for (std::size_t pos = 0; pos + 512 <= in.size(); pos += 512) {
            host.process(in.data() + pos, in.data() + pos, out.data() + pos, right.data() + pos, 512);
        }
        auto energy = [&](std::size_t from, std::size_t to) {
            double e = 0.0;
            for (std::size_t i = from; i < std::min(to, out.size()); ++i) e += double(out[i]) * out[i];
            return e;
        };
        const double all = energy(100, 100 + beat + 200);
        if (all <= 0.0) return;
        heard.forwards = energy(100, 100 + hit + 50) / all;
        heard.reversed = energy(100 + beat - hit - 50, 100 + beat + 50) / all;
    }).join();
    return heard;
}

VstMidiEvent programChange() {
    VstMidiEvent e;
    std::memset(&e, 0, sizeof(e));
    e.type = kVstMidiType;
    e.byteSize = sizeof(e);
    e.midiData[0] = static_cast<char>(0xC0);
    return e;
}

// Loads the module into host, starts it at 44.1 kHz and 120 BPM and loads chunk: a frozen hit replayed
// forwards, all wet. The calls that follow come from several threads, so none are recorded.
void startReplayingAHit(TestHost& host, std::vector<uint8_t>& chunk) {
    ASSERT_NE(host.load(), nullptr);
    host.setTempo(120.0);
    host.start(44100.0f, 512);
    host.recordCalls = false;
    std::vector<float> values;
    for (int i = 0; i < kNumParams; ++i) values.push_back(host.getParameter(i));
    values[kThresh] = 0.5f;
    values[kDryWet] = 1.0f; // the replayed hit alone
    values[kReplay] = 1.0f;
    chunk = makeChunk(values, 44100, testHit(), 120.0f);
    ASSERT_EQ(host.setChunk(chunk), static_cast<VstIntPtr>(chunk.size()));
}

// Loads chunk `loads` times while another thread switches the replay and the reverse replay on in
// turn as fast as it can; with a silent block after each switch when that thread runs the blocks.
void loadWhileSwitching(TestHost& host, const std::vector<uint8_t>& chunk, int loads, bool runsBlocks) {
    std::atomic<bool> loading{true};
    std::thread switcher([&] {
        std::vector<float> in(512, 0.0f), outL(512), outR(512);
        for (unsigned step = 0; loading.load(); ++step) {
            host.setParameter(step % 2 ? kReplay : kReverseReplay, 1.0f);
            if (runsBlocks) host.process(in, in, outL, outR);
        }
    });
    for (int i = 0; i < loads; ++i) EXPECT_EQ(host.setChunk(chunk), static_cast<VstIntPtr>(chunk.size()));
    loading.store(false);
    switcher.join();
}

// One of the two replay switches is stored as on, and the replay heard is the one stored.
void expectTheStoredReplayHeard(TestHost& host) {
    const bool reversed = host.getParameter(kReverseReplay) > 0.5f;
    ASSERT_NE(reversed, host.getParameter(kReplay) > 0.5f) << "one of the two is stored as on";
    const Heard heard = hear(host, 44100.0);
    if (reversed)
        EXPECT_GT(heard.reversed, 0.99) << "forwards share " << heard.forwards;
    else
        EXPECT_GT(heard.forwards, 0.99) << "reversed share " << heard.reversed;
}

} // namespace

TEST(ReplayState, ComesBackAfterReloadProgramChangeAndRateChange) {
    struct Mode {
        const char* name;
        float replay, reverse;
    };
    const Mode modes[] = {{"forwards", 1.0f, 0.0f}, {"reversed", 0.0f, 1.0f}};
    struct Action {
        const char* name;
        double rateAfter;
        // Runs on the test thread while blocks run; may give the host that is heard afterwards.
        std::function<TestHost*(TestHost&, TestHost&)> act;
    };
    const Action actions[] = {
        {"reload", 44100.0,
         [](TestHost& saved, TestHost& fresh) {
             const std::vector<uint8_t> chunk = saved.getChunk();
             fresh.start(44100.0f, 512);
             BlockThread blocks(fresh);
             EXPECT_EQ(fresh.setChunk(chunk), static_cast<VstIntPtr>(chunk.size()));
             return &fresh;
         }},
        {"program change", 44100.0,
         [](TestHost& host, TestHost&) {
             BlockThread blocks(host);
             VstMidiEvent change = programChange();
             std::vector<unsigned char> storage(sizeof(VstEvents) + sizeof(VstEvent*));
             VstEvents* list = reinterpret_cast<VstEvents*>(storage.data());
             list->numEvents = 1;
             list->events[0] = reinterpret_cast<VstEvent*>(&change);
             host.dispatch(effProcessEvents, 0, 0, list);
             return &host;
         }},
        {"rate change", 48000.0,
         [](TestHost& host, TestHost&) {
             {
                 BlockThread blocks(host);
             }
             host.dispatch(effMainsChanged, 0, 0);
             host.timeInfo.sampleRate = 48000.0;
             host.dispatch(effSetSampleRate, 0, 0, nullptr, 48000.0f);
             host.dispatch(effMainsChanged, 0, 1);
             return &host;
         }},
    };
    for (const Mode& mode : modes)
        for (const Action& action : actions) {
            SCOPED_TRACE(std::string(mode.name) + ", " + action.name);
            TestHost host, other;
            ASSERT_NE(host.load(), nullptr);
            ASSERT_NE(other.load(), nullptr);
            host.recordCalls = false; // the calls come from two threads
            other.recordCalls = false;
            host.setTempo(120.0);
            other.setTempo(120.0);
            host.start(44100.0f, 512);
            std::vector<float> values;
            for (int i = 0; i < kNumParams; ++i) values.push_back(host.getParameter(i));
            values[kThresh] = 0.5f;
            values[kDryWet] = 1.0f; // the replayed hit alone
            values[kReplay] = mode.replay;
            values[kReverseReplay] = mode.reverse;
            const std::vector<uint8_t> chunk = makeChunk(values, 44100, testHit(), 120.0f);
            ASSERT_EQ(host.setChunk(chunk), static_cast<VstIntPtr>(chunk.size()));
            ASSERT_EQ(host.getParameter(kReplay), mode.replay);
            ASSERT_EQ(host.getParameter(kReverseReplay), mode.reverse);

            TestHost* heardHost = action.act(host, other);
            EXPECT_EQ(heardHost->getParameter(kReplay), mode.replay);
            EXPECT_EQ(heardHost->getParameter(kReverseReplay), mode.reverse);
            const Heard heard = hear(*heardHost, action.rateAfter);
            if (mode.reverse > 0.5f)
                EXPECT_GT(heard.reversed, 0.99) << "forwards share " << heard.forwards;
            else
                EXPECT_GT(heard.forwards, 0.99) << "reversed share " << heard.reversed;
        }
}
THREADS_LABEL(ReplayState, ComesBackAfterReloadProgramChangeAndRateChange);

// While no block runs, the user switching the replay and a host bringing a new frozen hit meanwhile
// (a loaded chunk, or a resume at another rate, which resamples the hit) change the engine one at a
// time: afterwards the replay heard is the one stored, and the ThreadSanitizer step sees no race
// between them (nor a replay whose source is a hit that has gone).
TEST(ReplayState, ASwitchMadeWhileANewHitArrivesIsTheOneHeard) {
    struct Arrival {
        const char* name;
        // On the host's thread before each round, with the plug-in suspended and no switch under way.
        std::function<void(TestHost&, int round)> prepare;
        // On the host's thread while the user switches.
        std::function<void(TestHost&, const std::vector<uint8_t>& chunk)> bring;
    };
    const Arrival arrivals[] = {
        {"chunk load", [](TestHost&, int) {},
         [](TestHost& host, const std::vector<uint8_t>& chunk) {
             EXPECT_EQ(host.setChunk(chunk), static_cast<VstIntPtr>(chunk.size()));
         }},
        {"resume at another rate",
         [](TestHost& host, int round) {
             // The last round is odd: it ends at the rate it began with.
             host.dispatch(effMainsChanged, 0, 0);
             host.dispatch(effSetSampleRate, 0, 0, nullptr, round % 2 ? 44100.0f : 48000.0f);
         },
         [](TestHost& host, const std::vector<uint8_t>&) { host.dispatch(effMainsChanged, 0, 1); }},
    };
    const int rounds = 2 * (200 / kRunDivisor);
    for (const Arrival& arrival : arrivals) {
        SCOPED_TRACE(arrival.name);
        TestHost host;
        std::vector<uint8_t> chunk;
        ASSERT_NO_FATAL_FAILURE(startReplayingAHit(host, chunk));
        {
            BlockThread blocks(host); // the audio thread is known, then stops
        }
        host.dispatch(effMainsChanged, 0, 0);

        // Round by round: the host prepares, then brings the hit while the user switches.
        std::atomic<int> begun{-1};
        std::atomic<int> switched{-1};
        std::thread user([&] {
            for (int round = 0; round < rounds; ++round) {
                while (begun.load() < round) std::this_thread::yield();
                for (int step = 0; step < 8; ++step)
                    host.setParameter((step + round) % 2 ? kReplay : kReverseReplay, 1.0f);
                switched.store(round);
            }
        });
        std::thread([&] {
            for (int round = 0; round < rounds; ++round) {
                arrival.prepare(host, round);
                begun.store(round);
                arrival.bring(host, chunk);
                while (switched.load() < round) std::this_thread::yield();
            }
        }).join();
        user.join();
        host.dispatch(effMainsChanged, 0, 1);

        ASSERT_NO_FATAL_FAILURE(expectTheStoredReplayHeard(host));
    }
}
THREADS_LABEL(ReplayState, ASwitchMadeWhileANewHitArrivesIsTheOneHeard);

// Many hosts send their automation on the audio thread, right before each block. The replay switched
// there while another thread loads a chunk with a hit: the hit replaced is not deleted while the
// switch made between the blocks still reads it (the ThreadSanitizer step sees no race), and the
// replay heard afterwards is the one stored.
TEST(ReplayState, ASwitchMadeOnTheAudioThreadBetweenBlocksWhileAHitArrivesIsTheOneHeard) {
    TestHost host;
    std::vector<uint8_t> chunk;
    ASSERT_NO_FATAL_FAILURE(startReplayingAHit(host, chunk));

    loadWhileSwitching(host, chunk, 2000 / kRunDivisor, true);

    ASSERT_NO_FATAL_FAILURE(expectTheStoredReplayHeard(host));
}
THREADS_LABEL(ReplayState, ASwitchMadeOnTheAudioThreadBetweenBlocksWhileAHitArrivesIsTheOneHeard);

// The switches and the load's stores of the pair in the closest interleaving: one thread switches
// as fast as it can while another loads chunks (replay on) one after the other, before any block and
// with blocks stopped after some ran (the host keeps the plug-in resumed). Whichever call comes last,
// one of the two ends stored as on, round after round. (The replay heard is checked by the tests
// above, with blocks running.)
TEST(ReplayState, SwitchesBesideLoadsOnAnotherThreadLeaveOneOn) {
    for (const bool blocksRan : {false, true}) {
        SCOPED_TRACE(blocksRan ? "blocks stopped after some ran" : "before any block");
        TestHost host;
        std::vector<uint8_t> chunk;
        ASSERT_NO_FATAL_FAILURE(startReplayingAHit(host, chunk));
        if (blocksRan)
            std::thread([&] {
                std::vector<float> in(512, 0.0f), outL(512), outR(512);
                for (int i = 0; i < 10; ++i) host.process(in, in, outL, outR);
            }).join();
        for (int round = 0; round < 40 / kRunDivisor; ++round) {
            loadWhileSwitching(host, chunk, 50, false);
            const bool reversed = host.getParameter(kReverseReplay) > 0.5f;
            ASSERT_NE(reversed, host.getParameter(kReplay) > 0.5f) << "round " << round;
        }
    }
}
THREADS_LABEL(ReplayState, SwitchesBesideLoadsOnAnotherThreadLeaveOneOn);
