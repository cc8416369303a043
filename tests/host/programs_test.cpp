// Programs, program names and MIDI program changes.

#include "midi_events.h"
#include "test_host.h"
#include "plugin/param_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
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
    EXPECT_EQ(host.callsWith(audioMasterUpdateDisplay).size(), 2u); // by the program load and by the change
}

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
