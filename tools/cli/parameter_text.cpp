/*
 * Turns the text a user types for parameters, rate modes and settings into checked values, and
 * turns values and ranges back into text for messages and help. A setting is first cut at its '='
 * by splitSetting; resolveSettings then finds the parameter with findNamed and reads its value
 * with parseParameterValue, which hands rate modes to parseRateMode and other values to
 * readUnitText. Text that fails ends in a ToolError, often quoting the ranges built by the same
 * helpers that serve the help text. Nothing is kept between calls; the tables are only read.
 */
#include "tools/cli/parameter_text.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "text/number_text.h"
#include "tools/cli/tool_error.h"

double parseNumber(const std::string& text, const std::string& what) {
    double value = 0;
    if (!numberFromText(text, value)) throw ToolError(what + ": '" + text + "' is not a number");
    return value;
}

int parseCount(const std::string& text, const std::string& what, int low, int high) {
    const double value = parseNumber(text, what);
    // The floor test lets "2.0" through and stops "2.5". NaN fails it too, since NaN differs from
    // itself, and an infinity fails the bounds, so the cast below only sees whole numbers from low
    // to high.
    if (value != std::floor(value) || value < low || value > high)
        throw ToolError(what + ": '" + text + "' must be a whole number from " +
                        std::to_string(low) + " to " + std::to_string(high));
    return static_cast<int>(value);
}

std::string lampName(const RateMode& mode) {
    // A label without a space is returned whole, because find then gives npos.
    const std::string label = mode.label;
    return label.substr(0, label.find(' '));
}

std::string rateModeNames() {
    std::string names;
    for (const RateMode& mode : kRateModes)
        names += (names.empty() ? "" : ", ") + lampName(mode);
    return names;
}

std::string rateModeRule() {
    // Takes the first and last table entries as the lowest and highest modes, so the table must
    // stay in ascending order.
    return "a whole number from " + std::to_string(kRateModes[0].mode) + " to " +
           std::to_string(kRateModes[kNumRateModes - 1].mode) + ", or a lamp: " + rateModeNames();
}

