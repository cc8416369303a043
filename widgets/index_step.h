#pragma once

// Controls that select one of many entries (lists, LED rows, stepped knobs) carry entry i as the
// value i * kIndexStep, so a 0..1 value spans kIndexScale entries. Both are powers of two: scaling
// by either is exact.
namespace widgets {
constexpr float kIndexScale = 128.f;
constexpr float kIndexStep = 1.f / kIndexScale; // 0.0078125
} // namespace widgets
