#include "clap/state_record.h"

#include <cstring>

namespace {

void putWord(uint8_t* at, uint32_t word) {
    // Shifts instead of a memory copy fix the byte order: 0x01020304 is stored as 04 03 02 01 on
    // any machine.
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
    // Copies the bits as they are; a cast would convert the number.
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

uint32_t wordOf(const ParameterValues& values, int32_t index) {
    const float value = valueOf(values, index);
    return isRateModeParameter(index) ? uint32_t(rateModeFromFloat(value)) : bitsOf(value);
}

// A word as its parameter's value; false for one outside the range.
bool valueOfWord(int32_t index, uint32_t word, float& value) {
    if (isRateModeParameter(index)) {
        if (!findRateMode(int32_t(word))) return false;
        value = float(int32_t(word));
        return true;
    }
    const ParameterInfo& info = kParameterInfo[index];
    value = floatOf(word);
    return value >= info.minimum && value <= info.maximum; // NaN too
}

// The first `count` parameters' words in index order; the rest keep what
// `values` holds.
bool readInIndexOrder(const uint8_t* words, int32_t count, ParameterValues& values) {
    for (int32_t index = 0; index < count; ++index) {
        float value = 0.0f;
        if (!valueOfWord(index, wordAt(words + 4 * index), value)) return false;
        setValue(values, index, value);
    }
    return true;
}

struct StateVersion {
    uint32_t version;
    int32_t valueCount; // the first parameters, in index order
    // The values after the header into `values`; false for one out of range.
    bool (*read)(const uint8_t* words, int32_t count, ParameterValues& values);
};

// Every version ever written, oldest first; the last is the one written.
// A new parameter needs a new version here, and its record.
constexpr StateVersion kStateVersions[] = {
    {1, 6, readInIndexOrder}, // the first release
};
constexpr int32_t kNumStateVersions = int32_t(sizeof kStateVersions / sizeof kStateVersions[0]);
static_assert(kStateVersions[kNumStateVersions - 1].valueCount == kNumParams,
              "the newest version holds every parameter");

constexpr bool eachVersionFits() {
    for (const StateVersion& v : kStateVersions)
        if (v.valueCount < 1 || v.valueCount > kNumParams) return false;
    return true;
}
static_assert(eachVersionFits(), "no version holds more parameters than there are");

const StateVersion* versionOf(const uint8_t* header) {
    if (std::memcmp(header, kStateMark, sizeof kStateMark) != 0) return nullptr;
    const uint32_t version = wordAt(header + 4);
    for (int32_t i = 0; i < kNumStateVersions; ++i)
        if (kStateVersions[i].version == version) return &kStateVersions[i];
    return nullptr;
}

} // namespace

uint32_t stateRecordSize(const uint8_t* header) {
    const StateVersion* version = versionOf(header);
    return version ? stateSizeOf(version->valueCount) : 0;
}

uint32_t writeStateRecord(const ParameterValues& values, uint8_t* record) {
    const StateVersion& newest = kStateVersions[kNumStateVersions - 1];
    std::memcpy(record, kStateMark, sizeof kStateMark);
    putWord(record + 4, newest.version);
    for (int32_t index = 0; index < newest.valueCount; ++index)
        putWord(record + kStateHeaderSize + 4 * index, wordOf(values, index));
    return stateSizeOf(newest.valueCount);
}

bool readStateRecord(const uint8_t* record, ParameterValues& values) {
    const StateVersion* version = versionOf(record);
    if (!version) return false;
    ParameterValues read;
    for (int32_t index = 0; index < kNumParams; ++index)
        setValue(read, index, defaultValue(index));
    if (!version->read(record + kStateHeaderSize, version->valueCount, read)) return false;
    values = read;
    return true;
}
