// daruriv-editor-png [--program N] [--set INDEX=VALUE]... OUT.png
// Shows the editor of a fresh instance at factory program N (default 0),
// then applies each --set through the effect's setParameter, as a host
// would, and writes what the window shows.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "editor/SDEditor.h"
#include "effect/ADelay.h"
#include "tools/editor-png/png_writer.h"

namespace {

struct Options {
    int program = 0;
    std::vector<std::pair<int, float>> sets;
    std::string out;
};

const char kUsage[] = "usage: daruriv-editor-png [--program N] [--set INDEX=VALUE]... OUT.png\n"
                      "  N: factory program 0..9; INDEX: parameter 0..5 (5 = rate mode 7..10)\n";

intptr_t quietHost(AEffect*, int32_t opcode, int32_t, intptr_t, void*, float) {
    return opcode == audioMasterVersion ? 2400 : 0;
}

bool parseInt(const char* text, int& value) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (!*text || *end || v < -1000000 || v > 1000000) return false;
    value = int(v);
    return true;
}

bool parseSet(const std::string& text, std::pair<int, float>& set) {
    const size_t eq = text.find('=');
    if (eq == std::string::npos || !parseInt(text.substr(0, eq).c_str(), set.first) ||
        set.first < 0 || set.first >= kNumParams)
        return false;
    const std::string value = text.substr(eq + 1);
    char* end = nullptr;
    set.second = std::strtof(value.c_str(), &end);
    return !value.empty() && !*end;
}

// An error text, or "" when the arguments are good.
std::string parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--program") {
            if (!hasValue || !parseInt(argv[++i], o.program) || o.program < 0 ||
                o.program >= kNumPrograms)
                return "--program takes a number from 0 to 9";
        } else if (arg == "--set") {
            std::pair<int, float> set;
            if (!hasValue || !parseSet(argv[++i], set))
                return "--set takes INDEX=VALUE with INDEX from 0 to 5";
            o.sets.push_back(set);
        } else if (!arg.empty() && arg[0] == '-') {
            return "unknown option " + arg;
        } else if (o.out.empty()) {
            o.out = arg;
        } else {
            return "only one output file";
        }
    }
    return o.out.empty() ? "no output file" : "";
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    const std::string error = parse(argc, argv, options);
    if (!error.empty()) {
        std::fprintf(stderr, "daruriv-editor-png: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    ADelay effect(quietHost);
    effect.setProgram(options.program);
    for (const auto& set : options.sets)
        effect.setParameter(set.first, set.second);

    auto* editor = static_cast<SDEditor*>(effect.getEditor());
    editor->open(nullptr); // no parent: a headless frame
    editor->idle();
    const CFrame* frame = editor->getFrame();
    const std::string failure =
        writePng(options.out, frame->getSurface(), frame->getWidth(), frame->getHeight());
    editor->close();
    if (!failure.empty()) {
        std::fprintf(stderr, "daruriv-editor-png: %s\n", failure.c_str());
        return 1;
    }
    return 0;
}
