#include "clap/state_record.h"

#include <cmath>
#include <cstring>

namespace {

void putWord(uint8_t* at, uint32_t word) {
    for (int i = 0; i < 4; ++i)
        at[i] = uint8_t(word >> (8 * i));
}

uint32_t wordAt(const uint8_t* at) {
    uint32_t word = 0;
    for (int i = 0; i < 4; ++i)
        word |= uint32_t(at[i]) << (8 * i);
    return word;
}

uint32_t bitsOf(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float floatOf(uint32_t bits) {
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

bool isRateModeParameter(int32_t index) {
    return kParameterInfo[index].choices != nullptr;
}

// Where a parameter's word stands, after the mark and the version.
constexpr uint32_t valueOffset(int32_t index) {
    return 8 + 4 * uint32_t(index);
}

} // namespace

uint32_t stateRecordSize(const uint8_t* header) {
    if (std::memcmp(header, kStateMark, sizeof kStateMark) != 0) return 0;
    return wordAt(header + 4) == kStateVersion ? kStateSize : 0;
}

void writeStateRecord(const ParameterValues& values, uint8_t* record) {
    std::memcpy(record, kStateMark, sizeof kStateMark);
    putWord(record + 4, kStateVersion);
    for (int32_t index = 0; index < kNumParams; ++index)
        putWord(record + valueOffset(index), isRateModeParameter(index)
                                                 ? uint32_t(values.sampleRateMode)
                                                 : bitsOf(valueOf(values, index)));
}

bool readStateRecord(const uint8_t* record, ParameterValues& values) {
    if (stateRecordSize(record) != kStateSize) return false;
    ParameterValues read;
    for (int32_t index = 0; index < kNumParams; ++index) {
        const uint32_t word = wordAt(record + valueOffset(index));
        const ParameterInfo& info = kParameterInfo[index];
        if (isRateModeParameter(index)) {
            if (!findRateMode(int32_t(word))) return false;
            read.sampleRateMode = int32_t(word);
        } else {
            const float value = floatOf(word);
            if (!(value >= info.minimum && value <= info.maximum)) return false; // NaN too
            setValue(read, index, value);
        }
    }
    values = read;
    return true;
}
