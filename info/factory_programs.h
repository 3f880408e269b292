// The ten factory programs: the values each sets, by parameter, and its name.
#pragma once

#include <cstdint>

constexpr int32_t kNumPrograms = 10;

struct FactoryProgram {
    const char* name;
    float tremoloDepth, tremoloSpeed, stereoPanner, pannerSpeed, mix;
    int32_t sampleRateMode;
};

extern const FactoryProgram kFactoryPrograms[kNumPrograms];
