#pragma once

// Switch parameters (band states, distortion position, lowpass type) and the controls that select
// one of many entries (lists, LED rows, stepped knobs) carry step n as the value n / kStepScale. A
// power of two: scaling by it is exact. The one fact of engine/ that widgets/ share.
constexpr float kStepScale = 128.f;
