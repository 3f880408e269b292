// What process hands to the code that runs a block: the loop of record
// (tremolo_core.cpp), which is the algorithm, or a fast kernel
// (fast_kernels.cpp), which must give the same bits.
#pragma once

#include <atomic>
#include <cstdint>

#include "dsp/oscillator.h"
#include "info/parameter_values.h"

class TremoloCore;

// The loop of record is the reference; the others are fast kernels.
enum class Implementation { loopOfRecord, sse, avx2, neon };

// One block of both channels and the paths that run in it. An output may be
// the same buffer as either input: each frame reads both inputs before it
// writes either output.
struct Block {
    const float* inL;
    const float* inR;
    float* outL;
    float* outR;
    int32_t frames;
    bool tremoloOn, pannerOn;
};

// The values are the core's own, which another thread may change while a
// block runs: depth, panner amount and mix are read as the frames go.
using KernelFunction = void (*)(const Block&, Oscillator& tremolo, Oscillator& panner,
                                const SharedValues&);

// (x * g) * mix + (1 - mix) * x, one rounding per operation, for one frame or
// for frames in lanes (always inlined, so that each kernel has its own).
template <class T>
inline __attribute__((always_inline)) T crossfade(const T& x, const T& g, const T& mix) {
    T t = x * g;
    t = t * mix;
    T u = 1.0f - mix;
    u = u * x;
    return t + u;
}

// The kernel that process runs: on x86 AVX2 where the processor has it, else
// SSE; on 64-bit ARM NEON, else the loop of record. Chosen once for the process.
Implementation fastestImplementation();

// A fast kernel, or nullptr where this build or this processor has none.
KernelFunction fastKernel(Implementation kernel);

// For the tests and the benchmark: process with the given kernel, the loop of
// record included. False, and nothing done, where the kernel is missing.
bool processWith(Implementation kernel, TremoloCore& core, const float* const* inputs,
                 float* const* outputs, int32_t frames);
