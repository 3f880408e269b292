// The saved state of an instance: a small record of the six values, the same
// bytes on every system. A mark and a version number first, then the values
// in parameter order, each a little-endian 32-bit word (the five knobs as
// float bits, the rate mode as an integer).
#pragma once

#include <cstdint>

#include "info/parameter_values.h"

inline constexpr uint8_t kStateMark[4] = {'D', 'R', 'V', 'S'};
inline constexpr uint32_t kStateVersion = 1;
inline constexpr uint32_t kStateHeaderSize = 4 + 4;
inline constexpr uint32_t kStateSize = kStateHeaderSize + 4 * kNumParams;

// The whole record's length by its header (kStateHeaderSize bytes); 0 for a
// header of another mark or an unknown version.
uint32_t stateRecordSize(const uint8_t* header);

// `record` holds kStateSize bytes.
void writeStateRecord(const ParameterValues& values, uint8_t* record);

// False, with `values` untouched, for a record of another mark or version or
// with a value outside its parameter's range (or not a number).
bool readStateRecord(const uint8_t* record, ParameterValues& values);
