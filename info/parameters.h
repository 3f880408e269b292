// The one table of parameters that the host texts, the editor and the LV2
// description read.
#pragma once

#include <atomic>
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

// A parameter's value in a set of the six values, such as a program record
// or the audio core, each of which has one atomic field of each parameter's
// name. Used relaxed: each value stands alone. The rate mode is stored as
// its integer part; an index outside 0..5 stores nothing and reads 0.
template <class Values>
inline constexpr std::atomic<float> Values::*kFloatField[kSampleRate] = {
    &Values::tremoloDepth, &Values::tremoloSpeed, &Values::stereoPanner, &Values::pannerSpeed,
    &Values::mix};

template <class Values> void storeParameter(Values& values, int32_t index, float value) {
    if (index >= 0 && index < kSampleRate)
        (values.*kFloatField<Values>[index]).store(value, std::memory_order_relaxed);
    else if (index == kSampleRate)
        values.sampleRateMode.store(rateModeFromFloat(value), std::memory_order_relaxed);
}

template <class Values> float loadParameter(const Values& values, int32_t index) {
    if (index >= 0 && index < kSampleRate)
        return (values.*kFloatField<Values>[index]).load(std::memory_order_relaxed);
    if (index == kSampleRate) return float(values.sampleRateMode.load(std::memory_order_relaxed));
    return 0.0f;
}
