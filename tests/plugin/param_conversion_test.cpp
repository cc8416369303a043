// Plain values of the parameters, the gain scale and the program block reader.

#include "engine/param_scale.h"
#include "plugin/plug_base.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {
// Checks conversions that need neither a host nor a running engine. The gain scale is tried alone;
// the other tests build a one-program base object each, so no state passes between them. The
// subclass reaches into that object for the sample rate, which must be set before a length is
// converted to samples, and for the stored program values, which a block read fills.
class TestBase : public CPlugBase {
public:
    TestBase() : CPlugBase(1) {}
    void setRate(double rate) { sampleRateValue = rate; }
    float programValue(int i) { return programs[0].values[i]; }
};
} // namespace

// The gain runs as 4^(2x - 1), so 0.5 is unity and 0.75 gives 2. Positions count downwards from
// the loudest value: gain 2 sits at 100 * (1 - 0.75) = 25.
TEST(ParamScale, MappingsWithDefaults) {
    CParamScale s;
    EXPECT_DOUBLE_EQ(s.toPlain(0.0), 0.25);
    EXPECT_DOUBLE_EQ(s.toPlain(0.5), 1.0);
    EXPECT_DOUBLE_EQ(s.toPlain(1.0), 4.0);
    EXPECT_NEAR(s.toNormalized(2.0), 0.75, 1e-12);
    EXPECT_NEAR(s.toPosition(0.25), 100.0, 1e-12);
    EXPECT_NEAR(s.toPosition(1.0), 50.0, 1e-12);
    EXPECT_NEAR(s.toPosition(4.0), 0.0, 1e-12);
    EXPECT_NEAR(s.fromPosition(25.0), 2.0, 1e-12);
    EXPECT_NEAR(s.roundTrip(3.0), 3.0, 1e-12);
}

// Only positions follow the range: 70 lies a quarter of the way from 20 to 220, which is
// normalised 0.75 and so gain 2 again.
TEST(ParamScale, RangeFromTopToBottom) {
    CParamScale s;
    s.setRange(20.0, 220.0);
    EXPECT_NEAR(s.toPosition(4.0), 20.0, 1e-12);
    EXPECT_NEAR(s.toPosition(1.0), 120.0, 1e-12);
    EXPECT_NEAR(s.toPosition(0.25), 220.0, 1e-12);
    EXPECT_NEAR(s.fromPosition(70.0), 2.0, 1e-12);
}

TEST(ParamToPlain, ValuesByRoleAndIndex) {
    TestBase base;
    base.setRate(44100.0);
    // A tolerance of 0 demands the exact value. Indices 2, 3 and 4 give samples and scale with the
    // rate: 33075 is 0.75 s at 44100 Hz. Indices 0, 55 and 200 come back unchanged.
    struct Case {
        int index;
        float value;
        float plain;
        float tolerance;
    } cases[] = {
        {1, 0.0f, 20000.0f, 0.01f},   {1, 1.0f, 40.0f, 0.0f},          {1, 0.73423f, 414.7f, 0.05f},
        {2, 0.0f, 220.5441f, 0.001f}, {2, 1.0f, 33075.0f, 0.01f},      {3, 1.0f, 66150.0f, 0.01f},
        {4, 0.5f, 11025.0f, 0.0f},    {10, 0.0f, 0.25f, 1e-6f},        {10, 1.0f, 4.0f, 1e-6f},
        {12, 0.5f, 1.0f, 0.0f},       {13, 4.0f / 19.0f, 0.5f, 1e-6f}, {27, 0.0f, 20.0f, 1e-4f},
        {27, 1.0f, 20000.0f, 0.05f},  {0, 0.3f, 0.3f, 0.0f},           {55, 0.7f, 0.7f, 0.0f},
        {200, 0.9f, 0.9f, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(base.paramToPlain(c.index, c.value), c.plain, c.tolerance) << c.index;
    // This curve rises with the value, whereas index 1 above falls from 20000 to 40.
    EXPECT_NEAR(base.paramToFrequency(0.0f), 40.0f, 1e-4f);
    EXPECT_NEAR(base.paramToFrequency(1.0f), 20000.0f, 0.05f);
}

TEST(ParamFormat, NonFiniteAndHugeValuesGiveDefinedTexts) {
    TestBase base;
    base.setRate(44100.0);
    char text[64];
    for (int index : {0, 1, 2, 3, 4, 10, 27, 28, 29, 51, 60})
        for (float v : {NAN, INFINITY, -INFINITY, 1e30f, -1e30f}) {
            // The fill leaves no zero in the buffer, so a terminator found within the limit was
            // written by this call.
            std::memset(text, 'x', sizeof(text));
            base.formatParameter(index, text, v);
            EXPECT_LE(std::strlen(text), kMaxParamTextChars) << index;
        }
    base.formatParameter(27, text, NAN);
    EXPECT_NE(std::strstr(text, "kHz"), nullptr) << text; // not-a-number takes the kilohertz branch
    // A plain cast of these values to int would be undefined in C++; here not-a-number gives 0 and
    // the others stop at the ends of the range.
    EXPECT_EQ(checkedTruncToInt(NAN), 0);
    EXPECT_EQ(checkedTruncToInt(1e30), 2147483647);
    EXPECT_EQ(checkedTruncToInt(-1e30), -2147483647 - 1);
    EXPECT_EQ(checkedTruncToInt(-2.7), -2);
}

TEST(ReadProgramBlock, CopiesValuesAfterTheHeaderWithoutApplying) {
    TestBase base;
    std::vector<unsigned char> data(8 + 4 * 60, 0);
    for (int i = 0; i < 60; ++i) {
        const float v = 0.01f * static_cast<float>(i);
        std::memcpy(&data[8 + 4 * i], &v, 4);
    }
    // The answer is the size passed in, 8 + 4 * 60 = 248.
    EXPECT_EQ(base.readProgramBlock(data.data(), static_cast<int32_t>(data.size()), false), 248);
    EXPECT_FLOAT_EQ(base.programValue(54), 0.54f);

    TestBase partial;
    // 22 bytes are 8 of header, 12 of values and 2 left over. The leftover bytes are not copied,
    // so value 3 keeps its initial 0 instead of 0.03.
    EXPECT_EQ(partial.readProgramBlock(data.data(), 8 + 4 * 3 + 2, true), 22); // three whole values
    EXPECT_FLOAT_EQ(partial.programValue(2), 0.02f);
    EXPECT_FLOAT_EQ(partial.programValue(3), 0.0f);
    // A block shorter than its header, or none at all, still answers with the given size.
    EXPECT_EQ(partial.readProgramBlock(data.data(), 5, true), 5);
    EXPECT_EQ(partial.readProgramBlock(nullptr, 100, true), 100);
}
