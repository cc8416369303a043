#include "engine/kernel_isa.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace {

KernelLevel detectLevel() {
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl")) return KernelLevel::kAvx512;
    if (__builtin_cpu_supports("avx")) return KernelLevel::kAvx;
    return KernelLevel::kSse2;
}

constexpr const char* kLevelNames[] = {"sse2", "avx", "avx512"};

// Set when the module loads, before the level below, so that the audio thread never meets a
// first-use guard.
const KernelLevel processorLevel = detectLevel();

} // namespace

// After processorLevel, defined before it in this file.
std::atomic<int> kernel_isa_detail::level{static_cast<int>(kernelLevelFromEnvironment())};

KernelLevel processorKernelLevel() {
    return processorLevel;
}

void setKernelLevel(KernelLevel wanted) {
    const int top = static_cast<int>(processorLevel);
    const int value = static_cast<int>(wanted);
    kernel_isa_detail::level.store(value < top ? value : top, std::memory_order_relaxed);
}

const char* kernelLevelName(KernelLevel which) {
    return kLevelNames[static_cast<int>(which)];
}

KernelLevel chooseKernelLevel(const char* text, KernelLevel processor) {
    if (!text) return processor;
    // Compared in full against the few names, so that no length or character of the value matters
    // beyond its being exactly one of them.
    for (int named = 0; named < 3; ++named) {
        if (std::strcmp(text, kLevelNames[named]) != 0) continue;
        return named < static_cast<int>(processor) ? static_cast<KernelLevel>(named) : processor;
    }
    return processor;
}

KernelLevel kernelLevelFromEnvironment() {
    // Also run by the initialiser of kernel_isa_detail::level above, after that of processorLevel,
    // defined before it.
    return chooseKernelLevel(std::getenv(kKernelLevelVariable), processorLevel);
}
