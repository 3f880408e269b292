/*
 * Turns the command line into an Options value and refuses combinations that make no sense, each
 * with a ToolError. parseArguments fills the Options through the kOptions table and returns the
 * rules that were given. modesOf then derives from the filled Options what the run will do;
 * checkFiles tests the file names against those modes, and checkUsed tests each given rule against
 * them. Both checks are skipped for --help and --version. The help text is built here as well,
 * with its ranges and default rate filled in when it is shown.
 */
#include "options.h"

#include <cstdio>
#include <vector>

#include "info/parameters.h"
#include "tools/cli/command_line.h"
#include "tools/cli/parameter_text.h"

// usage() fills in @RATE@ and leaves the other marks to withRanges. Limits typed out here, such as
// 1048576 for --block and 3600 for --seconds, are repeated in the code that checks them, so change
// both together.
const char* const kUsageTemplate = R"(Usage: daruriv-render [options] INPUT OUTPUT
       daruriv-render [options] --plot GAIN.svg [INPUT]
       daruriv-render [options] --list [INPUT]
       daruriv-render --demo DEMO.wav

Renders an audio file through the Daruriv plug-in, loaded as a VST 2.4 host
loads it. Mono input is processed as two equal channels and written as stereo.

Options:
  --program N|NAME     select a factory program by index (0 to 9) or name
  --set NAME=VALUE     set a parameter by the name the effect reports, or by
                       its number (repeatable): the five knobs take @KNOBS@,
                       or a number in their unit: depth, panner and mix in
                       percent (Mix=50%), the speeds in Hz at the sample rate
                       and the lamp in force ("Tremolo Speed=4.3 Hz");
                       "Sample Rate" a rate mode: @FIRST@ to @LAST@, or a lamp:
                       @LAMPS@
  --rate-mode MODE     a rate mode (@FIRST@ to @LAST@, or a lamp: @LAMPS@) or
                       auto (default): auto picks the lamp of the input's
                       sample rate, as you pick the lamp of a session's rate
  --block N            frames per processing call, 1 to 1048576 (default 512)
  --format NAME        output container (wav, aiff, flac, ogg, caf, ...);
                       default: the input's, or the one OUTPUT's extension names
  --subtype NAME       output sample format (pcm16, pcm24, pcm32, float,
                       double, pcm8, u8, ulaw, alaw, vorbis, opus, ...)
  --list               print the programs and parameters as a VST host shows
                       them, each in % or Hz at the sample rate, and the range
                       of each parameter
  --plot FILE.svg      draw the left and right gain over time as an SVG chart
  --seconds S          length of the plot, above 0 and at most 3600 (default 2)
  --rate HZ            sample rate of the plot or list when there is no INPUT
                       (default @RATE@)
  --demo FILE          write a short electric-piano chord to try the effect on
                       (on its own: no other file or option), in the format
                       FILE's extension names, as for OUTPUT
  --plugin PATH        the module to load (default: Daruriv.so beside this
                       program, in its parent folder, in ../lib/vst or
                       $HOME/.vst)
  --version            show the version
  --help               show this text

Settings apply in this order: program, rate mode, then each --set. Once the
lamp matches the sample rate, a speed of 1 is @TREMOLOHZ@ of tremolo and
@PANNERHZ@ of panning; a lamp below the sample rate runs them faster. Integer
output clips samples beyond full scale, with a warning that counts them;
float output keeps them. An option
that would have no effect (--seconds without --plot, --format without OUTPUT,
...) is refused. An OUTPUT that is a symbolic link is written through to its
target; an OUTPUT that is the INPUT is refused. Files are only replaced once
complete.
Exit status: 0 on success, 2 for bad input (nothing is written then).
)";

// Used for the help text as well as for a run without INPUT or --rate, so the two agree.
double defaultPlotRate() {
    return kRateModes[0].hostRate;
}

// withRanges runs first, then the rate goes in without decimals, so 44100.0 would read 44100.
std::string usage() {
    std::string text = withRanges(kUsageTemplate);
    char rate[32];
    std::snprintf(rate, sizeof rate, "%.0f", defaultPlotRate());
    // The template must contain this mark: if find() returned npos, replace() would throw
    // std::out_of_range. One replacement is made, so a second @RATE@ would stay in the text.
    const std::string field = "@RATE@";
    return text.replace(text.find(field), field.size(), rate);
}

