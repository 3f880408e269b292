// Writes the bundle's Turtle from the tables the effect itself reads, so the
// names, defaults and presets cannot drift from the VST module.
// usage: daruriv-lv2-ttl BUNDLE_DIR BINARY_FILE_NAME UI_BINARY_FILE_NAME
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "info/identity.h"
#include "info/factory_programs.h"
#include "lv2/plugin_info.h"

namespace {

const char* const kPrefixes = "@prefix doap: <http://usefulinc.com/ns/doap#> .\n"
                              "@prefix foaf: <http://xmlns.com/foaf/0.1/> .\n"
                              "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
                              "@prefix opts: <http://lv2plug.in/ns/ext/options#> .\n"
                              "@prefix pset: <http://lv2plug.in/ns/ext/presets#> .\n"
                              "@prefix rdf: <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n"
                              "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
                              "@prefix ui: <http://lv2plug.in/ns/extensions/ui#> .\n"
                              "@prefix units: <http://lv2plug.in/ns/extensions/units#> .\n\n";

// Nine significant digits bring back the same single-precision value; the
// point keeps it a decimal in Turtle, not an integer.
std::string number(float value) {
    // Nine digits with sign, point and exponent take at most 15 characters, so the buffer is
    // ample. The program never calls setlocale, so the decimal mark is a point, as Turtle needs.
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", double(value));
    std::string s = text;
    // 1 prints as "1" and becomes "1.0"; 0.5 and 1e-05 already have a mark and stay as they are.
    if (s.find_first_of(".e") == std::string::npos) s += ".0";
    return s;
}

// A Turtle string literal, with quotes and backslashes escaped. The text must hold no line break,
// which this short form of string does not allow.
std::string quoted(const char* text) {
    std::string s = "\"";
    for (const char* c = text; *c; ++c) {
        if (*c == '"' || *c == '\\') s += '\\';
        s += *c;
    }
    return s + "\"";
}

// The manifest and the presets file both take the URI from here, because a host joins their
// statements by the subject's name. Program 0 ends in ":preset:0".
std::string presetUri(int32_t program) {
    return std::string("<") + kPluginUri + ":preset:" + std::to_string(program) + ">";
}

std::string plugin() {
    return std::string("<") + kPluginUri + ">";
}

std::string window() {
    return std::string("<") + kUiUri + ">";
}

// A subject's statements, predicate and object, the object already in Turtle.
using Statements = std::vector<std::pair<std::string, std::string>>;

std::string indent(int depth) {
    return std::string(size_t(4 * depth), ' ');
}

// One statement a line; the last one ends with `end`.
std::string lines(const Statements& statements, int depth, const char* end) {
    std::string t;
    // The semicolon keeps the subject for the next predicate, so of two statements the first ends
    // in " ;" and the second in `end`. An empty list gives an empty string, without `end`.
    for (size_t i = 0; i < statements.size(); ++i)
        t += indent(depth) + statements[i].first + " " + statements[i].second +
             (i + 1 < statements.size() ? " ;\n" : end);
    return t;
}

// A blank node whose closing bracket stands at the given depth.
std::string node(const Statements& statements, int depth) {
    // The opening bracket is not indented because it follows a predicate on the same line. The
    // last statement needs no mark of its own, since the bracket closes it.
    return "[\n" + lines(statements, depth + 1, "\n") + indent(depth) + "]";
}

// The full stop ends the subject, so results can be joined one after another into a file.
std::string subject(const std::string& name, const Statements& statements) {
    return name + "\n" + lines(statements, 1, " .\n\n");
}

// Several objects of one predicate: a and b give "a , b". An empty list would leave the predicate
// without an object, so callers pass at least one item.
std::string objects(const std::vector<std::string>& items) {
    std::string t;
    for (const std::string& item : items)
        t += (t.empty() ? "" : " , ") + item;
    return t;
}

// The manifest is what a host reads first: it names the plug-in, its window and each preset, and
// points to the files with the rest. The binary names go between angle brackets unescaped, as
// references relative to the bundle, so they must hold no spaces or brackets.
std::string manifest(const char* binary, const char* uiBinary) {
    std::string t = kPrefixes;
    t += subject(plugin(), {{"a", "lv2:Plugin"},
                            {"lv2:binary", std::string("<") + binary + ">"},
                            {"rdfs:seeAlso", "<daruriv.ttl>"}});
    t += subject(window(), {{"a", "ui:X11UI"},
                            {"ui:binary", std::string("<") + uiBinary + ">"},
                            {"rdfs:seeAlso", "<daruriv.ttl>"}});
    // The seeAlso names here and above must match the file names that main writes, or a host finds
    // no details.
    for (int32_t p = 0; p < kNumPrograms; ++p)
        t += subject(
            presetUri(p),
            {{"a", "pset:Preset"}, {"lv2:appliesTo", plugin()}, {"rdfs:seeAlso", "<presets.ttl>"}});
    return t;
}

// A stepped parameter is an integer port with a point for each choice.
void addChoiceProperties(Statements& s, const ParameterInfo& info, int32_t parameter) {
    // The points stand at depth 2 because they belong to a port, itself a node at depth 1.
    std::vector<std::string> points;
    for (int32_t i = 0; i < info.numChoices; ++i)
        points.push_back(node({{"rdfs:label", quoted(info.choices[i].label)},
                               {"rdf:value", std::to_string(info.choices[i].mode)}},
                              2));
    // Limits and default are cast so that they print as integers, 7 and not 7.0, in the same form
    // as the values of the points.
    s.push_back({"lv2:default", std::to_string(int32_t(defaultValue(parameter)))});
    s.push_back({"lv2:minimum", std::to_string(int32_t(info.minimum))});
    s.push_back({"lv2:maximum", std::to_string(int32_t(info.maximum))});
    s.push_back({"lv2:portProperty", "lv2:integer , lv2:enumeration"});
    s.push_back({"lv2:scalePoint", objects(points)});
}

std::string port(uint32_t index) {
    static const char* const kClasses[] = {"lv2:InputPort , lv2:AudioPort",
                                           "lv2:OutputPort , lv2:AudioPort",
                                           "lv2:InputPort , lv2:ControlPort"};
    const PortInfo p = portInfo(index);
    Statements s = {{"a", kClasses[int(p.kind)]},
                    {"lv2:index", std::to_string(index)},
                    {"lv2:symbol", quoted(p.symbol)},
                    {"lv2:name", quoted(p.name)}};
    if (p.kind != PortKind::control) return node(s, 1);
    const ParameterInfo& info = kParameterInfo[p.which];
    if (info.choices) {
        addChoiceProperties(s, info, p.which);
    } else {
        s.push_back({"lv2:default", number(defaultValue(p.which))});
        s.push_back({"lv2:minimum", number(info.minimum)});
        s.push_back({"lv2:maximum", number(info.maximum)});
        // The port holds 0..1, not percent: a coefficient. No unit fits a
        // speed, whose rate in Hz depends on the host's rate and the lamp.
        if (info.unit == Unit::percent) s.push_back({"units:unit", "units:coef"});
    }
    return node(s, 1);
}

std::string description() {
    std::vector<std::string> ports;
    for (uint32_t i = 0; i < kNumPorts; ++i)
        ports.push_back(port(i));
    return kPrefixes +
           subject(plugin(), {{"a", "lv2:Plugin , lv2:ModulatorPlugin , doap:Project"},
                              {"doap:name", quoted(kEffectName)},
                              {"doap:maintainer", node({{"foaf:name", quoted(kVendorString)}}, 1)},
                              {"rdfs:comment", quoted("A stereo tremolo and auto-panner.")},
                              {"lv2:minorVersion", "0"},
                              {"lv2:microVersion", "0"},
                              {"lv2:optionalFeature", "lv2:hardRTCapable"},
                              {"ui:ui", window()},
                              {"lv2:port", objects(ports)}}) +
           // Embedded in the host's window and driven by its idle calls; of
           // the panel's fixed size at the host's scale, which it asks for
           // where the host offers ui:resize.
           subject(window(), {{"a", "ui:X11UI"},
                              {"lv2:requiredFeature", "ui:parent"},
                              {"lv2:optionalFeature",
                               "ui:touch , ui:idleInterface , ui:resize , ui:noUserResize , "
                               "ui:fixedSize , opts:options"},
                              {"opts:supportedOption", "ui:scaleFactor"},
                              {"lv2:extensionData", "ui:idleInterface , opts:interface"}});
}

// A program sets the knobs; the rate mode stays as it is, as with
// the VST module's program change.
std::string presets() {
    std::string t = kPrefixes;
    for (int32_t p = 0; p < kNumPrograms; ++p) {
        const FactoryProgram& program = kFactoryPrograms[p];
        std::vector<std::string> values;
        // The values go out in parameter order, not in program change order. Of the six parameters
        // setByProgram drops only the rate mode, so each preset lists five ports, and loading one
        // leaves the sixth alone.
        for (int32_t parameter = 0; parameter < kNumParams; ++parameter)
            if (setByProgram(parameter))
                values.push_back(node({{"lv2:symbol", quoted(kParameterInfo[parameter].symbol)},
                                       {"pset:value", number(valueOf(program.values, parameter))}},
                                      1));
        t += subject(presetUri(p), {{"a", "pset:Preset"},
                                    {"lv2:appliesTo", plugin()},
                                    {"rdfs:label", quoted(program.name)},
                                    {"lv2:port", objects(values)}});
    }
    return t;
}

bool write(const std::string& path, const std::string& text) {
    FILE* file = std::fopen(path.c_str(), "w");
    if (!file) return false;
    // A short count means that some of the text was not taken.
    const bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // Buffered text may reach the disk only on closing, so a full disk can show first here. fclose
    // stands before `ok` so that the file is closed even after a failed write.
    return std::fclose(file) == 0 && ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s BUNDLE_DIR BINARY_FILE_NAME UI_BINARY_FILE_NAME\n",
                     argv[0]);
        return 2;
    }
    // The folder must exist already, since fopen creates files but no folders.
    const std::string dir = std::string(argv[1]) + "/";
    // The first failure stops the rest and leaves the files before it in place. Exit status 1
    // means a failed write, 2 a wrong number of arguments.
    if (!write(dir + "manifest.ttl", manifest(argv[2], argv[3])) ||
        !write(dir + "daruriv.ttl", description()) || !write(dir + "presets.ttl", presets())) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
