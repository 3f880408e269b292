// The effect's parameters, in no plug-in format: what each is called, what it
// takes and where it starts. Every format, the panel and the tools read this
// table; none keeps a list of its own.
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

// How a value is written for the host: the stored float, or the integer the
// parameter keeps of it.
enum class DisplayKind { floatText, intText };

// What a musician reads a value in: a knob's 0..1 as a percentage, a speed as
// the rate of its modulation, the rate mode by its lamp.
enum class Unit { percent, hertz, lamp };

// One period of each modulation in sine-table entries: a speed of 1 moves
// 10 entries a frame at the rate factor 1.
constexpr int32_t kTremoloPeriod = 18002;
constexpr int32_t kPannerPeriod = 36004;

// One of the speed compensations: the host sample rate it is made for,
// and the name a host shows for it. The mode is the value of kSampleRate
// itself, not scaled to 0..1.
struct RateMode {
    int32_t mode;
    double hostRate;
    const char* label;
};

constexpr int32_t kNumRateModes = 4;
inline constexpr RateMode kRateModes[kNumRateModes] = {
    {7, 44100.0, "44.1 kHz"},
    {8, 48000.0, "48 kHz"},
    {9, 88200.0, "88.2 kHz"},
    {10, 96000.0, "96 kHz"},
};

// One parameter, in one row: a row left half-written does not build.
struct ParameterInfo {
    ParameterIndex index; // its place in the table, and hosts' id for it
    const char* name;     // as hosts list it
    const char* label;    // the unit after the value text
    const char* symbol;   // hosts and sessions automate by it: never rename
    DisplayKind display;
    Unit unit;
    float minimum, maximum;
    float defaultValue; // where a new instance starts
    int32_t period = 0; // a speed's period in table entries, 0 for the others
    // A stepped parameter takes only these values (null for a knob).
    const RateMode* choices = nullptr;
    int32_t numChoices = 0;
};

inline constexpr ParameterInfo kParameterInfo[kNumParams] = {
    {.index = kTremoloDepth,
     .name = "Tremolo Depth",
     .label = "amount",
     .symbol = "tremolo_depth",
     .display = DisplayKind::floatText,
     .unit = Unit::percent,
     .minimum = 0.0f,
     .maximum = 1.0f,
     .defaultValue = 0.634999f},
    {.index = kTremoloSpeed,
     .name = "Tremolo Speed",
     .label = "amount",
     .symbol = "tremolo_speed",
     .display = DisplayKind::floatText,
     .unit = Unit::hertz,
     .minimum = 0.0f,
     .maximum = 1.0f,
     .defaultValue = 0.174999f,
     .period = kTremoloPeriod},
    {.index = kStereoPanner,
     .name = "Stereo Panner",
     .label = "amount",
     .symbol = "stereo_panner",
     .display = DisplayKind::floatText,
     .unit = Unit::percent,
     .minimum = 0.0f,
     .maximum = 1.0f,
     .defaultValue = 0.0f},
    {.index = kPannerSpeed,
     .name = "Panner Speed",
     .label = "amount",
     .symbol = "panner_speed",
     .display = DisplayKind::floatText,
     .unit = Unit::hertz,
     .minimum = 0.0f,
     .maximum = 1.0f,
     .defaultValue = 0.0f,
     .period = kPannerPeriod},
    {.index = kMix,
     .name = "Mix",
     .label = "percent",
     .symbol = "mix",
     .display = DisplayKind::floatText,
     .unit = Unit::percent,
     .minimum = 0.0f,
     .maximum = 1.0f,
     .defaultValue = 1.0f},
    {.index = kSampleRate,
     .name = "Sample Rate",
     .label = "Hz",
     .symbol = "rate_mode",
     .display = DisplayKind::intText,
     .unit = Unit::lamp,
     .minimum = float(kRateModes[0].mode),
     .maximum = float(kRateModes[kNumRateModes - 1].mode),
     .defaultValue = float(kRateModes[0].mode),
     .choices = kRateModes,
     .numChoices = kNumRateModes},
};

// A stepped parameter takes only its choices. (Their count, not the pointer,
// is what a constant expression may test: a sanitizer's build takes a
// global's address for no constant.)
constexpr bool isStepped(const ParameterInfo& p) {
    return p.numChoices > 0;
}

namespace parameter_detail {
constexpr bool hasText(const char* text) {
    return text[0] != '\0';
}
// Every row in its place and whole: a name, a symbol, a range holding the
// default, a period for a speed and choices for the lamp.
constexpr bool rowIsWhole(const ParameterInfo& p, int32_t index) {
    return p.index == index && hasText(p.name) && hasText(p.label) && hasText(p.symbol) &&
           p.minimum < p.maximum && p.defaultValue >= p.minimum && p.defaultValue <= p.maximum &&
           (p.unit == Unit::hertz) == (p.period > 0) && (p.unit == Unit::lamp) == isStepped(p);
}
constexpr bool everyRowIsWhole() {
    for (int32_t index = 0; index < kNumParams; ++index)
        if (!rowIsWhole(kParameterInfo[index], index)) return false;
    return true;
}
} // namespace parameter_detail
static_assert(parameter_detail::everyRowIsWhole(), "a parameter's row is missing or half-written");

// The parameters with a knob: all but the stepped one, which has its lamps.
constexpr int32_t countKnobParameters() {
    int32_t n = 0;
    for (const ParameterInfo& p : kParameterInfo)
        n += !isStepped(p);
    return n;
}
constexpr int32_t kNumKnobParameters = countKnobParameters();

constexpr bool isParameter(int32_t index) {
    return index >= 0 && index < kNumParams;
}

// Where a new instance starts; 0 for an index that is none.
constexpr float defaultValue(int32_t parameter) {
    return isParameter(parameter) ? kParameterInfo[parameter].defaultValue : 0.0f;
}

// A stepped parameter keeps the whole number of what is set.
constexpr bool keepsWholeNumbers(int32_t parameter) {
    return isParameter(parameter) && isStepped(kParameterInfo[parameter]);
}

// The rate mode a float selects: truncation towards zero. NaN gives 0 and
// values beyond the 32-bit range saturate, so no value is undefined.
constexpr int32_t rateModeFromFloat(float value) {
    if (value != value) return 0;
    if (value >= 2147483648.0f) return INT32_MAX;
    if (value <= -2147483648.0f) return INT32_MIN;
    return int32_t(value);
}

// The entry of a mode, or null for a mode that stands for no host rate.
const RateMode* findRateMode(int32_t mode);
// The mode made for a host sample rate, or null where none is.
const RateMode* rateModeForHostRate(double hostRate);
// How much a mode slows both speeds: 44.1 kHz over the mode's host rate, as a
// float (1, 0.91875, 0.5, 0.459375); 1 for a mode of no host rate.
float rateFactor(int32_t mode);