namespace {

// What a run does; each option is of use to some of them.
constexpr unsigned kRender = 1, kPlot = 2, kList = 4, kDemo = 8, kAnyMode = 15;
// 1 | 2 | 4 = 7: every mode but the demo, which is written without loading the effect.
constexpr unsigned kSettings = kRender | kPlot | kList;

// An empty result means auto, so "--rate-mode auto" leaves the Options just as if the option had
// not been given.
std::optional<float> parseRateModeOption(const std::string& text) {
    if (text == "auto") return std::nullopt;
    return float(parseRateMode(text, "--rate-mode"));
}

// Splits the text while parsing, so a malformed setting is met before the module is loaded.
// Repeated settings are all kept, in the order given.
void addSet(Options& o, const std::string& text) {
    o.sets.push_back(splitSetting(text));
}

using OptionInfo = OptionRule<Options>;

void setSeconds(Options& o, const std::string& v) {
    o.seconds = parseNumber(v, "--seconds");
    // The lower limit is excluded and the upper one included: 0 is refused, 3600 passes.
    if (o.seconds <= 0 || o.seconds > 3600)
        throw ToolError("--seconds: '" + v + "' must be above 0 and at most 3600");
}

// Each rule holds the name, whether a value follows, the modes that make use of it and the
// function that stores it. A new option needs the right mode bits, since checkUsed refuses it in
// any other run. --block leaves out kList because listing processes no audio, and its limit 1 <<
// 20 is 1048576.
const OptionInfo kOptions[] = {
    {"--program", true, kSettings, [](Options& o, const std::string& v) { o.program = v; }},
    {"--set", true, kSettings, addSet},
    {"--rate-mode", true, kSettings,
     [](Options& o, const std::string& v) { o.rateMode = parseRateModeOption(v); }},
    {"--block", true, kRender | kPlot,
     [](Options& o, const std::string& v) { o.blockSize = parseCount(v, "--block", 1, 1 << 20); }},
    {"--format", true, kRender, [](Options& o, const std::string& v) { o.format = v; }},
    {"--subtype", true, kRender, [](Options& o, const std::string& v) { o.subtype = v; }},
    {"--list", false, kList, [](Options& o, const std::string&) { o.list = true; }},
    {"--plot", true, kPlot, [](Options& o, const std::string& v) { o.plotPath = v; }},
    {"--seconds", true, kPlot, setSeconds},
    {"--rate", true, kPlot | kList,
     [](Options& o, const std::string& v) { o.rate = parseCount(v, "--rate", 1, 1000000); }},
    {"--demo", true, kDemo, [](Options& o, const std::string& v) { o.demoPath = v; }},
    {"--plugin", true, kSettings, [](Options& o, const std::string& v) { o.pluginPath = v; }},
    {"--version", false, kAnyMode, [](Options& o, const std::string&) { o.version = true; }},
    {"--help", false, kAnyMode, [](Options& o, const std::string&) { o.help = true; }},
    {"-h", false, kAnyMode, [](Options& o, const std::string&) { o.help = true; }},
};

// The modes follow from what was filled in, and several can hold at once: INPUT OUTPUT with --plot
// gives 1 | 2 = 3. Rendering needs exactly two files, so a lone INPUT with --list gives 4 only.
unsigned modesOf(const Options& o) {
    return (o.files.size() == 2 ? kRender : 0) | (o.plotPath.empty() ? 0 : kPlot) |
           (o.list ? kList : 0) | (o.demoPath.empty() ? 0 : kDemo);
}

// Puts a rule's mode bits into words for an error text: the bits of --seconds give "--plot", those
// of --block give rendering and "--plot".
std::string modeNames(unsigned modes) {
    static const std::pair<unsigned, const char*> kNames[] = {
        {kRender, "rendering INPUT to OUTPUT"}, {kPlot, "--plot"}, {kList, "--list"}};
    std::vector<std::string> names;
    for (const auto& [mode, name] : kNames)
        if (modes & mode) names.push_back(name);
    return listed(names);
}

// The order decides which message the user sees when several apply, and later tests rely on
// earlier ones having passed.
void checkFiles(const Options& o) {
    unsigned modes = modesOf(o);
    // Both halves are needed: comparing the modes catches --plot, --list or two files, while a
    // single file sets no mode bit and is caught by the second half.
    if ((modes & kDemo) && (modes != kDemo || !o.files.empty()))
        throw ToolError("--demo writes the demo sound on its own: give no INPUT, OUTPUT, "
                        "--plot or --list with it");
    if (o.files.size() > 2)
        throw ToolError("too many file arguments ('" + o.files[2] + "'); see --help");
    // Reached by a command line that names nothing to do, for example --block 64 alone.
    if (o.files.empty() && modes == 0) throw ToolError("missing INPUT and OUTPUT; see --help");
    // One file is enough for --list and --plot, which take it as INPUT. A demo with a file has
    // already been refused above.
    if (o.files.size() == 1 && !(modes & (kList | kPlot)))
        throw ToolError("missing OUTPUT after '" + o.files[0] + "'; see --help");
    // A copy of the files with the other paths added, so that one loop tests them all. Paths that
    // were not given are empty and never equal "-".
    std::vector<std::string> names = o.files;
    for (const std::string* name : {&o.plotPath, &o.demoPath, &o.pluginPath})
        names.push_back(*name);
    for (const std::string& name : names)
        if (name == "-")
            throw ToolError("'-' is not a file name here: standard input and output are not "
                            "supported");
    if (!o.plotPath.empty() && !hasExtension(o.plotPath, "svg"))
        throw ToolError("--plot: '" + o.plotPath + "' does not end in .svg; the chart is SVG");
    // checkUsed cannot catch this one: with --plot or --list the mode bits match, yet run() takes
    // the rate from the input file.
    if (o.rate && !o.files.empty())
        throw ToolError("--rate is only for use without INPUT (the input's rate is used)");
}

// An option that would change nothing in this run is a mistake worth hearing of.
void checkUsed(const Options& o, const std::vector<const OptionInfo*>& given) {
    // One shared bit is enough. With --list alone the modes are 4: --program (7) passes, as 7 & 4
    // is 4, but --seconds (2) is refused, as 2 & 4 is 0.
    unsigned modes = modesOf(o);
    for (const OptionInfo* option : given)
        if (!(option->usedBy & modes))
            throw ToolError(std::string(option->name) + " would be ignored: it is only for " +
                            modeNames(option->usedBy));
}

} // namespace

Options parseOptions(int argc, char** argv) {
    Options o;
    // The pointers lead into kOptions, which lasts for the whole program.
    const std::vector<const OptionInfo*> given = parseArguments(argc, argv, kOptions, o, o.files);
    // Help and version win over any combination the checks below would refuse.
    if (o.help || o.version) return o;
    // Runs before checkUsed so that a command line with no mode at all is told what is missing,
    // not that its options would be ignored.
    checkFiles(o);
    checkUsed(o, given);
    return o;
}
