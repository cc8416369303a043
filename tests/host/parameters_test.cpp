// Parameter names, stored values and display texts as a host reads them. The indices are numbers
// here, not the names of plugin/param_table.h: hosts and saved projects know them by number, so a
// renumbering must fail these tests.

#include "test_host.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {
// Position is the only key here, because the texts repeat: "EQ1Freq" stands at 11, 14, 17, 20, 23
// and 27. Inserting or dropping an entry shifts the ones after it and fails the comparison for
// each whose neighbour differs.
const char* const kNames[55] = {
    "Thresh",     "Damping",  "Attack",   "Release",       "Hold",      "Attack Slope", "Release Slope",
    "Distortion", "Density",  "Dry/Wet",  "OutGain",       "EQ1Freq",   "EQ1Gain",      "EQ1BW",
    "EQ1Freq",    "EQ1Gain",  "EQ1BW",    "EQ1Freq",       "EQ1Gain",   "EQ1BW",        "EQ1Freq",
    "EQ1Gain",    "EQ1BW",    "EQ1Freq",  "EQ1Gain",       "EQ1BW",     "EQ1State",     "EQ1Freq",
    "EQ1Gain",    "EQ1BW",    "EQ1Spare", "EQ2State",      "EQ2Freq",   "EQ2Gain",      "EQ2BW",
    "EQ2Spare",   "EQ3State", "EQ3Freq",  "EQ3Gain",       "EQ3BW",     "EQ3Spare",     "EQ4State",
    "EQ4Freq",    "EQ4Gain",  "EQ4BW",    "EQ4Spare",      "EQ5State",  "EQ5Freq",      "EQ5Gain",
    "EQ5BW",      "EQ5Spare", "Replay",   "ReverseReplay", "dist_post", "LpType"};
} // namespace

TEST(Parameters, NamesOfAll55AndEmptyOutside) {
    TestHost host;
    ASSERT_NE(host.load(), nullptr);
    for (int i = 0; i < 55; ++i) EXPECT_EQ(host.parameterName(i), kNames[i]) << i;
    // -1 and 55 sit just past either end of the table; the two large indices catch a lookup that
    // checks only near the edge.
    for (int i : {-1, 55, 1000, 1 << 30}) EXPECT_EQ(host.parameterName(i), "") << i;
}

TEST(Parameters, NewInstanceAnswersTableDefaults) {
    // Compared exactly, without tolerance, so the literals must round to the same floats as the
    // plug-in's. 0.21052632 is 4/19: on a straight line from 0.1 to 2.0 it gives 0.1 + 1.9 * 4/19
    // = 0.5, the bandwidth text expected below.
    const float defaults[55] = {
        0.5f,  0.73423f,    0.0f,        0.5f,        0.0f,        0.5f,  0.5f, 0.0f,        0.5f,
        0.5f,  0.5f,        0.15f,       0.5f,        0.21052632f, 0.15f, 0.5f, 0.21052632f, 0.15f,
        0.5f,  0.21052632f, 0.15f,       0.5f,        0.21052632f, 0.15f, 0.5f, 0.21052632f, 0.015625f,
        0.15f, 0.5f,        0.21052632f, 0.0f,        0.0f,        0.3f,  0.5f, 0.21052632f, 0.0f,
        0.0f,  0.45f,       0.5f,        0.21052632f, 0.0f,        0.0f,  0.6f, 0.5f,        0.21052632f,
        0.0f,  0.0078125f,  0.75f,       0.5f,        0.21052632f, 0.0f,  0.0f, 0.0f,        0.0f,
        0.0f};
    TestHost host;
    ASSERT_NE(host.load(), nullptr);
    for (int i = 0; i < 55; ++i) EXPECT_EQ(host.getParameter(i), defaults[i]) << i;
    EXPECT_EQ(host.getParameter(55), 0.0f);
    EXPECT_EQ(host.getParameter(1000), 0.0f);
    EXPECT_EQ(host.getParameter(-3), 0.0f);
}

