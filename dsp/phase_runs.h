// The rule by which the fast kernels take many frames of phase steps at once,
// with the same result as the steps of advancePhase one frame at a time.
#pragma once

#include <cstdint>
#include <cstring>

inline uint32_t bitsOf(float x) {
    uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

inline float floatOf(uint32_t bits) {
    float x;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

// Within one binade of positive floats (zero and the subnormals join the
// lowest normal binade) every phase is N * u, u the binade's ulp, and the bits
// of the float are N plus a constant. Each add rounds phase + increment to a
// multiple of u, and does so by the same amount d = fl(p0 + increment) - p0 at
// every step, except at a tie: when the increment is an odd number of half
// ulps, N + increment / u rounds to the even neighbour, so from an odd N the
// first step differs from the later ones. That can happen in one binade only,
// the one whose half ulp is the increment's lowest set bit. So, away from a tie
// start, the phase after k steps is p0 + k * d exactly, as long as that stays
// strictly below both the binade's top and the table length (no wrap): its
// bits are those of p0 plus k * D, D = d / u, and its integer part is
// N >> (23 - E).
//
// A processor set to flush subnormals to zero would treat a subnormal phase as
// 0 in the first add; runs only start from phases that are +0 or large enough
// that no subnormal can appear, and leave the rest to the serial steps.
struct PhaseRun {
    uint32_t significand; // N
    uint32_t step;        // D
    uint32_t shift;       // 23 - E, at most 31
    uint32_t offset;      // bits minus N
    uint32_t frames;      // how many steps the run holds

    uint32_t index(uint32_t k) const { return (significand + k * step) >> shift; }
    float phaseAfter(uint32_t k) const { return floatOf(significand + k * step + offset); }
};

class PhaseRunPlanner {
public:
    PhaseRunPlanner(float increment, float length)
        : lengthBits(bitsOf(length)), tieBinade(tieBinadeOf(increment)) {}

    // The run that starts at phase; its frames are 0 where none may start.
    PhaseRun runFrom(float phase, float increment) const {
        const uint32_t bits = bitsOf(phase);
        const uint32_t step = bitsOf(phase + increment) - bits;
        const uint32_t binade = binadeOf(bits);
        const uint32_t top = (binade + 1) << 23;
        const uint32_t limit = top < lengthBits ? top : lengthBits;
        const uint32_t offset = (binade - 1) << 23;
        const uint32_t shift = 150 - binade < 31 ? 150 - binade : 31;
        PhaseRun run{bits - offset, step, shift, offset, 0};
        const bool plain = bits == 0 || bits >= kLowestPlainBits;
        const bool tieStart = binade == tieBinade && (bits & 1) != 0;
        if (!plain || tieStart || bits >= limit) return run;
        // Every k with bits + k * step strictly below the limit: at the
        // length itself the phase wraps.
        const uint32_t room = limit - 1 - bits;
        run.frames = step == 0 || room / step > kMaxFrames ? kMaxFrames : room / step;
        return run;
    }

    static constexpr uint32_t kMaxFrames = 1u << 30;

private:
    // 2^-103: from here up a binade's ulp is a normal float.
    static constexpr uint32_t kLowestPlainBits = 24u << 23;

    // Exponent field, with zero and the subnormals in the lowest normal binade.
    static uint32_t binadeOf(uint32_t bits) { return bits >> 23 > 1 ? bits >> 23 : 1; }

    // The binade whose half ulp is the increment's lowest set bit, or 0 (none).
    static uint32_t tieBinadeOf(float increment) {
        const uint32_t bits = bitsOf(increment) & 0x7fffffffu;
        if (bits == 0) return 0;
        const uint32_t significand = bits >> 23 ? (bits & 0x7fffffu) | 0x800000u : bits;
        // Lowest set bit 2^z, z = ctz + binade - 150; tie binade z + 24, field z + 151.
        return uint32_t(__builtin_ctz(significand)) + binadeOf(bits) + 1;
    }

    uint32_t lengthBits;
    uint32_t tieBinade;
};
