#include "options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "render_error.h"

const char* const kUsage = R"(Usage: daruriv-render [options] INPUT OUTPUT
       daruriv-render [options] --plot GAIN.svg [INPUT]
       daruriv-render --demo DEMO.wav

Renders an audio file through the Daruriv plug-in, loaded as a VST 2.4 host
loads it. Mono input is processed as two equal channels and written as stereo.

Options:
  --program N|NAME     select a factory program by index or name
  --set NAME=VALUE     set a parameter by the name the effect reports
                       (repeatable; "Sample Rate" takes the modes 7 to 10)
  --rate-mode MODE     44.1, 48, 88.2, 96 or auto (default): auto picks the
                       mode that matches the input's sample rate
  --block N            frames per processing call (default 512)
  --format NAME        output container (wav, aiff, flac, ogg, caf, ...);
                       default: the input's, or the one OUTPUT's extension names
  --subtype NAME       output sample format (pcm16, pcm24, pcm32, float,
                       double, pcm8, u8, ulaw, alaw, vorbis, opus, ...)
  --list               print the programs and parameters as a host shows them
  --plot FILE.svg      draw the left and right gain over time as an SVG chart
  --seconds S          length of the plot (default 2)
  --rate HZ            sample rate of the plot when there is no INPUT
                       (default 44100)
  --demo FILE.wav      write a short electric-piano chord to try the effect on
  --plugin PATH        the module to load (default: Daruriv.so beside this
                       program or in its parent folder)
  --help               show this text

Settings apply in this order: program, rate mode, then each --set.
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

int parseCount(const std::string& text, const std::string& what, int low, int high) {
    double value = parseNumber(text, what);
    if (value != std::floor(value) || value < low || value > high)
        throw RenderError(what + ": '" + text + "' must be a whole number from " +
                          std::to_string(low) + " to " + std::to_string(high));
    return static_cast<int>(value);
}

struct RateModeName {
    const char* text;
    float mode;
};
const RateModeName kRateModes[] = {
    {"44.1", 7.0f}, {"44100", 7.0f}, {"48", 8.0f},  {"48000", 8.0f},
    {"88.2", 9.0f}, {"88200", 9.0f}, {"96", 10.0f}, {"96000", 10.0f},
};

std::optional<float> parseRateMode(const std::string& text) {
    if (text == "auto") return std::nullopt;
    for (const RateModeName& entry : kRateModes)
        if (text == entry.text) return entry.mode;
    throw RenderError("--rate-mode: '" + text + "' is not one of 44.1, 48, 88.2, 96, auto");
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
    Handler handle;
};

const OptionInfo kOptions[] = {
    {"--program", true, [](Options& o, const std::string& v) { o.program = v; }},
    {"--set", true, addSet},
    {"--rate-mode", true, [](Options& o, const std::string& v) { o.rateMode = parseRateMode(v); }},
    {"--block", true,
     [](Options& o, const std::string& v) { o.blockSize = parseCount(v, "--block", 1, 1 << 20); }},
    {"--format", true, [](Options& o, const std::string& v) { o.format = v; }},
    {"--subtype", true, [](Options& o, const std::string& v) { o.subtype = v; }},
    {"--list", false, [](Options& o, const std::string&) { o.list = true; }},
    {"--plot", true, [](Options& o, const std::string& v) { o.plotPath = v; }},
    {"--seconds", true,
     [](Options& o, const std::string& v) {
         o.seconds = parseNumber(v, "--seconds");
         if (o.seconds <= 0 || o.seconds > 3600)
             throw RenderError("--seconds: '" + v + "' must be above 0 and at most 3600");
     }},
    {"--rate", true,
     [](Options& o, const std::string& v) { o.rate = parseCount(v, "--rate", 1, 1000000); }},
    {"--demo", true, [](Options& o, const std::string& v) { o.demoPath = v; }},
    {"--plugin", true, [](Options& o, const std::string& v) { o.pluginPath = v; }},
    {"--help", false, [](Options& o, const std::string&) { o.help = true; }},
    {"-h", false, [](Options& o, const std::string&) { o.help = true; }},
};

const OptionInfo* findOption(const std::string& name) {
    for (const OptionInfo& option : kOptions)
        if (name == option.name) return &option;
    return nullptr;
}

void checkFiles(const Options& o) {
    if (o.help) return;
    bool standalone = o.list || !o.plotPath.empty() || !o.demoPath.empty();
    if (o.files.size() > 2)
        throw RenderError("too many file arguments ('" + o.files[2] + "'); see --help");
    if (o.files.empty() && !standalone) throw RenderError("missing INPUT and OUTPUT; see --help");
    if (o.files.size() == 1 && !o.list && o.plotPath.empty())
        throw RenderError("missing OUTPUT after '" + o.files[0] + "'; see --help");
    if (o.rate && !o.files.empty())
        throw RenderError("--rate is only for use without INPUT (the input's rate is used)");
}

} // namespace

Options parseOptions(int argc, char** argv) {
    Options o;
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
    }
    checkFiles(o);
    return o;
}
