#pragma once

// Pi and twice pi, in double precision and as the floats nearest to them.
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 2.0 * kPi;
constexpr float kPiFloat = static_cast<float>(kPi);
constexpr float kTwoPiFloat = static_cast<float>(kTwoPi);
static_assert(kPiFloat == 3.1415927f && kTwoPiFloat == 6.2831855f, "the floats nearest to pi and twice pi");