TEST(Parameters, DefaultDisplayTextsAt44100) {
    TestHost host;
    ASSERT_NE(host.load(), nullptr);
    // The envelope texts need a sample rate; before this call they read as dashes.
    host.start(44100.0f, 512);
    // Frequencies fit 20 Hz * 1000^value: 0.15 gives 56.4, shown as "56 Hz", and 0.6 gives 1262,
    // shown as "1.3 kHz". The plain three-digit texts cut instead of rounding: index 46 defaults
    // to 1/128, which is 0.78 of a hundred and reads "000", and index 26 at 2/128 is 1.56 and
    // reads "001".
    const std::pair<int, const char*> cases[] = {
        {0, "050"},     {1, "414.7 Hz"}, {2, "5ms"},     {3, "378ms"},   {4, "0ms"},      {5, "050"},
        {10, "0.0 dB"}, {27, "56 Hz"},   {32, "159 Hz"}, {37, "448 Hz"}, {42, "1.3 kHz"}, {47, "3.6 kHz"},
        {28, "0.0 dB"}, {33, "0.0 dB"},  {48, "0.0 dB"}, {29, "0.5"},    {49, "0.5"},     {26, "001"},
        {46, "000"},    {51, "000"},     {12, "0.0 dB"}, {13, "0.5"},    {11, "56 Hz"},
    };
    for (const auto& c : cases) EXPECT_EQ(host.parameterDisplay(c.first), c.second) << c.first;
}

struct DisplayCase {
    int index;
    float value;
    const char* text;
};

TEST(Parameters, DisplayTextsOfChosenValues) {
    TestHost host;
    ASSERT_NE(host.load(), nullptr);
    host.start(44100.0f, 512);
    // Both ends of a range are pinned along with some inner points. Gain is linear in decibels, so
    // 0.75 gives 24 * 0.75 - 12 = 6.0 dB. Damping runs downwards, from 20 kHz at 0 to 40 Hz at 1.
    // Times change from ms to seconds between 750 ms and 1 s.
    const DisplayCase cases[] = {
        {1, 0.5f, "2.54 kHz"}, {1, 1.0f, "40.0 Hz"},       {1, 0.0f, "20.00 kHz"}, {2, 1.0f, "750ms"},
        {3, 1.0f, "1.50s"},    {4, 1.0f, "1.00s"},         {10, 0.0f, "-12.0 dB"}, {10, 0.75f, "6.0 dB"},
        {10, 1.0f, "12.0 dB"}, {27, 1.0f, "20.0 kHz"},     {27, 0.0f, "20 Hz"},    {51, 1.0f, "100"},
        {54, 1.0f, "100"},     {53, 3.0f / 128.0f, "002"}, {28, 1.0f, "12.0 dB"},  {28, 0.0f, "-12.0 dB"},
        {29, 1.0f, "2.0"},     {29, 0.0f, "0.1"},
    };
    for (const DisplayCase& c : cases) {
        // Values stay set from case to case; each case reads back only the index it has just
        // written.
        host.setParameter(c.index, c.value);
        EXPECT_EQ(host.parameterDisplay(c.index), c.text) << c.index << " at " << c.value;
    }
}

TEST(Parameters, EnvelopeTimesWithoutSampleRateShowDashes) {
    // start() is left out on purpose, since it would supply the rate.
    TestHost host;
    ASSERT_NE(host.load(), nullptr);
    for (int i : {2, 3, 4}) EXPECT_EQ(host.parameterDisplay(i), "---") << i;
    EXPECT_EQ(host.parameterDisplay(-1), "");
    EXPECT_EQ(host.parameterDisplay(55), "");
}

TEST(Parameters, OutsideValuesAreStoredSafely) {
    TestHost host;
    ASSERT_NE(host.load(), nullptr);
    host.start(44100.0f, 512);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    host.setParameter(0, nan);
    EXPECT_EQ(host.getParameter(0), 0.5f); // the table default
    // Infinity counts as not a number at all and gives 0.5; it is not clamped to 1 as the finite
    // 7.0 below is.
    host.setParameter(0, inf);
    EXPECT_EQ(host.getParameter(0), 0.5f);
    host.setParameter(0, 7.0f);
    EXPECT_EQ(host.getParameter(0), 1.0f);
    host.setParameter(0, -7.0f);
    EXPECT_EQ(host.getParameter(0), 0.0f);
    // 1e30 is finite but far out of range; the formatter must still produce some text for each of
    // the first eleven parameters.
    for (int i = 0; i < 11; ++i) {
        host.setParameter(i, 1e30f);
        EXPECT_FALSE(host.parameterDisplay(i).empty()) << i;
    }
}

TEST(Parameters, DisplayTextFitsTheHostBuffer) {
    TestHost host;
    ASSERT_NE(host.load(), nullptr);
    host.start(44100.0f, 512);
    // 0.001 and 0.999 lie just inside the ends, where rounding can yield more digits than the
    // round values do.
    for (int i = 0; i < 55; ++i)
        for (float v : {0.0f, 0.001f, 0.5f, 0.999f, 1.0f}) {
            host.setParameter(i, v);
            EXPECT_LE(host.parameterDisplay(i).size(), 24u) << i;
        }
}
