#pragma once

// Which loops the block kernels take. Each kernel has a four-lane SSE2 loop, which every x86-64
// processor runs, and some have an eight-lane AVX loop besides. Both do the same float operations
// lane by lane, so they give the same bits; the wider one only does more of them at a time.

// True when the kernels take their AVX loops: on processors that have AVX, unless switched off.
bool kernelsUseAvx();

// Switches the AVX loops off, or back on where the processor has AVX (tests run both).
void setKernelsUseAvx(bool use);
