// The saved state of an instance: a small record of the values, the same
// bytes on every system. A mark and a version number first, then the values
// in parameter order, each a little-endian 32-bit word (the knobs as float
// bits, the rate mode as an integer).
//
// Every version ever written stays readable: a session saved by an older
// build loads in every later one. A version names how many values follow;
// the parameters it did not know yet take their defaults.
#pragma once

#include <cstdint>

#include "info/parameter_values.h"

inline constexpr uint8_t kStateMark[4] = {'D', 'R', 'V', 'S'};
inline constexpr uint32_t kStateHeaderSize = 4 + 4;

constexpr uint32_t stateSizeOf(int32_t valueCount) {
    return kStateHeaderSize + 4 * uint32_t(valueCount);
}
// Room enough for a record of any version: the newest holds every parameter.
inline constexpr uint32_t kLongestState = stateSizeOf(kNumParams);

// The whole record's length by its header (kStateHeaderSize bytes); 0 for a
// header of another mark or an unknown version.
uint32_t stateRecordSize(const uint8_t* header);

// Writes the newest version; `record` holds stateSizeOf(kNumParams) bytes.
// Answers the record's length.
uint32_t writeStateRecord(const ParameterValues& values, uint8_t* record);

// False, with `values` untouched, for a record of another mark or an unknown
// version, or with a value outside its parameter's range (or not a number).
bool readStateRecord(const uint8_t* record, ParameterValues& values);