namespace {

std::string hostRateText(const RateMode& mode) {
    char rate[32];
    // No decimals, so a rate of 44100.0 becomes "44100" and can be compared with the typed text
    // exactly.
    std::snprintf(rate, sizeof rate, "%.0f", mode.hostRate);
    return rate;
}

// Compares exactly, case included, and gives null when nothing matches so that the caller can try
// other readings.
const RateMode* rateModeNamed(const std::string& text) {
    for (const RateMode& mode : kRateModes)
        if (text == lampName(mode) || text == mode.label || text == hostRateText(mode) ||
            text == std::to_string(mode.mode))
            return &mode;
    return nullptr;
}

bool sameName(const std::string& a, const std::string& b) {
    // Needed before the loop, which indexes b by a's length.
    if (a.size() != b.size()) return false;
    // The casts matter: tolower is undefined for a negative char other than EOF.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool isIndex(const std::string& text) {
    // Six digits at most keeps std::stoi in findNamed from overflowing; a longer run of digits is
    // looked up as a name.
    if (text.empty() || text.size() > 6) return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    // Text of blanks alone has no first character to cut from.
    if (first == std::string::npos) return "";
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

} // namespace

std::string shortNumber(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3g", value);
    return text;
}

int32_t parseRateMode(const std::string& text, const std::string& what) {
    // Names go first because a lamp can look like a number: "48" must select its lamp before it is
    // read as a mode number.
    if (const RateMode* mode = rateModeNamed(trimmed(text))) return mode->mode;
    const std::string rule = "' is not a rate mode: " + rateModeRule();
    double value = 0;
    try {
        value = parseNumber(text, what);
    } catch (const ToolError&) {
        // Replaces parseNumber's message with one that lists the accepted modes.
        throw ToolError(what + ": '" + text + rule);
    }
    // "9.0" is mode 9 too.
    const RateMode* mode = value == std::floor(value) && std::fabs(value) < 1e6
                               ? findRateMode(int32_t(value))
                               : nullptr;
    // Null covers 7.5, which fails the floor test, as well as a whole number with no mode. The 1e6
    // bound keeps the int32_t conversion defined for huge input.
    if (!mode) throw ToolError(what + ": '" + text + rule);
    return mode->mode;
}

int32_t findNamed(const std::vector<std::string>& names, const std::string& wanted,
                  const std::string& kind) {
    const int32_t count = int32_t(names.size());
    // Digits are taken as an index before any name is compared, so "007" means entry 7.
    if (isIndex(wanted)) {
        const int32_t index = std::stoi(wanted);
        if (index < count) return index;
        throw ToolError("unknown " + kind + " " + wanted + ": " + kind + "s are numbered 0 to " +
                        std::to_string(count - 1));
    }
    // Gathered while searching; it is complete just when no name matched, which is when it is
    // printed.
    std::string all;
    for (int32_t i = 0; i < count; ++i) {
        if (sameName(names[size_t(i)], wanted)) return i;
        all += (i ? ", " : "") + names[size_t(i)];
    }
    throw ToolError("unknown " + kind + " '" + wanted + "' (" + kind + "s: " + all + ")");
}

std::string rangeText(int32_t parameter) {
    const ParameterInfo& info = kParameterInfo[parameter];
    if (info.choices) return rateModeRule();
    return shortNumber(info.minimum) + " to " + shortNumber(info.maximum);
}

std::string unitRangeText(int32_t parameter, const RateSetting& setting) {
    const ParameterInfo& info = kParameterInfo[parameter];
    const std::string low = unitText(parameter, info.minimum, setting);
    const std::string high = unitText(parameter, info.maximum, setting);
    // Drops the unit from the low end so that it appears once: "0 %" and "100 %" give "0 to 100
    // %".
    return low.substr(0, low.find(' ')) + " to " + high;
}

float parseParameterValue(int32_t parameter, const std::string& text, const RateSetting& setting,
                          const std::string& what) {
    const ParameterInfo& info = kParameterInfo[parameter];
    if (info.choices) return float(parseRateMode(text, what));
    double value = 0;
    const TextReading reading = readUnitText(parameter, text.c_str(), setting, value);
    if (reading == TextReading::value) return static_cast<float>(value);
    // Offers both forms, such as "0 to 1, or 0 to 100 %".
    const std::string range = rangeText(parameter) + ", or " + unitRangeText(parameter, setting);
    throw ToolError(what + ": '" + text +
                    (reading == TextReading::outOfRange ? "' is outside its range ("
                                                        : "' is not a number (it takes ") +
                    range + ")");
}

std::string meaningOf(int32_t parameter, float value, const RateSetting& setting) {
    const ParameterInfo& info = kParameterInfo[parameter];
    if (!info.choices) return unitText(parameter, value, setting);
    // A mode of no host rate runs as the first.
    const RateMode* mode = findRateMode(rateModeFromFloat(value));
    return mode ? std::string("lamp ") + mode->label
                : std::string("no lamp: runs as ") + kRateModes[0].label;
}

std::string withRanges(std::string text) {
    const std::pair<const char*, std::string> fields[] = {
        {"@KNOBS@", rangeText(kTremoloDepth)},
        {"@FIRST@", std::to_string(kRateModes[0].mode)},
        {"@LAST@", std::to_string(kRateModes[kNumRateModes - 1].mode)},
        {"@LAMPS@", rateModeNames()},
        {"@TREMOLOHZ@", unitText(kTremoloSpeed, 1.0, {0.0, kRateModes[0].mode})},
        {"@PANNERHZ@", unitText(kPannerSpeed, 1.0, {0.0, kRateModes[0].mode})}};
    // The search resumes where the value was inserted, so a value must not contain its own marker
    // or the loop would not end.
    for (const auto& [field, value] : fields)
        for (size_t at = text.find(field); at != std::string::npos; at = text.find(field, at))
            text.replace(at, std::string(field).size(), value);
    return text;
}

std::pair<std::string, std::string> splitSetting(const std::string& text) {
    const size_t equals = text.find('=');
    if (equals == std::string::npos) throw ToolError("--set: '" + text + "' is not NAME=VALUE");
    // Cuts at the first '=', so "a=b=c" gives "a" and "b=c". An empty name or value passes here
    // and is left to the later lookups.
    return {trimmed(text.substr(0, equals)), trimmed(text.substr(equals + 1))};
}

std::vector<ParameterSetting>
resolveSettings(const std::vector<std::string>& parameterNames,
                const std::vector<std::pair<std::string, std::string>>& settings,
                RateSetting setting) {
    std::vector<ParameterSetting> resolved;
    for (const auto& [name, value] : settings) {
        const int32_t index = findNamed(parameterNames, name, "parameter");
        // Being in the name list is not enough: the index is used on the parameter table next.
        if (!isParameter(index))
            throw ToolError("--set: '" + name + "' is not a Daruriv parameter");
        const float v =
            parseParameterValue(index, value, setting, "--set " + parameterNames[size_t(index)]);
        // Changes the local copy only, and affects just the settings that follow. A speed in Hz
        // placed before the rate is still read at the earlier mode.
        if (index == kSampleRate) setting.rateMode = rateModeFromFloat(v);
        // A parameter given twice stays in the list twice, in order.
        resolved.push_back({index, v});
    }
    return resolved;
}
