// The user's program and parameter choices, checked against the names one
// instance reports and then applied to any instance of the same module.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "options.h"
#include "plugin_host.h"
#include "tools/cli/parameter_text.h"

struct EffectSettings {
    std::optional<int> program;
    std::optional<float> rateMode; // empty: follow the sample rate
    std::vector<ParameterSetting> parameters;
};

// Speeds given in Hz are taken at the sample rate and the lamp in force.
EffectSettings resolveSettings(const Effect& effect, const Options& options, double sampleRate);

// Program, then rate mode, then the --set values in the order given.
void applySettings(Effect& effect, const EffectSettings& settings, double sampleRate);

// The rate mode for a sample rate, or empty when none matches.
std::optional<float> rateModeFor(double sampleRate);

// Says once on stderr when auto cannot follow the sample rate, and which lamp
// comes nearest.
void explainRateMode(const EffectSettings& settings, double sampleRate);

// Programs and parameters the way a host lists them, and what each value
// means to a user at the sample rate.
std::string describeEffect(const Effect& effect, double sampleRate);

// The sample rate and the effect's lamp, for its speeds in Hz.
RateSetting rateSetting(const Effect& effect, double sampleRate);
