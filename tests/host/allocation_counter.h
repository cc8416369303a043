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
} // namespace allocation_counter
