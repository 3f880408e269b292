/*
 * Turns the doubles and texts a host passes into values the instance can hold, and back into text.
 * Every public function checks the parameter index before the tables are read, then treats the
 * rate mode apart from the knobs: its values are modes from a list, while a knob's text goes
 * through unitText and readUnitText. The code keeps no state; the rate setting comes in with each
 * call.
 */
#include "clap/param_text.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "info/parameters.h"
#include "info/unit_text.h"

namespace {

// The index must already be in range; callers check it first.
bool isRateMode(uint32_t parameter) {
    return kParameterInfo[parameter].choices != nullptr;
}

bool rateModeFromText(uint32_t parameter, const char* text, double& value) {
    const ParameterInfo& info = kParameterInfo[parameter];
    const char* start = skipSpaces(text);
    for (int32_t i = 0; i < info.numChoices; ++i) {
        const size_t n = std::strlen(info.choices[i].label);
        // The label must match in full, case included, with only spaces after it: "48 kHz " is
        // taken, "48 kHz x" is not.
        if (std::strncmp(start, info.choices[i].label, n) == 0 && !*skipSpaces(start + n)) {
            value = info.choices[i].mode;
            return true;
        }
    }
    double number = 0.0;
    const char* rest = readDecimal(start, number);
    // Held to 32 bits before the conversion, which is undefined beyond them.
    if (!rest || *skipSpaces(rest) || number != std::trunc(number) || number < INT32_MIN ||
        number > INT32_MAX || !findRateMode(int32_t(number)))
        return false;
    value = number;
    return true;
}

} // namespace

bool plainValue(uint32_t parameter, double value, float& plain) {
    // Tested before the clamp, since fmax would quietly turn a NaN into the minimum.
    if (parameter >= uint32_t(kNumParams) || std::isnan(value)) return false;
    const ParameterInfo& info = kParameterInfo[parameter];
    if (isRateMode(parameter)) value = std::trunc(value);
    plain = float(std::fmin(std::fmax(value, double(info.minimum)), double(info.maximum)));
    return true;
}

bool valueToText(uint32_t parameter, double value, const RateSetting& setting, char* text,
                 uint32_t capacity) {
    float plain = 0.0f;
    if (!text || capacity == 0 || !plainValue(parameter, value, plain)) return false;
    if (isRateMode(parameter) && !findRateMode(rateModeFromFloat(float(std::trunc(value)))))
        return false; // not held in range: a mode of no lamp has no text
    const std::string shown = unitText(int32_t(parameter), plain, setting);
    // size() leaves out the terminator: "4.29 Hz" has 7 characters and needs a capacity of 8. A
    // text that does not fit is refused, not cut.
    if (shown.empty() || shown.size() >= capacity) return false;
    std::memcpy(text, shown.c_str(), shown.size() + 1);
    return true;
}

bool textToValue(uint32_t parameter, const char* text, const RateSetting& setting, double& value) {
    if (parameter >= uint32_t(kNumParams) || !text) return false;
    if (isRateMode(parameter)) return rateModeFromText(parameter, text, value);
    return readUnitText(int32_t(parameter), text, setting, value) == TextReading::value;
}
