#include "options.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "info/parameters.h"
#include "render_error.h"

const char* const kUsage = R"(Usage: daruriv-render [options] INPUT OUTPUT
       daruriv-render [options] --plot GAIN.svg [INPUT]
       daruriv-render [options] --list [INPUT]
       daruriv-render --demo DEMO.wav

Renders an audio file through the Daruriv plug-in, loaded as a VST 2.4 host
loads it. Mono input is processed as two equal channels and written as stereo.

Options:
  --program N|NAME     select a factory program by index (0 to 9) or name
  --set NAME=VALUE     set a parameter by the name the effect reports
                       (repeatable): the five knobs take 0 to 1, "Sample Rate"
                       the rate modes 7 to 10 or 44.1, 48, 88.2, 96
  --rate-mode MODE     44.1, 48, 88.2, 96 or auto (default): auto picks the
                       mode that matches the input's sample rate
  --block N            frames per processing call, 1 to 1048576 (default 512)
  --format NAME        output container (wav, aiff, flac, ogg, caf, ...);
                       default: the input's, or the one OUTPUT's extension names
  --subtype NAME       output sample format (pcm16, pcm24, pcm32, float,
                       double, pcm8, u8, ulaw, alaw, vorbis, opus, ...)
  --list               print the programs and parameters as a host shows them,
                       with the range of each parameter
  --plot FILE.svg      draw the left and right gain over time as an SVG chart
  --seconds S          length of the plot, above 0 and at most 3600 (default 2)
  --rate HZ            sample rate of the plot or list when there is no INPUT
                       (default 44100)
  --demo FILE.wav      write a short electric-piano chord to try the effect on
                       (on its own: no other file or option)
  --plugin PATH        the module to load (default: Daruriv.so beside this
                       program, in its parent folder, in ../lib/vst or ~/.vst)
  --version            show the version
  --help               show this text

Settings apply in this order: program, rate mode, then each --set. An option
that would have no effect (--seconds without --plot, --format without OUTPUT,
...) is refused. An OUTPUT that is a symbolic link is written through to its
target; an OUTPUT that is the INPUT is refused. Files are only replaced once
complete.
Exit status: 0 on success, 2 for bad input (nothing is written then).
)";

double parseNumber(const std::string& text, const std::string& what) {
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    double value = std::strtod(begin, &end);
    while (end && (*end == ' ' || *end == '\t'))
        ++end;
    if (text.empty() || end == begin || *end != '\0' || errno == ERANGE || !std::isfinite(value))
        throw RenderError(what + ": '" + text + "' is not a number");
    return value;
}

