// One stored program and the factory bank.
#pragma once

#include <cstdint>

#include "vst/aeffect.h"

constexpr int32_t kNumPrograms = 10;

struct TremoloProgram {
    float stereoPanner = 0.0f;
    float tremoloSpeed = 0.2f;
    float tremoloDepth = 0.75f;
    float pannerSpeed = 1.0f;
    float mix = 1.0f;
    int32_t sampleRateMode = 0;
    char name[kVstMaxProgNameLen] = "Init";
};

struct FactoryProgram {
    const char* name;
    float tremoloDepth, tremoloSpeed, stereoPanner, pannerSpeed, mix;
    int32_t sampleRateMode;
};

extern const FactoryProgram kFactoryPrograms[kNumPrograms];
