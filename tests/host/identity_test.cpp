// The plug-in as a host first meets it: entry point, identity and the answers of the dispatcher.

#include "test_host.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

// Loads the built module and checks it from outside, through its exported symbols, the AEffect
// record and the return values of dispatcher calls. Most tests own a TestHost and must get a
// non-null effect from load() before they dispatch anything; two look at the module itself and
// need no instance. The dispatcher tests mostly walk tables of arguments and expected answers
// against a single instance, so state left by one row is there for the next.
TEST(EntryPoint, HostAnsweringVersionZeroGetsNoPlugin) {
    TestHost host;
    host.versionAnswer = 0;
    EXPECT_EQ(host.load(), nullptr);
    ASSERT_FALSE(host.calls.empty());
    EXPECT_EQ(host.calls.front().opcode, audioMasterVersion);
}

// Calls both exported names directly, since the callback itself is the value under test. Each
// symbol is asserted non-null first, because calling through a null pointer would end the whole
// test program.
TEST(EntryPoint, NullCallbackGetsNull) {
    typedef AEffect* (*Entry)(audioMasterCallback);
    for (const char* name : {"VSTPluginMain", "main"}) {
        Entry entry = reinterpret_cast<Entry>(TestHost::entrySymbol(TestHost::defaultModulePath(), name));
        ASSERT_NE(entry, nullptr) << name;
        EXPECT_EQ(entry(nullptr), nullptr) << name;
    }
}

TEST(EntryPoint, ModuleExportsOnlyTheEntrySymbols) {
    // The quotes keep a path with spaces as one shell argument. The options limit nm to dynamic
    // symbols that the module defines, so imports don't appear.
    const std::string command = "nm -D --defined-only '" + TestHost::defaultModulePath() + "'";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::set<std::string> functions;
    char line[1024];
    while (fgets(line, sizeof(line), pipe)) {
        // Each width in the sscanf format is one less than its array, leaving room for the
        // terminator. Only code symbols are collected: T is global, W weak, i an indirect
        // function; other types, such as data, are not compared.
        char address[64], type[8], name[900];
        if (std::sscanf(line, "%63s %7s %899s", address, type, name) == 3 &&
            (std::strcmp(type, "T") == 0 || std::strcmp(type, "W") == 0 || std::strcmp(type, "i") == 0))
            functions.insert(name);
    }
    // A non-zero status means that nm failed, so its list can't be relied on.
    ASSERT_EQ(pclose(pipe), 0);
    // Set equality works both ways: a missing entry name fails just as an extra function does.
    EXPECT_EQ(functions, (std::set<std::string>{"VSTPluginMain", "main"}));
}

TEST(Identity, RecordDescribesTheEffect) {
    TestHost host;
    AEffect* e = host.load();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->magic, 0x56737450);
    // The first letter lands in the top byte, giving 0x6B754242, which still fits a positive
    // 32-bit integer.
    EXPECT_EQ(e->uniqueID, ('k' << 24) | ('u' << 16) | ('B' << 8) | 'B');
    EXPECT_EQ(e->numPrograms, 1);
    EXPECT_EQ(e->numParams, 11);
    EXPECT_EQ(e->numInputs, 2);
    EXPECT_EQ(e->numOutputs, 2);
    EXPECT_EQ(e->version, 1);
    EXPECT_EQ(e->initialDelay, 0);
    // Masking tests one bit at a time, so further flags in the record don't disturb these checks.
    EXPECT_EQ(e->flags & effFlagsCanReplacing, effFlagsCanReplacing);
    EXPECT_EQ(e->flags & effFlagsProgramChunks, effFlagsProgramChunks);
    EXPECT_EQ(e->flags & effFlagsIsSynth, 0);
    EXPECT_EQ(e->flags & effFlagsCanDoubleReplacing, 0);
    EXPECT_NE(e->processReplacing, nullptr);
    EXPECT_NE(e->dispatcher, nullptr);
}

TEST(Identity, CloseAnswersOne) {
    TestHost host;
    AEffect* e = host.load();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(host.close(), 1);
    EXPECT_EQ(host.effect(), nullptr);
    // A second instance in the same process starts from scratch.
    TestHost other;
    ASSERT_NE(other.load(), nullptr);
    EXPECT_EQ(other.dispatchText(effGetProgramName), "init1");
}

// One dispatcher call without a pointer argument, and the answer it must return.
struct DispatchCase {
    VstInt32 opcode;
    VstInt32 index;
    VstIntPtr value;
    VstIntPtr expected;
};

