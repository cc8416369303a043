// Float-to-integer conversion for values that come from outside (control values, sizes). It truncates
// toward zero, gives 0 for a NaN, and saturates at the ends of the 64-bit range instead of running into
// undefined behaviour.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace widgets {

inline int64_t checkedTrunc(double v) {
    if (std::isnan(v)) return 0;
    // 2^63 is exactly representable; everything at or beyond it saturates.
    constexpr double kLimit = 9223372036854775808.0;
    if (v >= kLimit) return std::numeric_limits<int64_t>::max();
    if (v <= -kLimit) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(v); // truncation toward zero
}

} // namespace widgets
