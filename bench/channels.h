// The buffers every subject of the benchmarks runs on, and its input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Channels in one allocation, each on a cache line of its own and staggered
// so that no two share their address bits below 4 KiB (the processor would
// take a store to one for a load of the other, and wait): every subject meets
// the same layout, whatever the heap held before.
class Channels {
public:
    Channels(size_t count, size_t frames)
        : stride((frames + 1023) / 1024 * 1024 + 80), storage(count * stride + 16) {}
    float* operator[](size_t channel) {
        const uintptr_t at = reinterpret_cast<uintptr_t>(storage.data());
        return reinterpret_cast<float*>((at + 63) / 64 * 64) + channel * stride;
    }

private:
    size_t stride; // floats: whole 4 KiB pages and five cache lines
    std::vector<float> storage;
};

// A stereo input at the given level: the left a ramp of sevenths, the right
// constant and inverted.
inline void fillInput(float* left, float* right, size_t frames, float level) {
    for (size_t i = 0; i < frames; ++i)
        left[i] = level * float(1 + i % 7) / 7.0f, right[i] = -level;
}

// The factory program with both paths on.
constexpr int32_t kWarble = 2;
