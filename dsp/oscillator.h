// One modulator: a position in its sine table that moves a fixed number of
// entries each frame and wraps at the table's end.
#pragma once

#include <cmath>
#include <cstdint>

// Phase in table entries, 0 <= phase < length. One single-precision add and at
// most one subtraction of the length, in this order, for every frame.
// Stays in range while 0 <= increment < length (see wrapIncrement).
// The wrap is a branch, taken once a period: predicted, it keeps the compare
// off the chain of additions.
inline float advancePhase(float phase, float increment, float length) {
    float next = phase + increment;
    if (__builtin_expect(next >= length, 0)) next = next - length;
    return next;
}

// The table entry a phase selects: its integer part.
inline uint32_t phaseIndex(float phase) {
    return uint32_t(int32_t(phase));
}

// Speeds far beyond the knob's range would step past the whole table in one
// frame. Such an increment is wrapped once per block to what it is modulo the
// table, so the phase lands where it would had it been wrapped however far it
// went; an infinite one has no position, and the oscillator holds. Increments
// below the length, which every speed from 0 to 1 gives, are left exact.
inline float wrapIncrement(float increment, float length) {
    if (increment >= 0.0f && increment < length) return increment;
    if (!std::isfinite(increment)) return 0.0f;
    float wrapped = std::fmod(increment, length); // exact
    if (wrapped < 0.0f) wrapped += length;
    return wrapped < length ? wrapped : 0.0f;
}

struct Oscillator {
    // An increment beyond the table is wrapped once, for the block.
    Oscillator(const float* table, int32_t length, float increment, float phase, uint32_t index)
        : table(table), length(float(length)), increment(wrapIncrement(increment, float(length))),
          phase(phase), index(index) {}

    // The entry for this frame, chosen after the previous one; then one step on.
    float next() {
        const float value = table[index];
        phase = advancePhase(phase, increment, length);
        index = phaseIndex(phase);
        return value;
    }

    const float* table;
    float length;
    float increment;
    float phase;
    uint32_t index;
};
