// The ten factory programs, and the order in which a program change sets
// their values.
#pragma once

#include <cstdint>

#include "info/parameter_values.h"

constexpr int32_t kNumPrograms = 10;

struct FactoryProgram {
    const char* name;
    ParameterValues values;
};

extern const FactoryProgram kFactoryPrograms[kNumPrograms];

// A program change sets these, in this order; the rate mode stays as it is.
constexpr int32_t kNumProgramValues = 5;
inline constexpr int32_t kProgramChangeOrder[kNumProgramValues] = {
    kStereoPanner, kPannerSpeed, kTremoloSpeed, kTremoloDepth, kMix};

inline bool setByProgram(int32_t parameter) {
    for (int32_t p : kProgramChangeOrder)
        if (p == parameter) return true;
    return false;
}
