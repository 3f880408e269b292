// daruriv-render: an offline host that runs sound files through the Daruriv
// module, lists its programs and parameters, and plots its gain.
#include <cstdio>
#include <fstream>
#include <optional>

#include "audio_file.h"
#include "demo_sound.h"
#include "gain_plot.h"
#include "options.h"
#include "plugin_host.h"
#include "render.h"
#include "info/parameters.h"
#include "notes.h"
#include "settings.h"

// Goes to stderr because stdout carries the --list and --help text, which a user may pipe
// elsewhere. The text is passed as an argument, not as the format, so a percent sign in it prints
// as it is.
void note(const std::string& text) {
    std::fprintf(stderr, "daruriv-render: note: %s\n", text.c_str());
}

void warn(const std::string& text) {
    std::fprintf(stderr, "daruriv-render: warning: %s\n", text.c_str());
}

namespace {

// Reads the values back from the effect, so the settings must have been applied to it first. The
// title says "(edited)" only for --set; a --rate-mode shows in the subtitle instead.
PlotText plotText(const Effect& effect, const Options& options, double sampleRate) {
    PlotText text;
    text.title = "Daruriv gain over time: " + effect.currentProgramName() +
                 (options.sets.empty() ? "" : " (edited)");
    // Holds one piece of the subtitle at a time; snprintf cuts a piece longer than 127 bytes
    // rather than overrun it.
    char part[128];
    const RateSetting setting = rateSetting(effect, sampleRate);
    for (int i = 0; i < effect.numParams(); ++i) {
        if (i == kSampleRate) continue;
        // Each piece ends in a separator, a middle dot in UTF-8. The rate mode, skipped in this
        // loop, is added last and closes the line.
        std::snprintf(part, sizeof part, "%s %s  \xc2\xb7  ", effect.paramName(i).c_str(),
                      meaningOf(i, effect.parameter(i), setting).c_str());
        text.subtitle += part;
    }
    // A mode of no host rate runs as the first.
    const RateMode* mode = findRateMode(rateModeFromFloat(effect.parameter(kSampleRate)));
    std::snprintf(part, sizeof part, "rate mode %s at %g Hz", (mode ? mode : kRateModes)->label,
                  sampleRate);
    text.subtitle += part;
    return text;
}

// Writes only the temporary file; the caller commits it. If this throws, the PendingFile's
// destructor removes the temporary.
void writePlot(const Module& module, const EffectSettings& settings, const Options& options,
               double sampleRate, PendingFile& pending) {
    Effect effect(module); // fresh oscillators, so the plot starts where a render does
    applySettings(effect, settings, sampleRate);
    GainTrace trace =
        traceGain(effect, sampleRate, options.seconds, options.blockSize, kPlotColumns);
    std::ofstream svg(pending.path(), std::ios::binary | std::ios::trunc);
    svg << gainPlotSvg(trace, plotText(effect, options, sampleRate));
    svg.close();
    // Tested after close(), because buffered data may fail to reach a full disk only when it is
    // flushed.
    if (!svg) throw ToolError("cannot write '" + pending.target() + "'");
}

// Needs an OUTPUT, which it dereferences unchecked. The 2 is the channel count: mono input is
// written as stereo too.
int outputFormat(const InputFile& input, const Options& options) {
    return chooseOutputFormat({input.info().format, 2, input.info().samplerate, *options.output(),
                               options.format, options.subtype});
}

// Writing one output over the input, or two outputs onto one file, would lose
// a file; however the paths are spelled.
void checkDistinctFiles(const Options& options) {
    // A null pointer stands for an output that was not asked for, and the checks below pass over
    // it. INPUT must be present.
    const std::string* output = options.output();
    const std::string* plot = options.plotPath.empty() ? nullptr : &options.plotPath;
    for (const std::string* written : {output, plot})
        if (written && sameFile(*options.input(), *written))
            throw ToolError("cannot write '" + *written + "': it is the input file");
    if (output && plot && sameFile(*output, *plot))
        throw ToolError("cannot write '" + *plot + "': it is OUTPUT too");
}

int run(const Options& options) {
    if (options.help || options.version) {
        std::fputs(options.help ? usage().c_str() : "daruriv-render " DARURIV_VERSION "\n", stdout);
        return 0;
    }
    // Comes before the module is loaded, so the demo can be written without the plug-in.
    if (!options.demoPath.empty()) {
        writeDemo(options.demoPath);
        return 0;
    }

    std::optional<InputFile> input;
    if (options.input()) {
        input.emplace(*options.input());
        checkDistinctFiles(options);
    }
    // Declared before the effect so that it is destroyed after it: the effect's code lives in the
    // module.
    Module module(options.pluginPath.empty() ? defaultModulePath() : options.pluginPath);
    Effect effect(module);
    // The input's rate comes first, then --rate, then the default: a 48000 Hz file is processed at
    // 48000.
    double sampleRate = input ? input->info().samplerate : options.rate.value_or(defaultPlotRate());
    EffectSettings settings = resolveSettings(effect, options, sampleRate);
    // OUTPUT is the second file, so having one means there is an input to dereference. The 0 is
    // never used.
    int format = options.output() ? outputFormat(*input, options) : 0;

    // Claim the outputs before any work, so that an unwritable one stops us early.
    std::optional<PendingFile> rendered, plot;
    if (options.output()) rendered.emplace(*options.output());
    if (!options.plotPath.empty()) plot.emplace(options.plotPath);

    applySettings(effect, settings, sampleRate);
    if (rendered || plot) explainRateMode(settings, sampleRate);
    if (options.list) std::fputs(describeEffect(effect, sampleRate).c_str(), stdout);
    if (rendered) {
        // This block ends the OutputFile before its PendingFile is committed, so the file that
        // gets renamed is finished.
        OutputFile output(*rendered, format, 2, input->info().samplerate);
        renderFile(*input, effect, output, options.blockSize);
        output.close();
    }
    if (plot) writePlot(module, settings, options, sampleRate, *plot);
    // Both commits wait until render and plot are written: a plot that fails leaves an existing
    // OUTPUT as it was.
    if (rendered) rendered->commit();
    if (plot) plot->commit();
    return 0;
}

} // namespace

// The signal handlers go in first, so that they cover the temporaries from the moment run()
// creates them.
int main(int argc, char** argv) {
    removePendingFilesOnSignals();
    try {
        return run(parseOptions(argc, argv));
    } catch (const ToolError& error) {
        std::fprintf(stderr, "daruriv-render: %s\n", error.what());
        return kUsageStatus;
    } catch (const std::exception& error) {
        // Anything unforeseen, such as std::bad_alloc, exits with 1, apart from the status for bad
        // input.
        std::fprintf(stderr, "daruriv-render: internal error: %s\n", error.what());
        return 1;
    }
}
