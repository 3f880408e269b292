#include "clap/param_text.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "info/parameters.h"
#include "info/value_text.h"

namespace {

bool isRateMode(uint32_t parameter) {
    return kParameterInfo[parameter].choices != nullptr;
}

const char* skipSpaces(const char* s) {
    while (*s == ' ' || *s == '\t')
        ++s;
    return s;
}

// A decimal number, sign, digits and at most one point, with no exponent and
// whatever the locale: the texts are ours, and hosts may set a locale whose
// decimal point is a comma. Up to 18 digits, each division exact-rounded.
const char* readDecimal(const char* s, double& value) {
    const bool negative = *s == '-';
    if (*s == '-' || *s == '+') ++s;
    uint64_t digits = 0;
    int count = 0, decimals = 0;
    bool point = false;
    for (;; ++s) {
        if (*s == '.' && !point) {
            point = true;
        } else if (*s >= '0' && *s <= '9') {
            if (++count > 18) return nullptr;
            digits = digits * 10 + uint64_t(*s - '0');
            decimals += point;
        } else {
            break;
        }
    }
    if (count == 0) return nullptr;
    double scale = 1.0; // powers of ten up to 10^18 are exact doubles
    for (int i = 0; i < decimals; ++i)
        scale *= 10.0;
    value = double(digits) / scale;
    if (negative) value = -value;
    return s;
}

bool knobFromText(uint32_t parameter, const char* text, double& value) {
    const ParameterInfo& info = kParameterInfo[parameter];
    double number = 0.0;
    const char* rest = readDecimal(skipSpaces(text), number);
    if (!rest) return false;
    rest = skipSpaces(rest);
    const size_t label = std::strlen(info.label);
    if (std::strncmp(rest, info.label, label) == 0) rest = skipSpaces(rest + label);
    if (*rest || number < info.minimum || number > info.maximum) return false;
    value = number;
    return true;
}

bool rateModeFromText(uint32_t parameter, const char* text, double& value) {
    const ParameterInfo& info = kParameterInfo[parameter];
    const char* start = skipSpaces(text);
    for (int32_t i = 0; i < info.numChoices; ++i) {
        const size_t n = std::strlen(info.choices[i].label);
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
    if (parameter >= uint32_t(kNumParams) || std::isnan(value)) return false;
    const ParameterInfo& info = kParameterInfo[parameter];
    if (isRateMode(parameter)) value = std::trunc(value);
    plain = float(std::fmin(std::fmax(value, double(info.minimum)), double(info.maximum)));
    return true;
}

bool valueToText(uint32_t parameter, double value, char* text, uint32_t capacity) {
    if (!text || capacity == 0 || parameter >= uint32_t(kNumParams) || std::isnan(value))
        return false;
    int n = 0;
    if (isRateMode(parameter)) {
        const RateMode* mode = findRateMode(rateModeFromFloat(float(std::trunc(value))));
        if (!mode) return false;
        n = std::snprintf(text, capacity, "%s", mode->label);
    } else {
        char shown[kValueTextLength + 1];
        valueText(int32_t(parameter), float(value), shown); // as the VST module holds it
        n = std::snprintf(text, capacity, "%s %s", shown, kParameterInfo[parameter].label);
    }
    return n > 0 && uint32_t(n) < capacity;
}

bool textToValue(uint32_t parameter, const char* text, double& value) {
    if (parameter >= uint32_t(kNumParams) || !text) return false;
    return isRateMode(parameter) ? rateModeFromText(parameter, text, value)
                                 : knobFromText(parameter, text, value);
}
