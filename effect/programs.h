// One stored program of the bank.
#pragma once

#include <atomic>
#include <cstdint>

#include "info/factory_programs.h"
#include "vst/aeffect.h"

// Automation writes the values of the current record while the host's window
// thread may select a program and read its record: each value is a single
// 32-bit atomic, used relaxed.
struct TremoloProgram {
    std::atomic<float> stereoPanner{0.0f};
    std::atomic<float> tremoloSpeed{0.2f};
    std::atomic<float> tremoloDepth{0.75f};
    std::atomic<float> pannerSpeed{1.0f};
    std::atomic<float> mix{1.0f};
    std::atomic<int32_t> sampleRateMode{0};
    char name[kVstMaxProgNameLen] = "Init";
};