// Row order matters: the editor is opened before the idle, key and knob rows and closed after
// them. EXPECT lets the remaining rows run after a mismatch, and the opcode in the message tells
// which one failed.
TEST(Dispatcher, AnswersOfOperationsWithoutPointers) {
    TestHost host;
    ASSERT_NE(host.load(), nullptr);
    const DispatchCase cases[] = {
        {effGetProgram, 0, 0, 0},
        {effGetVendorVersion, 0, 0, 1000},
        {effGetVstVersion, 0, 0, 2400},
        {effGetPlugCategory, 0, 0, 0},
        {effGetNumMidiInputChannels, 0, 0, 16},
        {effGetNumMidiOutputChannels, 0, 0, 0},
        {effCanBeAutomated, 0, 0, 1},
        {effCanBeAutomated, 10, 0, 1},
        {effCanBeAutomated, 54, 0, 1},
        {effGetTailSize, 0, 0, 0},
        {effSetBypass, 0, 1, 0},
        {effVendorSpecific, 0, 0, 0},
        {effGetParameterProperties, 0, 0, 0},
        {effString2Parameter, 0, 0, 0},
        {effStartProcess, 0, 0, 0},
        {effStopProcess, 0, 0, 0},
        {effSetProcessPrecision, 0, 1, 0},
        {effGetInputProperties, 0, 0, 0},
        {effBeginSetProgram, 0, 0, 0},
        {effEndSetProgram, 0, 0, 0},
        {effGetMidiProgramName, 0, 0, 0},
        {effGetCurrentMidiProgram, 0, 0, 0},
        {effGetSpeakerArrangement, 0, 0, 0},
        {effEditGetRect, 0, 0, 0},
        {effEditOpen, 0, 0, 1}, // no parent window: the editor opens offscreen
        {effEditIdle, 0, 0, 0},
        {effEditKeyDown, 'a', 0, 0},
        {effSetEditKnobMode, 0, 2, 1},
        {effEditClose, 0, 0, 0},
        {effMainsChanged, 0, 0, 0},
    };
    for (const DispatchCase& c : cases)
        EXPECT_EQ(host.dispatch(c.opcode, c.index, c.value), c.expected) << "opcode " << c.opcode;
    EXPECT_EQ(host.effect()->flags & effFlagsHasEditor, effFlagsHasEditor);
}

TEST(Dispatcher, NamesAndStrings) {
    TestHost host;
    ASSERT_NE(host.load(), nullptr);
    char text[256];
    EXPECT_EQ(host.dispatch(effGetEffectName, 0, 0, text), 1);
    EXPECT_STREQ(text, "bongrove");
    EXPECT_EQ(host.dispatch(effGetProductString, 0, 0, text), 1);
    EXPECT_STREQ(text, "bongrove");
    EXPECT_EQ(host.dispatch(effGetVendorString, 0, 0, text), 1);
    EXPECT_STREQ(text, BONGROVE_VENDOR);
    // 63 characters and the terminator fill 64 bytes. The text comes from a macro, so the limit is
    // checked for whatever value the build gives it.
    EXPECT_LE(std::strlen(text), 63u);
    EXPECT_EQ(host.dispatchText(effGetParamLabel, 0), "");
    EXPECT_EQ(host.dispatchText(effGetParamLabel, 1), "");
}

TEST(Dispatcher, CanDo) {
    TestHost host;
    ASSERT_NE(host.load(), nullptr);
    const std::pair<const char*, VstIntPtr> cases[] = {
        {"receiveVstEvents", 1},
        {"receiveVstMidiEvent", 1},
        {"receiveVstTimeInfo", 1},
        {"sendVstEvents", -1},
        {"bypass", -1},
        {"", -1},
    };
    for (const auto& c : cases) {
        char text[64];
        // The dispatcher takes a non-const pointer, so the literal is copied into a writable
        // buffer.
        std::snprintf(text, sizeof(text), "%s", c.first);
        EXPECT_EQ(host.dispatch(effCanDo, 0, 0, text), c.second) << c.first;
    }
    EXPECT_EQ(host.dispatch(effCanDo, 0, 0, nullptr), 0); // no text: nothing to answer
}

TEST(Dispatcher, OutputProperties) {
    TestHost host;
    ASSERT_NE(host.load(), nullptr);
    // The label counts from one: index 0 gives 1-2, index 1 gives 2-3.
    const std::pair<VstInt32, const char*> cases[] = {{0, "output 1-2"}, {1, "output 2-3"}};
    for (const auto& c : cases) {
        VstPinProperties pin;
        std::memset(&pin, 0, sizeof(pin));
        // Set before the call, so the final check holds whether the plug-in adds the stereo bit or
        // writes both bits, but fails if the active bit is lost.
        pin.flags = kVstPinIsActive;
        EXPECT_EQ(host.dispatch(effGetOutputProperties, c.first, 0, &pin), 1);
        EXPECT_STREQ(pin.label, c.second);
        EXPECT_EQ(pin.flags, kVstPinIsActive | kVstPinIsStereo);
    }
    EXPECT_EQ(host.dispatch(effGetOutputProperties, 0, 0, nullptr), 0);
}

TEST(Dispatcher, SpeakerArrangement) {
    TestHost host;
    ASSERT_NE(host.load(), nullptr);
    VstSpeakerArrangement in, out;
    std::memset(&in, 0, sizeof(in));
    std::memset(&out, 0, sizeof(out));
    out.numChannels = 2;
    // Pairs of input channel count and answer, with the output fixed at two: one or two inputs are
    // accepted, while zero, negative and larger counts are refused.
    const std::pair<VstInt32, VstIntPtr> cases[] = {{6, 0}, {3, 0}, {0, 0}, {-1, 0}, {1, 1}, {2, 1}};
    for (const auto& c : cases) {
        in.numChannels = c.first;
        // The input arrangement travels as an integer in the value argument, the output one as the
        // pointer.
        EXPECT_EQ(host.dispatch(effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&in), &out),
                  c.second)
            << c.first << " channels";
    }
    EXPECT_EQ(host.dispatch(effSetSpeakerArrangement, 0, 0, &out), 0);
}

// The answers are ignored; the test passes if every call returns, since a null dereference would
// normally end the process.
TEST(Dispatcher, NullPointersAreHarmless) {
    TestHost host;
    ASSERT_NE(host.load(), nullptr);
    for (VstInt32 op : {effGetProgramName, effSetProgramName, effGetParamLabel, effGetParamDisplay,
                        effGetParamName, effGetEffectName, effGetVendorString, effGetProductString,
                        effGetProgramNameIndexed, effProcessEvents, effGetChunk, effSetChunk, effEditGetRect})
        host.dispatch(op, 0, 0, nullptr);
    SUCCEED();
}
