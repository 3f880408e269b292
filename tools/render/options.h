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

// Throws ToolError for anything it cannot make sense of.
Options parseOptions(int argc, char** argv);

// The sample rate of a plot or a list without INPUT: the first lamp's.
double defaultPlotRate();

// --help: the ranges and lamps as the parameter table has them.
std::string usage();
