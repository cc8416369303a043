/*
 * Replaces the global new and delete operators, and malloc outside sanitizer builds, so that
 * allocations pass through one counting function. That function feeds a process-wide total and a
 * per-thread total, each with its own switch and its own start and stop pair. A separate size
 * limit makes operator new fail on demand, whether or not counting is on.
 */
#include "allocation_counter.h"

#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> counting{false};
std::atomic<std::size_t> allocations{0};
thread_local bool countingThisThread = false;
thread_local std::size_t threadAllocations = 0;
std::atomic<std::size_t> refusedFrom{0};

// Zero means no limit. With a limit of 1000, a request for 999 bytes passes and one for 1000 is
// refused.
bool refused(std::size_t size) {
    const std::size_t limit = refusedFrom.load(std::memory_order_relaxed);
    return limit != 0 && size >= limit;
}

// Runs inside malloc, so it must not allocate: that would call it again without end.
void count() {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    if (countingThisThread) ++threadAllocations;
}
} // namespace

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define BONGROVE_COUNT_MALLOC 0
#else
#define BONGROVE_COUNT_MALLOC 1
extern "C" void* __libc_malloc(std::size_t size);
extern "C" void* malloc(std::size_t size) {
    count();
    return __libc_malloc(size);
}
#endif

void* operator new(std::size_t size) {
    // Counting comes before the refusal, so refused requests are included in the totals.
    count();
    if (refused(size)) throw std::bad_alloc();
    // malloc(0) may return null, which would look like exhausted memory here, so an empty request
    // asks for one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
// The nothrow forms must pair with the replaced deletes too: otherwise the library's nothrow new[]
// and our delete[] would come from different allocators.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    count();
    if (refused(size)) return nullptr;
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace allocation_counter {
void start() {
    // Clears the total before switching counting on, so that no allocation counted after the
    // switch is wiped.
    allocations.store(0);
    counting.store(true);
}
std::size_t stop() {
    counting.store(false);
    return allocations.load();
}
bool mallocIsCounted() {
    return BONGROVE_COUNT_MALLOC;
}
void startThisThread() {
    threadAllocations = 0;
    countingThisThread = true;
}
void failAllocationsFrom(std::size_t bytes) {
    refusedFrom.store(bytes);
}
std::size_t stopThisThread() {
    countingThisThread = false;
    return threadAllocations;
}
} // namespace allocation_counter
