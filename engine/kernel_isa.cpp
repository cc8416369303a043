#include "engine/kernel_isa.h"

#include <atomic>

namespace {

KernelLevel detectLevel() {
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl")) return KernelLevel::kAvx512;
    if (__builtin_cpu_supports("avx")) return KernelLevel::kAvx;
    return KernelLevel::kSse2;
}

// Set when the module loads, so that the audio thread never meets a first-use guard.
const KernelLevel processorLevel = detectLevel();
std::atomic<int> level{static_cast<int>(processorLevel)};

} // namespace

KernelLevel kernelLevel() {
    return static_cast<KernelLevel>(level.load(std::memory_order_relaxed));
}

KernelLevel processorKernelLevel() {
    return processorLevel;
}

void setKernelLevel(KernelLevel wanted) {
    const int top = static_cast<int>(processorLevel);
    const int value = static_cast<int>(wanted);
    level.store(value < top ? value : top, std::memory_order_relaxed);
}
