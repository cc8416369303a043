#pragma once

// Counts heap allocations made anywhere in the process (the plug-in module included) while
// counting is switched on, or only those of one thread.

#include <atomic>
#include <cstddef>

namespace allocation_counter {
void start();
std::size_t stop();     // allocations since start
bool mallocIsCounted(); // false in sanitizer builds, where only operator new is counted
void startThisThread();
std::size_t stopThisThread(); // allocations of the calling thread since startThisThread
// From now on operator new refuses (std::bad_alloc, or null for the nothrow forms) every request of
// at least `bytes`; 0 lets every request through again.
void failAllocationsFrom(std::size_t bytes);
} // namespace allocation_counter
