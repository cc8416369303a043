#pragma once
// The bytes the process's allocator has handed out and not had back: the heap in use plus the blocks
// it mapped on its own (mallinfo2), or the sanitizer allocator's count where one replaces malloc.

#include <cstddef>
#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define BONGROVE_SANITIZER_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define BONGROVE_SANITIZER_ALLOCATOR 1
#endif
#endif

#ifdef BONGROVE_SANITIZER_ALLOCATOR
// The sanitizer runtimes export it; GCC ships no header that declares it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

inline std::size_t heapInUse() {
#ifdef BONGROVE_SANITIZER_ALLOCATOR
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
#endif
}
