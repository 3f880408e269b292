/*
 * Turns the user's program, rate mode and parameter choices into indexes and values, writes them
 * into an effect, and builds the text that lists what an effect offers. resolveSettings reads
 * names and counts from one instance without changing it, and applySettings does the writing, so
 * one resolved result can serve several instances. Both pick the lamp the same way: the user's
 * rate mode, else the mode matching the sample rate, else the first entry of kRateModes. The two
 * must stay in step, because speeds given in Hz are converted for the lamp that applySettings
 * later sets.
 */
#include "settings.h"

#include <cmath>
#include <cstdio>

#include "info/parameters.h"
#include "notes.h"

namespace {

// The member pointer lets one loop collect program names or parameter names. A name's position in
// the result is its index in the effect, so the order must not change.
std::vector<std::string> namesOf(const Effect& effect, std::string (Effect::*nameOf)(int) const,
                                 int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back((effect.*nameOf)(i));
    return names;
}

// The lamp whose speeds come closest to the right ones at this rate.
const RateMode& nearestRateMode(double sampleRate) {
    // Logarithms compare ratios, not differences: a rate twice a lamp's rate is as far off as one
    // half of it, since both give 0.693. The strict comparison keeps the earlier entry on a tie.
    // The result refers into kRateModes itself, which lets explainRateMode compare addresses.
    const RateMode* nearest = &kRateModes[0];
    for (const RateMode& mode : kRateModes)
        if (std::fabs(std::log(sampleRate / mode.hostRate)) <
            std::fabs(std::log(sampleRate / nearest->hostRate)))
            nearest = &mode;
    return *nearest;
}

} // namespace

EffectSettings resolveSettings(const Effect& effect, const Options& options, double sampleRate) {
    EffectSettings settings;
    if (options.program)
        settings.program = findNamed(namesOf(effect, &Effect::programName, effect.numPrograms()),
                                     *options.program, "program");
    settings.rateMode = options.rateMode;
    // Worked out ahead of applySettings because the Hz conversion below needs it.
    // settings.rateMode itself stays empty when the user gave none, so the mode still follows the
    // rate at apply time.
    const float lamp =
        settings.rateMode.value_or(rateModeFor(sampleRate).value_or(kRateModes[0].mode));
    settings.parameters = resolveSettings(namesOf(effect, &Effect::paramName, effect.numParams()),
                                          options.sets, {sampleRate, rateModeFromFloat(lamp)});
    return settings;
}

RateSetting rateSetting(const Effect& effect, double sampleRate) {
    return {sampleRate, rateModeFromFloat(effect.parameter(kSampleRate))};
}

std::optional<float> rateModeFor(double sampleRate) {
    if (const RateMode* mode = rateModeForHostRate(sampleRate)) return float(mode->mode);
    return std::nullopt;
}

void applySettings(Effect& effect, const EffectSettings& settings, double sampleRate) {
    // The program goes first because selecting one may bring its own parameter values, which would
    // otherwise replace those written below.
    if (settings.program) effect.setProgram(*settings.program);
    effect.setParameter(kSampleRate, settings.rateMode.value_or(
                                         rateModeFor(sampleRate).value_or(kRateModes[0].mode)));
    for (const ParameterSetting& p : settings.parameters)
        effect.setParameter(p.index, p.value);
}

void explainRateMode(const EffectSettings& settings, double sampleRate) {
    if (settings.rateMode || rateModeFor(sampleRate)) return;
    std::string rates;
    for (const RateMode& mode : kRateModes)
        rates += std::string(rates.empty() ? "" : ", ") + mode.label;
    const RateMode& first = kRateModes[0];
    const RateMode& nearest = nearestRateMode(sampleRate);
    char text[384];
    int length = std::snprintf(text, sizeof text,
                               "%g Hz is none of %s: keeping rate mode %s, so the modulation "
                               "runs %.3g times as fast as at %s",
                               sampleRate, rates.c_str(), first.label, sampleRate / first.hostRate,
                               first.label);
    // snprintf returns the length the full text would need, or a negative number on failure. The
    // suffix is added when the first part fitted whole, and the sign is tested before the cast to
    // size_t. If the nearest lamp is the first one, the text above has already said everything.
    if (&nearest != &first && length > 0 && size_t(length) < sizeof text)
        std::snprintf(text + length, sizeof text - size_t(length),
                      "; --rate-mode %s comes nearest (%.3g times as fast)",
                      lampName(nearest).c_str(), sampleRate / nearest.hostRate);
    note(text);
}

std::string describeEffect(const Effect& effect, double sampleRate) {
    std::string out = "Programs:\n";
    char line[512];
    int current = effect.currentProgram();
    for (int i = 0; i < effect.numPrograms(); ++i) {
        std::snprintf(line, sizeof line, "  %c %2d  %s\n", i == current ? '*' : ' ', i,
                      effect.programName(i).c_str());
        out += line;
    }
    // Read back from the effect, so the Hz figures below match the lamp it holds now, whoever set
    // it.
    const RateSetting setting = rateSetting(effect, sampleRate);
    std::snprintf(line, sizeof line,
                  "Parameters: as a VST host shows them, and what that is at %g Hz:\n", sampleRate);
    out += line;
    // The list ends at the first index isParameter rejects, even if the effect reports more
    // parameters.
    for (int i = 0; i < effect.numParams() && isParameter(i); ++i) {
        const float value = effect.parameter(i);
        const std::string plain =
            kParameterInfo[i].choices ? "" : shortNumber(value) + " of " + rangeText(i);
        std::snprintf(line, sizeof line, "    %2d  %-16s %12s %-8s %-11s %s", i,
                      effect.paramName(i).c_str(), effect.paramDisplay(i).c_str(),
                      effect.paramLabel(i).c_str(), meaningOf(i, value, setting).c_str(),
                      plain.c_str());
        // The column padding leaves trailing blanks when the last column is empty, as it is for
        // parameters with choices; they are cut before the newline goes on.
        std::string text = line;
        out += text.erase(text.find_last_not_of(' ') + 1) + "\n";
    }
    out += "Knobs take " + rangeText(kTremoloDepth) + ", or " +
           unitRangeText(kTremoloDepth, setting) + " (depth, panner, mix); at this rate and " +
           "lamp\nthe speeds take " + unitRangeText(kTremoloSpeed, setting) + " (tremolo) and " +
           unitRangeText(kPannerSpeed, setting) + " (panner); \"" + effect.paramName(kSampleRate) +
           "\" takes\n" + rangeText(kSampleRate) + ".\n";
    return out;
}
