// Programs, program names and MIDI program changes.

#include "midi_events.h"
#include "test_host.h"
#include "threads_label.h"
#include "plugin/param_table.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

TEST(Programs, NamesOfTheOneProgram) {
    TestHost host;
    ASSERT_NE(host.load(), nullptr);
    EXPECT_EQ(host.dispatchText(effGetProgramName), "init1");

    char text[64];
    std::memset(text, 'x', sizeof(text));
    EXPECT_EQ(host.dispatch(effGetProgramNameIndexed, 0, 0, text), 1);
    EXPECT_STREQ(text, "init1");
    std::memset(text, 'x', sizeof(text));
    EXPECT_EQ(host.dispatch(effGetProgramNameIndexed, 1, 0, text), 0);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(host.dispatch(effGetProgramNameIndexed, 0, 7, text), 1); // the category is ignored
    EXPECT_STREQ(text, "init1");

    char name[] = "Snare room";
    host.dispatch(effSetProgramName, 0, 0, name);
    EXPECT_EQ(host.dispatchText(effGetProgramName), "Snare room");
    host.dispatch(effGetProgramNameIndexed, 0, 0, text);
    EXPECT_STREQ(text, "Snare room");
}

TEST(Programs, LongProgramNameIsCutAt24Characters) {
    TestHost host;
    ASSERT_NE(host.load(), nullptr);
    char name[] = "A very long program name that goes on and on";
    host.dispatch(effSetProgramName, 0, 0, name);
    EXPECT_EQ(host.dispatchText(effGetProgramName), std::string(name, 24));
}

TEST(Programs, SetProgramOutsideRangeIsIgnored) {
    TestHost host;
    ASSERT_NE(host.load(), nullptr);
    host.setParameter(kThresh, 0.25f);
    host.clearCalls();
    host.dispatch(effSetProgram, 0, 3);
    host.dispatch(effSetProgram, 0, -1);
    EXPECT_EQ(host.dispatch(effGetProgram), 0);
    EXPECT_TRUE(host.callsWith(audioMasterUpdateDisplay).empty());
    EXPECT_FLOAT_EQ(host.getParameter(kThresh), 0.25f);
}

TEST(Programs, MidiProgramChangeToZeroReappliesTheProgram) {
    TestHost host;
    ASSERT_NE(host.load(), nullptr);
    host.clearCalls();

    EventList ignored({midi(0x90, 60, 100), midi(0xC0, 5), midi(0x80, 60)});
    EXPECT_EQ(host.dispatch(effProcessEvents, 0, 0, ignored.get()), 1);
    EXPECT_TRUE(host.callsWith(audioMasterUpdateDisplay).empty());

    EventList change({midi(0xC3, 0)}); // any channel
    EXPECT_EQ(host.dispatch(effProcessEvents, 0, 0, change.get()), 1);
    EXPECT_EQ(host.callsWith(audioMasterUpdateDisplay).size(), 1u) << "one notice for one change";
}

namespace {

// The plug-in's requests to update the host's display, on the thread that runs the blocks and on
// any other.
struct DisplayNotices {
    std::atomic<std::thread::id> audioThread{std::thread::id()};
    std::atomic<int> onAudioThread{0};
    std::atomic<int> offAudioThread{0};
    void attach(TestHost& host) {
        host.onCall = [this](VstInt32 opcode) {
            if (opcode != audioMasterUpdateDisplay) return;
            (std::this_thread::get_id() == audioThread.load() ? onAudioThread : offAudioThread).fetch_add(1);
        };
    }
};

} // namespace

// Some hosts send MIDI on their audio thread, between blocks or from inside their audio callback. A
// program change there makes no host call on that thread (a host may lock or allocate in one): the
// next call made off it tells the host, once, whichever call that is; a save is not told, and leaves
// the notice to the call after it. A recording that ended before the change is frozen by that same
// call, and one notice tells of both.
TEST(Programs, AProgramChangeOnTheAudioThreadTellsTheHostOnceFromTheNextCallOffIt) {
    struct Case {
        const char* name;
        bool recordingEnded;
        std::function<void(TestHost&)> nextCall;
        int toldByIt;
    };
    const Case cases[] = {
        {"automation", false, [](TestHost& h) { h.setParameter(kThresh, 0.3f); }, 1},
        {"the editor's idle", false, [](TestHost& h) { h.dispatch(effEditIdle); }, 1},
        {"suspend and resume", false,
         [](TestHost& h) {
             h.dispatch(effMainsChanged, 0, 0);
             h.dispatch(effMainsChanged, 0, 1);
         },
         1},
        {"a save", false, [](TestHost& h) { h.getChunk(); }, 0},
        {"automation after a recording ended", true, [](TestHost& h) { h.setParameter(kThresh, 0.3f); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestHost host;
        ASSERT_NE(host.load(), nullptr);
        host.setTempo(120.0);
        host.start(44100.0f, 512);
        host.recordCalls = false; // the calls come from two threads
        DisplayNotices notices;
        notices.attach(host);
        if (c.recordingEnded) host.setParameter(kMsgArmRecording, 1.0f);
        std::thread([&] {
            notices.audioThread.store(std::this_thread::get_id());
            std::vector<float> in(512, 0.0f), outL(512), outR(512);
            for (int b = 0; b < 52; ++b) { // a hit, and its recording's envelope
                for (int i = 37; i < 101; ++i) in[static_cast<std::size_t>(i)] = b == 0 ? (i % 2 ? -0.9f : 0.9f) : 0.0f;
                host.process(in.data(), in.data(), outL.data(), outR.data(), 512);
            }
            EventList change({midi(0xC0, 0)});
            host.dispatch(effProcessEvents, 0, 0, change.get());
            host.process(in.data(), in.data(), outL.data(), outR.data(), 512);
        }).join();
        EXPECT_EQ(notices.onAudioThread.load(), 0);
        EXPECT_EQ(notices.offAudioThread.load(), 0);
        c.nextCall(host);
        EXPECT_EQ(notices.offAudioThread.load(), c.toldByIt);
        host.setParameter(kDamping, 0.4f);
        EXPECT_EQ(notices.offAudioThread.load(), 1) << "told once";
        if (c.recordingEnded) {
            EXPECT_GT(host.getChunk().size(), 244u) << "the recorded hit is frozen and saved";
        }
    }
}
THREADS_LABEL(Programs, AProgramChangeOnTheAudioThreadTellsTheHostOnceFromTheNextCallOffIt);

TEST(Programs, EventListsWithHolesAreHarmless) {
    TestHost host;
    ASSERT_NE(host.load(), nullptr);
    EventList list({midi(0xC0, 0), midi(0xC0, 0)});
    list.get()->events[0] = nullptr;
    EXPECT_EQ(host.dispatch(effProcessEvents, 0, 0, list.get()), 1);
    list.get()->numEvents = -5;
    EXPECT_EQ(host.dispatch(effProcessEvents, 0, 0, list.get()), 1);
    EXPECT_EQ(host.dispatch(effProcessEvents, 0, 0, nullptr), 1);
}
