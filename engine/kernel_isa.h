#pragma once

#include <atomic>

// Which loops the block kernels take. Each kernel has a loop in SSE2, which every x86-64
// processor runs; some have an eight-lane AVX loop besides, the allpass a sixteen-lane AVX-512
// one, and the filter row builds for AVX (VEX-encoded, its float sections in one eight-lane
// vector) and for AVX-512, whose 32 vector registers hold all of its state.
// Every variant does the same float operations in the same order (none is ever contracted into a
// fused multiply-add), so all give the same bits.
enum class KernelLevel { kSse2 = 0, kAvx = 1, kAvx512 = 2 };

namespace kernel_isa_detail {
// The level the kernels take, as a KernelLevel value; set when the module loads (kernel_isa.cpp)
// and by setKernelLevel. Read inline, as every kernel call asks it.
extern std::atomic<int> level;
} // namespace kernel_isa_detail

// The level the kernels take: the processor's own, unless a lower one was set.
inline KernelLevel kernelLevel() {
    return static_cast<KernelLevel>(kernel_isa_detail::level.load(std::memory_order_relaxed));
}
inline bool kernelsUseAvx() {
    return kernelLevel() >= KernelLevel::kAvx;
}
inline bool kernelsUseAvx512() {
    return kernelLevel() >= KernelLevel::kAvx512;
}

// The processor's own level.
KernelLevel processorKernelLevel();

// Lowers the level the kernels take, or raises it back up to the processor's own (tests run each).
void setKernelLevel(KernelLevel level);

// A test aid: when the module (or a program linking the engine) loads, the variable
// BONGROVE_KERNEL_LEVEL, if set to exactly "sse2", "avx" or "avx512", lowers the starting level to
// that one, so that benchmarks and tests can run the lower loops on a processor that has higher
// ones. Any other value is ignored, and a level above the processor's own is never taken.
constexpr const char* kKernelLevelVariable = "BONGROVE_KERNEL_LEVEL";

// The level that `text` (the variable's value, or null when unset) asks for on a processor of level
// `processor`: the named level when it is one of the three names and at most `processor`, the lower
// of the two when it is above, and `processor` for anything else.
KernelLevel chooseKernelLevel(const char* text, KernelLevel processor);

// chooseKernelLevel for the variable as it stands now and this processor.
KernelLevel kernelLevelFromEnvironment();

// The name the variable takes for a level ("sse2", "avx", "avx512").
const char* kernelLevelName(KernelLevel level);
