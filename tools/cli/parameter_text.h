// How a user names the effect's programs, parameters and values on a command
// line: by name in any case or by number, each value checked against the
// parameter table.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "info/parameters.h"
#include "info/unit_text.h"

// Numbers as the user types them; ToolError names `what` when the text is
// not one.
double parseNumber(const std::string& text, const std::string& what);
int parseCount(const std::string& text, const std::string& what, int low, int high);

// Three significant digits: "0.635".
std::string shortNumber(double value);

// "44.1" of "44.1 kHz".
std::string lampName(const RateMode& mode);
// The lamps' names: "44.1, 48, 88.2, 96".
std::string rateModeNames();
// What a rate mode is given as: "a whole number from 7 to 10, or a lamp:
// 44.1, 48, 88.2, 96".
std::string rateModeRule();
// The mode a text names: its lamp ("44.1"), its label ("44.1 kHz"), its host
// rate in Hz ("44100") or the mode's own number ("7"); ToolError names `what`
// for any other text.
int32_t parseRateMode(const std::string& text, const std::string& what);

// The index of `wanted` among `names`: a name in any case, or a number.
// ToolError names the kind ("program") and lists what there is.
int32_t findNamed(const std::vector<std::string>& names, const std::string& wanted,
                  const std::string& kind);

// What a parameter takes: "0 to 1", or the rate mode rule.
std::string rangeText(int32_t parameter);
// What a knob takes in its unit at a rate setting: "0 to 100 %", "0 to
// 24.5 Hz".
std::string unitRangeText(int32_t parameter, const RateSetting& setting);
// A value for the parameter, checked against what it takes: for a knob a
// plain value or a number in its unit ("50%", "4.3 Hz") at the setting.
float parseParameterValue(int32_t parameter, const std::string& text, const RateSetting& setting,
                          const std::string& what);
// What a value means to a user: "63.5 %", "4.29 Hz", "lamp 48 kHz".
std::string meaningOf(int32_t parameter, float value, const RateSetting& setting);

// A help text with @KNOBS@ (the knobs' range), @FIRST@ and @LAST@ (the first
// and last rate mode), @LAMPS@, and @TREMOLOHZ@ and @PANNERHZ@ (the speeds'
// rates at 1) filled in from the parameter table.
std::string withRanges(std::string text);

struct ParameterSetting {
    int32_t index;
    float value;
};
// NAME=VALUE, trimmed; ToolError when there is no '='.
std::pair<std::string, std::string> splitSetting(const std::string& text);
// NAME=VALUE pairs resolved against the parameters' names, in order; a
// speed in Hz is taken at `setting` with the lamp of the latest "Sample Rate"
// before it.
std::vector<ParameterSetting>
resolveSettings(const std::vector<std::string>& parameterNames,
                const std::vector<std::pair<std::string, std::string>>& settings,
                RateSetting setting);
