// The ten factory programs: the values each sets, by parameter, and its name.
#pragma once

#include <cstdint>

#include "info/parameters.h"

constexpr int32_t kNumPrograms = 10;

struct FactoryProgram {
    const char* name;
    float tremoloDepth, tremoloSpeed, stereoPanner, pannerSpeed, mix;
    int32_t sampleRateMode;
};

extern const FactoryProgram kFactoryPrograms[kNumPrograms];

// A program's value of a parameter, the rate mode as its float; 0 for an
// index outside 0..5.
float programValue(const FactoryProgram& program, int32_t parameter);
