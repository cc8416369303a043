#pragma once

#include <cstdint>

// Work of the caller's run beside the row: step (j) for j below its count, in the same loop as the
// row's samples, so that a recursion of its own overlaps with the row's.
struct CNoSideWork {
    void step(int64_t) {}
};
