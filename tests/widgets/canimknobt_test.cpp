/*
 * Checks how a step knob scales the values it is given by its number of steps, and how it forwards
 * a value to a target knob.
 */
#include "widgets/canimknobt.h"

#include <gtest/gtest.h>

using namespace VSTGUI;

namespace {

TEST(StepKnob, ValuesOnTheScaleOfItsSteps) {
    CAnimKnobT k(CRect(0, 0, 20, 20), nullptr, 1, 128, 20, nullptr);
    EXPECT_EQ(k.steps, 128);
    for (float v : {0.f, 0.3f, 0.77f, 1.f}) {
        k.setValue(v);
        EXPECT_FLOAT_EQ(k.getValue(), v);
    }
    // With 64 steps the input is scaled by 128 / 64, so 0.3 is stored as 0.6.
    k.setSteps(64);
    k.setValue(0.3f);
    EXPECT_FLOAT_EQ(k.getValue(), 0.6f);
    k.setValue(0.6f);
    EXPECT_FLOAT_EQ(k.getValue(), 1.f); // limited to the range
    // Zero and negative counts are ignored, so 64 stays in force and 0.25 becomes 0.5.
    k.setSteps(0);
    k.setSteps(-5);
    EXPECT_EQ(k.steps, 64);
    k.setValue(0.25f);
    EXPECT_FLOAT_EQ(k.getValue(), 0.5f);

    EXPECT_FLOAT_EQ(k.forwardValue(0.7f), 0.25f); // no target: nothing happens
    CAnimKnob other(CRect(0, 0, 20, 20), nullptr, 2, 128, 20, nullptr);
    k.setTarget(&other);
    // The target gets 0.7 unscaled, and the knob's own value stays put.
    EXPECT_FLOAT_EQ(k.forwardValue(0.7f), 0.25f);
    EXPECT_FLOAT_EQ(other.getValue(), 0.7f);

    k.setValue(0.1f);
    EXPECT_TRUE(k.isDirty());
    k.setDirty(false);
    EXPECT_FALSE(k.isDirty());
    EXPECT_FLOAT_EQ(k.getOldValue(), k.getValue());
}

} // namespace
