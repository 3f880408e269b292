// Command-line options of daruriv-render.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

struct Options {
    std::vector<std::string> files; // INPUT [OUTPUT]
    std::optional<std::string> program;
    std::vector<std::pair<std::string, std::string>> sets; // name, value text
    std::optional<float> rateMode;                         // empty: auto
    int blockSize = 512;
    bool list = false;
    bool help = false;
    bool version = false;
    std::string plotPath;
    double seconds = 2.0;
    std::optional<int> rate;
    std::string format;
    std::string subtype;
    std::string demoPath;
    std::string pluginPath;

    const std::string* input() const { return files.size() > 0 ? &files[0] : nullptr; }
    const std::string* output() const { return files.size() > 1 ? &files[1] : nullptr; }
};

// Throws RenderError for anything it cannot make sense of.
Options parseOptions(int argc, char** argv);

// Numbers as the user types them; RenderError names `what` when the text is
// not one.
double parseNumber(const std::string& text, const std::string& what);

// The rate mode that a text names: its lamp (44.1, 48, 88.2, 96), its label
// ("44.1 kHz"), its host rate in Hz or the mode's own number; empty for any
// other text.
std::optional<float> rateModeNamed(const std::string& text);
// The lamps' names, for messages: "44.1, 48, 88.2, 96".
std::string rateModeNames();

extern const char* const kUsage;
