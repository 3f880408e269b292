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

// One of the four speed compensations: the host sample rate it is made for,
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

struct ParameterInfo {
    const char* name;   // as hosts list it
    const char* label;  // the unit after the value text
    const char* symbol; // hosts and sessions automate by it: never rename
    DisplayKind display;
    float minimum, maximum;
    // A stepped parameter takes only these values (null for a knob).
    const RateMode* choices;
    int32_t numChoices;
    Unit unit;
    int32_t period; // a speed's period in table entries, 0 for the others
};

// Indexed by ParameterIndex.
extern const ParameterInfo kParameterInfo[kNumParams];

// Where a new instance starts: the values of factory program 0.
float defaultValue(int32_t parameter);

inline bool isParameter(int32_t index) {
    return index >= 0 && index < kNumParams;
}

// The rate mode a float selects: truncation towards zero. NaN gives 0 and
// values beyond the 32-bit range saturate, so no value is undefined.
int32_t rateModeFromFloat(float value);

// The entry of a mode, or null for a mode that stands for no host rate.
const RateMode* findRateMode(int32_t mode);
// The mode made for a host sample rate, or null where none is.
const RateMode* rateModeForHostRate(double hostRate);
// How much a mode slows both speeds: 44.1 kHz over the mode's host rate, as a
// float (1, 0.91875, 0.5, 0.459375); 1 for a mode of no host rate.
float rateFactor(int32_t mode);
