// The six values of the effect in one shape, the fields in the order the
// effect declares them, wherever they are held: the audio core and the
// program records as relaxed atomics (each value a single 32-bit word that
// any thread may write whole), everything else as plain numbers. A value is
// read and written by parameter index through valueOf and setValue only.
#pragma once

#include <atomic>
#include <cstdint>

#include "info/parameters.h"

template <class Float, class Mode> struct ParameterFields {
    Float stereoPanner{};
    Float tremoloSpeed{};
    Float pannerSpeed{};
    Float tremoloDepth{};
    Mode sampleRateMode{}; // the integer part of the value set
    Float mix{};

    // The float fields by parameter index, kTremoloDepth to kMix.
    static constexpr Float ParameterFields::*kFloatFields[kSampleRate] = {
        &ParameterFields::tremoloDepth, &ParameterFields::tremoloSpeed,
        &ParameterFields::stereoPanner, &ParameterFields::pannerSpeed, &ParameterFields::mix};
};

using ParameterValues = ParameterFields<float, int32_t>;
using SharedValues = ParameterFields<std::atomic<float>, std::atomic<int32_t>>;

static_assert(std::atomic<float>::is_always_lock_free && sizeof(std::atomic<float>) == 4,
              "shared values are single 32-bit words");

namespace parameter_detail {
inline float load(float v) {
    return v;
}
inline int32_t load(int32_t v) {
    return v;
}
template <class T> T load(const std::atomic<T>& v) {
    return v.load(std::memory_order_relaxed);
}
inline void store(float& to, float v) {
    to = v;
}
inline void store(int32_t& to, int32_t v) {
    to = v;
}
template <class T> void store(std::atomic<T>& to, T v) {
    to.store(v, std::memory_order_relaxed);
}
} // namespace parameter_detail

// The value of a parameter, the rate mode as its float; 0 for an index
// outside 0..5.
template <class Float, class Mode>
float valueOf(const ParameterFields<Float, Mode>& values, int32_t index) {
    using Fields = ParameterFields<Float, Mode>;
    if (index >= 0 && index < kSampleRate)
        return parameter_detail::load(values.*Fields::kFloatFields[index]);
    if (index == kSampleRate) return float(parameter_detail::load(values.sampleRateMode));
    return 0.0f;
}

// Stores a parameter as it comes, the rate mode as its integer part; an
// index outside 0..5 stores nothing.
template <class Float, class Mode>
void setValue(ParameterFields<Float, Mode>& values, int32_t index, float value) {
    using Fields = ParameterFields<Float, Mode>;
    if (index >= 0 && index < kSampleRate)
        parameter_detail::store(values.*Fields::kFloatFields[index], value);
    else if (index == kSampleRate)
        parameter_detail::store(values.sampleRateMode, rateModeFromFloat(value));
}

// The rate mode as the integer it is held as.
template <class Float, class Mode> int32_t rateModeOf(const ParameterFields<Float, Mode>& values) {
    return parameter_detail::load(values.sampleRateMode);
}

// Every value of one holder into another.
template <class To, class From> void copyValues(To& to, const From& from) {
    for (int32_t index = 0; index < kNumParams; ++index)
        setValue(to, index, valueOf(from, index));
}
