// daruriv-editor-png: the editor window of a fresh instance at a factory
// program, with parameters then set through the effect's setParameter as a
// host would set them, written as a PNG of what the window shows.
#include <cstdio>
#include <string>
#include <vector>

#include "effect/SDEditor.h"
#include "effect/ADelay.h"
#include "info/factory_programs.h"
#include "tools/cli/command_line.h"
#include "tools/cli/parameter_text.h"
#include "tools/editor-png/png_writer.h"

namespace {

// The marks between @ signs are filled in by usage(): @LASTPROGRAM@ there, the others by
// withRanges.
const char kUsageTemplate[] = R"(Usage: daruriv-editor-png [options] OUT.png

Draws the Daruriv editor window of a fresh instance as a host shows it and
writes it as a PNG file; no display is needed.

Options:
  --program N|NAME     start from a factory program, by index (0 to @LASTPROGRAM@) or
                       name (default 0)
  --set NAME=VALUE     then set a parameter by its name or number
                       (repeatable): the five knobs take @KNOBS@, or depth,
                       panner and mix in percent (Mix=50%) and the speeds in
                       Hz at the lamp's own rate ("Tremolo Speed=4.3 Hz";
                       a speed of 1 is @TREMOLOHZ@ of tremolo, @PANNERHZ@ of
                       panning); "Sample Rate" a rate mode, a whole number
                       from @FIRST@ to @LAST@ or a lamp: @LAMPS@
  --scale S            draw the window at S pixels to a panel unit: 1 (the
                       default), 1.5, 2 or 3; a scale between them draws at
                       the one below it
  --version            show the version
  --help               show this text

Exit status: 0 on success, 2 for bad options or an output that cannot be
written.
)";

// The program and scale stay as text until run() needs them, so --help beside an unusable --scale
// value still prints the help.
struct Options {
    std::string program = "0";
    std::vector<std::pair<std::string, std::string>> sets;
    std::vector<std::string> files;
    std::string scale = "1";
    bool help = false;
    bool version = false;
};

// Each rule holds the name, whether a value follows, the modes it is of use to and what it stores.
// This tool has a single mode, so all rules carry 1 and run() does not look at what parseArguments
// returns.
const OptionRule<Options> kOptions[] = {
    {"--program", true, 1, [](Options& o, const std::string& v) { o.program = v; }},
    {"--set", true, 1, [](Options& o, const std::string& v) { o.sets.push_back(splitSetting(v)); }},
    {"--scale", true, 1, [](Options& o, const std::string& v) { o.scale = v; }},
    {"--version", false, 1, [](Options& o, const std::string&) { o.version = true; }},
    {"--help", false, 1, [](Options& o, const std::string&) { o.help = true; }},
    {"-h", false, 1, [](Options& o, const std::string&) { o.help = true; }},
};

// The template has to keep its @LASTPROGRAM@ mark: without it find() gives npos and replace()
// throws std::out_of_range. Only the first such mark is replaced.
std::string usage() {
    std::string text = withRanges(kUsageTemplate);
    const std::string field = "@LASTPROGRAM@";
    // Indices start at 0, so a table of 10 programs would show 9 here.
    return text.replace(text.find(field), field.size(), std::to_string(kNumPrograms - 1));
}

// Keeps the order of kFactoryPrograms, since the position findNamed picks from this list goes
// straight to setProgram.
std::vector<std::string> programNames() {
    std::vector<std::string> names;
    for (const FactoryProgram& program : kFactoryPrograms)
        names.push_back(program.name);
    return names;
}

// The order matters here too: a resolved setting's index is passed to setParameter as it is.
std::vector<std::string> parameterNames() {
    std::vector<std::string> names;
    for (const ParameterInfo& info : kParameterInfo)
        names.push_back(info.name);
    return names;
}

// Stands in for the host: it answers the version query with kVstVersion and every other request
// with 0.
intptr_t quietHost(AEffect*, int32_t opcode, int32_t, intptr_t, void*, float) {
    return opcode == audioMasterVersion ? kVstVersion : 0;
}

// Fails before any drawing: a name that would get PNG data under another
// extension, or more than one output.
const std::string& outputPath(const Options& o) {
    if (o.files.empty()) throw ToolError("missing OUT.png; see --help");
    // Names the second file, the first one too many.
    if (o.files.size() > 1) throw ToolError("too many file arguments ('" + o.files[1] + "')");
    if (!hasExtension(o.files[0], "png"))
        throw ToolError("'" + o.files[0] + "' does not end in .png; the picture is PNG");
    // The reference points into the caller's Options, which must outlive it; in run() both live to
    // the end.
    return o.files[0];
}

double scaleOf(const Options& o) {
    const double scale = scaleFromText(o.scale);
    // Written as "not inside the range" so that a NaN, which fails every comparison, is refused as
    // well.
    if (!(scale >= kPanelScales[0] && scale <= kLargestRequestedScale))
        throw ToolError("--scale takes a number from 1 to 4, not '" + o.scale + "'");
    return scale;
}

// All options are checked before the effect exists, so a bad one stops the run with nothing drawn
// or written.
int run(int argc, char** argv) {
    Options options;
    parseArguments(argc, argv, kOptions, options, options.files);
    if (options.help || options.version) {
        std::fputs(options.help ? usage().c_str() : "daruriv-editor-png " DARURIV_VERSION "\n",
                   stdout);
        return 0;
    }
    const std::string& out = outputPath(options);
    const double scale = scaleOf(options);
    const int32_t program = findNamed(programNames(), options.program, "program");
    // No audio runs: a speed in Hz is at the lamp's own rate.
    const std::vector<ParameterSetting> settings =
        resolveSettings(parameterNames(), options.sets, {0.0, kRateModes[0].mode});

    // The program goes in before the --set values, so that they change the chosen program and are
    // not replaced by it.
    ADelay effect(quietHost);
    effect.setProgram(program);
    for (const ParameterSetting& setting : settings)
        effect.setParameter(setting.index, setting.value);
    // The cast has no check at run time: it holds only as long as ADelay's editor is an SDEditor.
    auto* editor = static_cast<SDEditor*>(effect.getEditor());
    editor->setExactScale(scale);
    editor->open(nullptr); // no parent: a headless frame
    editor->idle();
    // The pixels belong to the open editor, so they are written out before close().
    const CFrame* frame = editor->getFrame();
    const std::string failure =
        writePng(out, frame->getSurface(), frame->getWidth(), frame->getHeight());
    editor->close();
    // Thrown only now, so that the editor is closed whether or not the write worked.
    if (!failure.empty()) throw ToolError(failure);
    return 0;
}

} // namespace

// Bad options and a failed PNG write both arrive here as a ToolError, and end as one line on
// stderr and a failing status.
int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const ToolError& error) {
        std::fprintf(stderr, "daruriv-editor-png: %s\n", error.what());
        return kUsageStatus;
    }
}
