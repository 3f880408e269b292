// The tools' option syntax: "--name value" or "--name=value", options and
// files in any order, "--" before a file whose name starts with "-".
#pragma once

#include <string>
#include <vector>

#include "tools/cli/tool_error.h"

// One option of a tool whose choices are held in Options.
template <class Options> struct OptionRule {
    const char* name;
    bool takesValue;
    unsigned usedBy; // the tool's modes in which it changes anything
    void (*handle)(Options&, const std::string& value);
};

struct ArgumentSplit {
    std::vector<std::string> files;
    // Index into the option table, value; in the order given.
    std::vector<std::pair<size_t, std::string>> options;
};

// Throws ToolError for an unknown option, a missing value or one too many.
ArgumentSplit splitArguments(int argc, char** argv, const std::vector<const char*>& names,
                             const std::vector<bool>& takesValue);

// Runs each option's handler and returns the options given, in order.
template <class Options, size_t N>
std::vector<const OptionRule<Options>*>
parseArguments(int argc, char** argv, const OptionRule<Options> (&table)[N], Options& options,
               std::vector<std::string>& files) {
    std::vector<const char*> names;
    std::vector<bool> takesValue;
    for (const OptionRule<Options>& option : table) {
        names.push_back(option.name);
        takesValue.push_back(option.takesValue);
    }
    ArgumentSplit split = splitArguments(argc, argv, names, takesValue);
    std::vector<const OptionRule<Options>*> given;
    for (const auto& [index, value] : split.options) {
        table[index].handle(options, value);
        given.push_back(&table[index]);
    }
    files = std::move(split.files);
    return given;
}

// "a, b and c".
std::string listed(const std::vector<std::string>& items);

// Whether the path ends in ".extension" (any case) after a name of its own.
bool hasExtension(const std::string& path, const std::string& extension);
