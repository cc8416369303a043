#include "engine/kernel_isa.h"

#include <atomic>

namespace {

bool processorHasAvx() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx");
}

// Set when the module loads, so that the audio thread never meets a first-use guard.
std::atomic<bool> useAvx{processorHasAvx()};

} // namespace

bool kernelsUseAvx() {
    return useAvx.load(std::memory_order_relaxed);
}

void setKernelsUseAvx(bool use) {
    useAvx.store(use && processorHasAvx(), std::memory_order_relaxed);
}
