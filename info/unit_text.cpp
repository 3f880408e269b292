#include "info/unit_text.h"

#include <cctype>
#include <cmath>
#include <cstring>

#include "info/parameters.h"

namespace {

bool isSpeed(int32_t parameter) {
    return isParameter(parameter) && kParameterInfo[parameter].unit == Unit::hertz;
}

// The rate a speed of 1 gives: 10 table entries a frame at the lamp's
// factor, over the entries of one period.
double hertzPerSpeed(int32_t parameter, const RateSetting& setting) {
    double rate = setting.sampleRate;
    if (!(rate > 0.0) || !std::isfinite(rate)) {
        const RateMode* lamp = findRateMode(setting.rateMode);
        rate = (lamp ? lamp : kRateModes)->hostRate;
    }
    return 10.0 * double(rateFactor(setting.rateMode)) * rate / kParameterInfo[parameter].period;
}

// The number in a unit that a knob's value stands for, and back.
double inUnit(int32_t parameter, double value, const RateSetting& setting) {
    return isSpeed(parameter) ? value * hertzPerSpeed(parameter, setting) : value * 100.0;
}
double fromUnit(int32_t parameter, double number, const RateSetting& setting) {
    return isSpeed(parameter) ? number / hertzPerSpeed(parameter, setting) : number / 100.0;
}

// Three significant digits for a rate, at most four places; a tenth of a
// percent.
int32_t placesFor(int32_t parameter, double number) {
    if (!isSpeed(parameter)) return 1;
    if (!(number > 0.0)) return 0;
    const double places = 2.0 - std::floor(std::log10(number));
    return int32_t(std::fmin(std::fmax(places, 0.0), 4.0));
}

// Rounded to `places`, trailing zeros and a bare point left out, and written
// with integer formatting only, so no locale changes the point.
std::string decimalText(double number, int32_t places) {
    int64_t scale = 1;
    for (int32_t i = 0; i < places; ++i)
        scale *= 10;
    const long long scaled = std::llround(number * double(scale));
    if (scaled == 0) return "0";
    const unsigned long long magnitude = scaled < 0 ? 0ull - scaled : scaled;
    std::string text = (scaled < 0 ? "-" : "") + std::to_string(magnitude / scale);
    std::string fraction = std::to_string(magnitude % scale + scale).substr(1);
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    return fraction.empty() ? text : text + "." + fraction;
}

const char* unitSymbol(int32_t parameter) {
    return isSpeed(parameter) ? "Hz" : "%";
}

bool sameLetters(const char* text, const char* word, size_t length) {
    for (size_t i = 0; i < length; ++i) {
        const unsigned char a = text[i], b = word[i];
        if (a == '\0' || std::tolower(a) != std::tolower(b)) return false;
    }
    return true;
}

// Where the unit ends, or null where the text names none of the knob's.
const char* afterUnit(int32_t parameter, const char* text) {
    static const char* const kPercent[] = {"%", "percent"};
    static const char* const kHertz[] = {"Hz"};
    const bool speed = isSpeed(parameter);
    const char* const* words = speed ? kHertz : kPercent;
    const size_t count = speed ? 1 : 2;
    for (size_t i = 0; i < count; ++i) {
        const size_t length = std::strlen(words[i]);
        if (sameLetters(text, words[i], length)) return text + length;
    }
    return nullptr;
}

} // namespace

std::string unitText(int32_t parameter, double value, const RateSetting& setting) {
    if (!isParameter(parameter) || std::isnan(value)) return "";
    if (kParameterInfo[parameter].unit == Unit::lamp) {
        const RateMode* mode = findRateMode(rateModeFromFloat(float(value)));
        return mode ? mode->label : "";
    }
    const double number = inUnit(parameter, value, setting);
    if (!std::isfinite(number) || std::fabs(number) > 1e12) return "";
    return decimalText(number, placesFor(parameter, std::fabs(number))) + " " +
           unitSymbol(parameter);
}

const char* skipSpaces(const char* text) {
    while (*text == ' ' || *text == '\t')
        ++text;
    return text;
}

// Up to 18 digits, each division exact-rounded.
const char* readDecimal(const char* text, double& value) {
    const char* s = skipSpaces(text);
    const bool negative = *s == '-';
    if (*s == '-' || *s == '+') ++s;
    uint64_t digits = 0;
    int32_t count = 0, decimals = 0;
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
    for (int32_t i = 0; i < decimals; ++i)
        scale *= 10.0;
    value = double(digits) / scale;
    if (negative) value = -value;
    return s;
}

TextReading readUnitText(int32_t parameter, const char* text, const RateSetting& setting,
                         double& value) {
    if (!isParameter(parameter) || !text || kParameterInfo[parameter].unit == Unit::lamp)
        return TextReading::notANumber;
    const ParameterInfo& info = kParameterInfo[parameter];
    double number = 0.0;
    const char* rest = readDecimal(text, number);
    if (!rest) return TextReading::notANumber;
    rest = skipSpaces(rest);
    if (!*rest) { // a plain value
        if (number < info.minimum || number > info.maximum) return TextReading::outOfRange;
        value = number;
        return TextReading::value;
    }
    rest = afterUnit(parameter, rest);
    if (!rest || *skipSpaces(rest)) return TextReading::notANumber;
    // The texts we write round to their last place, so a number that rounds
    // to the text of either end is that end.
    const double half = 0.5 / std::pow(10.0, placesFor(parameter, std::fabs(number)));
    if (fromUnit(parameter, number + half, setting) < info.minimum ||
        fromUnit(parameter, number - half, setting) > info.maximum)
        return TextReading::outOfRange;
    const double plain = fromUnit(parameter, number, setting);
    value = std::fmin(std::fmax(plain, double(info.minimum)), double(info.maximum));
    return TextReading::value;
}
