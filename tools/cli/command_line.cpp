/*
 * Sorts a tool's arguments into files and options, checking each option against the caller's name
 * table and throwing ToolError at the first misuse. Options come back as table indices, so names
 * and takesValue must run in parallel.
 */
#include "tools/cli/command_line.h"

#include <cctype>

namespace {

size_t optionIndex(const std::vector<const char*>& names, const std::string& name) {
    for (size_t i = 0; i < names.size(); ++i)
        if (name == names[i]) return i;
    throw ToolError("unknown option '" + name + "'; see --help");
}

} // namespace

ArgumentSplit splitArguments(int argc, char** argv, const std::vector<const char*>& names,
                             const std::vector<bool>& takesValue) {
    ArgumentSplit split;
    bool optionsDone = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // A lone "-" is under two characters, so it counts as a file.
        if (optionsDone || arg.size() < 2 || arg[0] != '-') {
            split.files.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsDone = true;
            continue;
        }
        // The first "=" divides, so "--set=A=B" gives name "--set" and value "A=B".
        const size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        const size_t index = optionIndex(names, name);
        std::string value;
        if (equals != std::string::npos) {
            if (!takesValue[index]) throw ToolError(name + " takes no value");
            value = arg.substr(equals + 1);
        } else if (takesValue[index]) {
            if (i + 1 >= argc) throw ToolError(name + " needs a value");
            // Taken even if it starts with "-"; advancing i keeps it from being read again.
            value = argv[++i];
        }
        split.options.emplace_back(index, value);
    }
    return split;
}

std::string listed(const std::vector<std::string>& items) {
    std::string text;
    for (size_t i = 0; i < items.size(); ++i)
        text += std::string(i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
    return text;
}

bool hasExtension(const std::string& path, const std::string& extension) {
    // May wrap for a short path, so the length test must come first. Extension must be lower case,
    // as only the path's letters are lowered.
    const size_t dot = path.size() - extension.size() - 1;
    if (path.size() < extension.size() + 2 || path[dot] != '.' || path[dot - 1] == '/')
        return false;
    for (size_t i = 0; i < extension.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(path[dot + 1 + i])) != extension[i])
            return false;
    return true;
}
