#include "settings.h"

#include <cctype>
#include <cstdio>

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
        double value = parseNumber(text, "--set " + effect.paramName(index));
        settings.parameters.push_back({index, static_cast<float>(value)});
    }
    return settings;
}

std::optional<float> rateModeFor(double sampleRate) {
    const double rates[] = {44100, 48000, 88200, 96000};
    for (int i = 0; i < 4; ++i)
        if (sampleRate == rates[i]) return 7.0f + static_cast<float>(i);
    return std::nullopt;
}

void applySettings(Effect& effect, const EffectSettings& settings, double sampleRate) {
    if (settings.program) effect.setProgram(*settings.program);
    float mode = settings.rateMode.value_or(rateModeFor(sampleRate).value_or(7.0f));
    effect.setParameter(kRateModeParameter, mode);
    for (const ParameterSetting& p : settings.parameters)
        effect.setParameter(p.index, p.value);
}

void explainRateMode(const EffectSettings& settings, double sampleRate) {
    if (settings.rateMode || rateModeFor(sampleRate)) return;
    char text[160];
    std::snprintf(text, sizeof text,
                  "%g Hz is not 44100, 48000, 88200 or 96000 Hz: keeping rate mode 44.1, so "
                  "the modulation runs %.3g times as fast as at 44.1 kHz",
                  sampleRate, sampleRate / 44100.0);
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
        std::snprintf(line, sizeof line, "    %2d  %-16s %12s %s\n", i, effect.paramName(i).c_str(),
                      effect.paramDisplay(i).c_str(), effect.paramLabel(i).c_str());
        out += line;
    }
    return out;
}
