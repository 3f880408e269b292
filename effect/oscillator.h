// The step that carries a modulation phase from one frame to the next.
#pragma once

#include <cstdint>

// Phase in table entries, 0 <= phase < length. One single-precision add and at
// most one subtraction of the length: the exact order of the reference sound.
// Stays in range while 0 <= increment < length (see wrapIncrement).
// The wrap is a branch, taken once a period: predicted, it keeps the compare
// off the chain of additions, which is all that bounds the loop.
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
float wrapIncrement(float increment, float length);
