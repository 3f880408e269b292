#include "settings.h"

#include <cctype>
#include <cmath>
#include <cstdio>

#include "info/parameters.h"
#include "render_error.h"

namespace {

bool sameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool isIndex(const std::string& text) {
    if (text.empty() || text.size() > 6) return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

std::string joined(const Effect& effect, std::string (Effect::*nameOf)(int) const, int count) {
    std::string all;
    for (int i = 0; i < count; ++i)
        all += (i ? ", " : "") + (effect.*nameOf)(i);
    return all;
}

int findProgram(const Effect& effect, const std::string& wanted) {
    int count = effect.numPrograms();
    if (isIndex(wanted)) {
        int index = std::stoi(wanted);
        if (index < count) return index;
        throw RenderError("unknown program " + wanted + ": programs are numbered 0 to " +
                          std::to_string(count - 1));
    }
    for (int i = 0; i < count; ++i)
        if (sameName(effect.programName(i), wanted)) return i;
    throw RenderError("unknown program '" + wanted +
                      "' (programs: " + joined(effect, &Effect::programName, count) + ")");
}

// What our effect makes sense of, from its parameter table: a knob's range,
// and for the rate mode one of its whole modes, also by the name of its lamp.
std::string rangeText(int index) {
    char text[64];
    const ParameterInfo& info = kParameterInfo[index];
    std::snprintf(text, sizeof text, "%g to %g", double(info.minimum), double(info.maximum));
    return info.choices ? text + (", or " + rateModeNames()) : text;
}

float parseValue(const Effect& effect, int index, const std::string& text) {
    const ParameterInfo& info = kParameterInfo[index];
    std::string what = "--set " + effect.paramName(index);
    if (info.choices)
        if (std::optional<float> mode = rateModeNamed(text)) return *mode;
    double value = parseNumber(text, what);
    if (value < info.minimum || value > info.maximum ||
        (info.choices && value != std::floor(value)))
        throw RenderError(what + ": '" + text + "' is outside its range (" + rangeText(index) +
                          ")");
    return static_cast<float>(value);
}

int findParameter(const Effect& effect, const std::string& wanted) {
    for (int i = 0; i < effect.numParams(); ++i)
        if (sameName(effect.paramName(i), wanted)) return i;
    throw RenderError("unknown parameter '" + wanted + "' (parameters: " +
                      joined(effect, &Effect::paramName, effect.numParams()) + ")");
}

} // namespace

EffectSettings resolveSettings(const Effect& effect, const Options& options) {
    EffectSettings settings;
    if (options.program) settings.program = findProgram(effect, *options.program);
    settings.rateMode = options.rateMode;
    for (const auto& [name, text] : options.sets) {
        int index = findParameter(effect, name);
        settings.parameters.push_back({index, parseValue(effect, index, text)});
    }
    return settings;
}

std::optional<float> rateModeFor(double sampleRate) {
    if (const RateMode* mode = rateModeForHostRate(sampleRate)) return float(mode->mode);
    return std::nullopt;
}

void applySettings(Effect& effect, const EffectSettings& settings, double sampleRate) {
    if (settings.program) effect.setProgram(*settings.program);
    float mode = settings.rateMode.value_or(rateModeFor(sampleRate).value_or(kRateModes[0].mode));
    effect.setParameter(kSampleRate, mode);
    for (const ParameterSetting& p : settings.parameters)
        effect.setParameter(p.index, p.value);
}

void explainRateMode(const EffectSettings& settings, double sampleRate) {
    if (settings.rateMode || rateModeFor(sampleRate)) return;
    std::string rates;
    for (const RateMode& mode : kRateModes)
        rates += std::string(rates.empty() ? "" : ", ") + mode.label;
    const RateMode& first = kRateModes[0];
    char text[256];
    std::snprintf(text, sizeof text,
                  "%g Hz is none of %s: keeping rate mode %s, so the modulation runs %.3g "
                  "times as fast as at %s",
                  sampleRate, rates.c_str(), first.label, sampleRate / first.hostRate, first.label);
    note(text);
}

std::string describeEffect(const Effect& effect) {
    std::string out = "Programs:\n";
    char line[512];
    int current = effect.currentProgram();
    for (int i = 0; i < effect.numPrograms(); ++i) {
        std::snprintf(line, sizeof line, "  %c %2d  %s\n", i == current ? '*' : ' ', i,
                      effect.programName(i).c_str());
        out += line;
    }
    out += "Parameters:\n";
    for (int i = 0; i < effect.numParams(); ++i) {
        std::snprintf(line, sizeof line, "    %2d  %-16s %12s %-8s %s\n", i,
                      effect.paramName(i).c_str(), effect.paramDisplay(i).c_str(),
                      effect.paramLabel(i).c_str(), rangeText(i).c_str());
        out += line;
    }
    return out;
}
