#pragma once

// ThreadSanitizer slows every memory access many times over; under it the long races of the thread
// tests run a tenth as long, which still gives it every kind of overlap to see (and keeps them
// within minutes on two cores).
#if defined(__SANITIZE_THREAD__)
constexpr int kRunDivisor = 10;
#else
constexpr int kRunDivisor = 1;
#endif