namespace {

// What a run does; each option is of use to some of them.
constexpr unsigned kRender = 1, kPlot = 2, kList = 4, kDemo = 8, kAnyMode = 15;
constexpr unsigned kSettings = kRender | kPlot | kList;

int parseCount(const std::string& text, const std::string& what, int low, int high) {
    double value = parseNumber(text, what);
    if (value != std::floor(value) || value < low || value > high)
        throw RenderError(what + ": '" + text + "' must be a whole number from " +
                          std::to_string(low) + " to " + std::to_string(high));
    return static_cast<int>(value);
}

std::optional<float> parseRateMode(const std::string& text) {
    if (text == "auto") return std::nullopt;
    if (std::optional<float> mode = rateModeNamed(text)) return mode;
    throw RenderError("--rate-mode: '" + text + "' is not one of " + rateModeNames() + ", auto");
}

std::string trimmed(const std::string& text) {
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

void addSet(Options& o, const std::string& text) {
    size_t equals = text.find('=');
    if (equals == std::string::npos) throw RenderError("--set: '" + text + "' is not NAME=VALUE");
    o.sets.emplace_back(trimmed(text.substr(0, equals)), trimmed(text.substr(equals + 1)));
}

using Handler = void (*)(Options&, const std::string&);

struct OptionInfo {
    const char* name;
    bool takesValue;
    unsigned usedBy; // the modes it changes anything in
    Handler handle;
};

void setSeconds(Options& o, const std::string& v) {
    o.seconds = parseNumber(v, "--seconds");
    if (o.seconds <= 0 || o.seconds > 3600)
        throw RenderError("--seconds: '" + v + "' must be above 0 and at most 3600");
}

const OptionInfo kOptions[] = {
    {"--program", true, kSettings, [](Options& o, const std::string& v) { o.program = v; }},
    {"--set", true, kSettings, addSet},
    {"--rate-mode", true, kSettings,
     [](Options& o, const std::string& v) { o.rateMode = parseRateMode(v); }},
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

const OptionInfo* findOption(const std::string& name) {
    for (const OptionInfo& option : kOptions)
        if (name == option.name) return &option;
    return nullptr;
}

unsigned modesOf(const Options& o) {
    return (o.files.size() == 2 ? kRender : 0) | (o.plotPath.empty() ? 0 : kPlot) |
           (o.list ? kList : 0) | (o.demoPath.empty() ? 0 : kDemo);
}

std::string modeNames(unsigned modes) {
    static const std::pair<unsigned, const char*> kNames[] = {
        {kRender, "rendering INPUT to OUTPUT"}, {kPlot, "--plot"}, {kList, "--list"}};
    std::vector<const char*> names;
    for (const auto& [mode, name] : kNames)
        if (modes & mode) names.push_back(name);
    std::string text;
    for (size_t i = 0; i < names.size(); ++i)
        text += std::string(i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    return text;
}

bool endsWithSvg(const std::string& path) {
    if (path.size() < 5) return false;
    std::string end = path.substr(path.size() - 4);
    for (char& c : end)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return end == ".svg" && path[path.size() - 5] != '/';
}

void checkFiles(const Options& o) {
    unsigned modes = modesOf(o);
    if ((modes & kDemo) && (modes != kDemo || !o.files.empty()))
        throw RenderError("--demo writes the demo sound on its own: give no INPUT, OUTPUT, "
                          "--plot or --list with it");
    if (o.files.size() > 2)
        throw RenderError("too many file arguments ('" + o.files[2] + "'); see --help");
    if (o.files.empty() && modes == 0) throw RenderError("missing INPUT and OUTPUT; see --help");
    if (o.files.size() == 1 && !(modes & (kList | kPlot)))
        throw RenderError("missing OUTPUT after '" + o.files[0] + "'; see --help");
    std::vector<std::string> names = o.files;
    for (const std::string* name : {&o.plotPath, &o.demoPath, &o.pluginPath})
        names.push_back(*name);
    for (const std::string& name : names)
        if (name == "-")
            throw RenderError("'-' is not a file name here: standard input and output are not "
                              "supported");
    if (!o.plotPath.empty() && !endsWithSvg(o.plotPath))
        throw RenderError("--plot: '" + o.plotPath + "' does not end in .svg; the chart is SVG");
    if (o.rate && !o.files.empty())
        throw RenderError("--rate is only for use without INPUT (the input's rate is used)");
}

// An option that would change nothing in this run is a mistake worth hearing of.
void checkUsed(const Options& o, const std::vector<const OptionInfo*>& given) {
    unsigned modes = modesOf(o);
    for (const OptionInfo* option : given)
        if (!(option->usedBy & modes))
            throw RenderError(std::string(option->name) + " would be ignored: it is only for " +
                              modeNames(option->usedBy));
}

} // namespace

Options parseOptions(int argc, char** argv) {
    Options o;
    std::vector<const OptionInfo*> given;
    bool optionsDone = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (optionsDone || arg.size() < 2 || arg[0] != '-') {
            o.files.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsDone = true;
            continue;
        }
        size_t equals = arg.find('=');
        std::string name = arg.substr(0, equals);
        const OptionInfo* option = findOption(name);
        if (!option) throw RenderError("unknown option '" + name + "'; see --help");
        std::string value;
        if (equals != std::string::npos) {
            if (!option->takesValue) throw RenderError(name + " takes no value");
            value = arg.substr(equals + 1);
        } else if (option->takesValue) {
            if (i + 1 >= argc) throw RenderError(name + " needs a value");
            value = argv[++i];
        }
        option->handle(o, value);
        given.push_back(option);
    }
    if (o.help || o.version) return o;
    checkFiles(o);
    checkUsed(o, given);
    return o;
}

namespace {

// "44.1" of "44.1 kHz".
std::string lampName(const RateMode& mode) {
    const std::string label = mode.label;
    return label.substr(0, label.find(' '));
}

} // namespace

std::optional<float> rateModeNamed(const std::string& text) {
    for (const RateMode& mode : kRateModes) {
        char rate[32];
        std::snprintf(rate, sizeof rate, "%.0f", mode.hostRate);
        if (text == lampName(mode) || text == mode.label || text == rate ||
            text == std::to_string(mode.mode))
            return float(mode.mode);
    }
    return std::nullopt;
}

std::string rateModeNames() {
    std::string names;
    for (const RateMode& mode : kRateModes)
        names += (names.empty() ? "" : ", ") + lampName(mode);
    return names;
}
