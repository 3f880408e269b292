// The effect's values in one shape, held by parameter index wherever they
// are held: the audio core and the program records as relaxed atomics (each
// value a single 32-bit word that any thread may write whole), everything
// else as plain numbers. A value is read and written by index through
// valueOf and setValue; the table says which parameters keep only the
// integer part of what is set (the rate mode, held as that whole number).
#pragma once

#include <atomic>
#include <cstdint>

#include "info/parameters.h"

template <class Word> struct ParameterSet {
    Word words[kNumParams]{};

    // By name, for the audio path's reading.
    constexpr const Word& tremoloDepth() const { return words[kTremoloDepth]; }
    constexpr const Word& tremoloSpeed() const { return words[kTremoloSpeed]; }
    constexpr const Word& stereoPanner() const { return words[kStereoPanner]; }
    constexpr const Word& pannerSpeed() const { return words[kPannerSpeed]; }
    constexpr const Word& mix() const { return words[kMix]; }
};

using ParameterValues = ParameterSet<float>;
using SharedValues = ParameterSet<std::atomic<float>>;

static_assert(std::atomic<float>::is_always_lock_free && sizeof(std::atomic<float>) == 4,
              "shared values are single 32-bit words");

// Where a parameter's word lies in a set: what the fast kernels address.
constexpr size_t byteOffsetOf(int32_t index) {
    return sizeof(float) * size_t(index);
}
static_assert(sizeof(SharedValues) == byteOffsetOf(kNumParams), "the words and nothing else");

namespace parameter_detail {
constexpr float load(float v) {
    return v;
}
inline float load(const std::atomic<float>& v) {
    return v.load(std::memory_order_relaxed);
}
constexpr void store(float& to, float v) {
    to = v;
}
inline void store(std::atomic<float>& to, float v) {
    to.store(v, std::memory_order_relaxed);
}
} // namespace parameter_detail

// The value of a parameter; 0 for an index that is none.
template <class Word> constexpr float valueOf(const ParameterSet<Word>& values, int32_t index) {
    return isParameter(index) ? parameter_detail::load(values.words[index]) : 0.0f;
}

// Stores a parameter as it comes, or as its integer part where the table
// says so; an index that is none stores nothing.
template <class Word>
constexpr void setValue(ParameterSet<Word>& values, int32_t index, float value) {
    if (!isParameter(index)) return;
    parameter_detail::store(values.words[index],
                            keepsWholeNumbers(index) ? float(rateModeFromFloat(value)) : value);
}

// The rate mode as the integer it is held as.
template <class Word> constexpr int32_t rateModeOf(const ParameterSet<Word>& values) {
    return rateModeFromFloat(valueOf(values, kSampleRate));
}

// Every value of one holder into another.
template <class To, class From> constexpr void copyValues(To& to, const From& from) {
    for (int32_t index = 0; index < kNumParams; ++index)
        setValue(to, index, valueOf(from, index));
}

// Every parameter at its default.
constexpr ParameterValues defaultValues() {
    ParameterValues values;
    for (int32_t index = 0; index < kNumParams; ++index)
        setValue(values, index, kParameterInfo[index].defaultValue);
    return values;
}
