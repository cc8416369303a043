#pragma once

// Controls that select one of many entries (lists, LED rows, stepped knobs) carry entry i as the
// value i * kIndexStep, so a 0..1 value spans kIndexScale entries: the parameters' step
// (engine/param_step.h). Both are powers of two: scaling by either is exact.

#include "engine/param_step.h"

namespace widgets {
constexpr float kIndexScale = kStepScale;
constexpr float kIndexStep = 1.f / kIndexScale; // 0.0078125
// A value read back as an entry (an LED group's own value, the editor's formatted control value):
// trunc(v * kIndexReadBack), a little above the scale, so that a value just below i * kIndexStep
// still reads as entry i.
constexpr float kIndexReadBack = 128.01f;
} // namespace widgets
