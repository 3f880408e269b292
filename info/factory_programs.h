// The factory programs, and the order in which a program change sets their
// values. Each program is written by parameter; one that leaves out a value,
// or sets one twice, does not build.
#pragma once

#include <array>
#include <cstdint>

#include "info/parameter_values.h"

// A program change sets these, in this order: every knob's parameter; the
// rate mode stays as it is.
constexpr int32_t kNumProgramValues = kNumKnobParameters;
inline constexpr int32_t kProgramChangeOrder[kNumProgramValues] = {
    kStereoPanner, kPannerSpeed, kTremoloSpeed, kTremoloDepth, kMix};

constexpr bool setByProgram(int32_t parameter) {
    for (int32_t p : kProgramChangeOrder)
        if (p == parameter) return true;
    return false;
}

namespace program_detail {
constexpr bool orderHoldsEachKnobOnce() {
    for (const ParameterInfo& p : kParameterInfo) {
        int32_t found = 0;
        for (int32_t q : kProgramChangeOrder)
            found += q == p.index;
        if (found != (isStepped(p) ? 0 : 1)) return false;
    }
    return true;
}
} // namespace program_detail
static_assert(program_detail::orderHoldsEachKnobOnce(), "a program change sets each knob once");

struct ProgramSetting {
    ParameterIndex parameter;
    float value;
};

// A program as it is written: a name and a value for each parameter that a
// program sets.
struct ProgramSheet {
    const char* name;
    ProgramSetting settings[kNumProgramValues];
};

constexpr int32_t kNumPrograms = 10;
inline constexpr ProgramSheet kProgramSheets[kNumPrograms] = {
    {"Wurli Classic",
     {{kTremoloDepth, 0.634999f},
      {kTremoloSpeed, 0.174999f},
      {kStereoPanner, 0.0f},
      {kPannerSpeed, 0.0f},
      {kMix, 1.0f}}},
    {"Waves",
     {{kTremoloDepth, 1.0f},
      {kTremoloSpeed, 0.174999f},
      {kStereoPanner, 0.479999f},
      {kPannerSpeed, 0.275f},
      {kMix, 1.0f}}},
    {"Warble",
     {{kTremoloDepth, 0.77999f},
      {kTremoloSpeed, 0.5f},
      {kStereoPanner, 1.0f},
      {kPannerSpeed, 0.495f},
      {kMix, 0.545f}}},
    {"SlowHand",
     {{kTremoloDepth, 1.0f},
      {kTremoloSpeed, 0.14f},
      {kStereoPanner, 0.0f},
      {kPannerSpeed, 0.0f},
      {kMix, 1.0f}}},
    {"Undulate",
     {{kTremoloDepth, 1.0f},
      {kTremoloSpeed, 0.054999f},
      {kStereoPanner, 1.0f},
      {kPannerSpeed, 0.75f},
      {kMix, 0.68f}}},
    {"The Gentleman",
     {{kTremoloDepth, 1.0f},
      {kTremoloSpeed, 0.189999f},
      {kStereoPanner, 0.455f},
      {kPannerSpeed, 0.475999f},
      {kMix, 0.62999f}}},
    {"Ghosts",
     {{kTremoloDepth, 1.0f},
      {kTremoloSpeed, 0.189999f},
      {kStereoPanner, 1.0f},
      {kPannerSpeed, 0.474999f},
      {kMix, 0.62999f}}},
    {"New Morning",
     {{kTremoloDepth, 0.69499f},
      {kTremoloSpeed, 0.135f},
      {kStereoPanner, 0.20999f},
      {kPannerSpeed, 0.474999f},
      {kMix, 1.0f}}},
    {"Mystery Spot",
     {{kTremoloDepth, 0.54f},
      {kTremoloSpeed, 0.15999f},
      {kStereoPanner, 1.0f},
      {kPannerSpeed, 0.35499f},
      {kMix, 0.535f}}},
    {"Rotary",
     {{kTremoloDepth, 0.834999f},
      {kTremoloSpeed, 0.63499f},
      {kStereoPanner, 1.0f},
      {kPannerSpeed, 0.63999f},
      {kMix, 0.5f}}},
};

// A bank record as it is made, before the factory programs fill it.
inline constexpr ProgramSheet kNewRecordSheet = {"Init",
                                                 {{kStereoPanner, 0.0f},
                                                  {kTremoloSpeed, 0.2f},
                                                  {kTremoloDepth, 0.75f},
                                                  {kPannerSpeed, 1.0f},
                                                  {kMix, 1.0f}}};

namespace program_detail {
// Each value a program sets, once, and within its parameter's range.
constexpr bool isWhole(const ProgramSheet& sheet) {
    if (sheet.name[0] == '\0') return false;
    for (int32_t parameter : kProgramChangeOrder) {
        int32_t found = 0;
        for (const ProgramSetting& s : sheet.settings)
            if (s.parameter == parameter) {
                ++found;
                const ParameterInfo& info = kParameterInfo[parameter];
                if (!(s.value >= info.minimum && s.value <= info.maximum)) return false;
            }
        if (found != 1) return false;
    }
    return true;
}
constexpr bool everySheetIsWhole() {
    for (const ProgramSheet& sheet : kProgramSheets)
        if (!isWhole(sheet)) return false;
    return isWhole(kNewRecordSheet);
}
} // namespace program_detail
static_assert(program_detail::everySheetIsWhole(),
              "a program leaves out a value or sets one twice");

// A program's values: what it sets, the rest at their defaults.
constexpr ParameterValues valuesOf(const ProgramSheet& sheet) {
    ParameterValues values = defaultValues();
    for (const ProgramSetting& s : sheet.settings)
        setValue(values, s.parameter, s.value);
    return values;
}

struct FactoryProgram {
    const char* name;
    ParameterValues values;
};

namespace program_detail {
constexpr std::array<FactoryProgram, kNumPrograms> programsFromSheets() {
    std::array<FactoryProgram, kNumPrograms> programs{};
    for (int32_t p = 0; p < kNumPrograms; ++p)
        programs[size_t(p)] = {kProgramSheets[p].name, valuesOf(kProgramSheets[p])};
    return programs;
}
} // namespace program_detail
inline constexpr std::array<FactoryProgram, kNumPrograms> kFactoryPrograms =
    program_detail::programsFromSheets();

// A new instance starts at program 0: the defaults are its values.
namespace program_detail {
constexpr bool defaultsAreProgramZero() {
    for (int32_t index = 0; index < kNumParams; ++index)
        if (valueOf(kFactoryPrograms[0].values, index) != defaultValue(index)) return false;
    return true;
}
} // namespace program_detail
static_assert(program_detail::defaultsAreProgramZero(), "the defaults are program 0's values");
