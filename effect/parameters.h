// The one table of parameters that the host texts and the editor read.
#pragma once

#include <cstdint>

enum ParameterIndex : int32_t {
    kTremoloDepth = 0,
    kTremoloSpeed = 1,
    kStereoPanner = 2,
    kPannerSpeed = 3,
    kMix = 4,
    kSampleRate = 5,
    kNumParams = 6,
};

enum class DisplayKind { floatText, intText };

struct ParameterInfo {
    const char* name;
    const char* label;
    DisplayKind display;
};

// Indexed by ParameterIndex.
extern const ParameterInfo kParameterInfo[kNumParams];

// The rate mode a float selects: truncation towards zero. NaN gives 0 and
// values beyond the 32-bit range saturate, so no value is undefined.
int32_t rateModeFromFloat(float value);
