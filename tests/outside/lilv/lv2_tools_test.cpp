// The bundle through the LV2 tools a user has: lv2_validate checks its Turtle
// (the plug-in, its window and the presets) against the LV2 schemas, lv2info
// lists what hosts will show, and lv2apply
// renders files that must equal daruriv-render's through the VST module.
// usage: lv2_tools_test BUNDLE_DIR LV2_PATH DARURIV_RENDER VST_MODULE [sanitized]
#include <gtest/gtest.h>

#include <dirent.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/expected_parameters.h"
#include "tests/support/sound_file.h"
#include "tests/support/temp_folder.h"

namespace {

// main fills these from the command line before RUN_ALL_TESTS, and the tests only read them.
std::string gBundle, gLv2Path, gRenderer, gModule;
bool gSanitized = false; // the binary needs the sanitizer runtime, which lv2apply lacks

const char* const kUri = "urn:zodovud:daruriv";

// Gives a frame, not a sample index: the division by 2 takes the samples as interleaved stereo, so
// a difference at sample 7 is reported as frame 3. Sounds of unlike shape also give 0, so 0 means
// either that or a difference in the first frame. The sample rate is not compared; a caller that
// cares has to check it.
long firstDifference(const Sound& a, const Sound& b) {
    if (a.channels != b.channels || a.samples.size() != b.samples.size()) return 0;
    // Comparing bytes is stricter than ==, which would let 0.0 pass for -0.0 and would call two
    // identical NaNs different.
    for (size_t i = 0; i < a.samples.size(); ++i)
        if (std::memcmp(&a.samples[i], &b.samples[i], sizeof(float)) != 0) return long(i / 2);
    return -1;
}

class Lv2Tools : public TempFolderTest {
protected:
    // A program from PATH (or by path), with LV2_PATH at the build's folder of bundles.
    ChildResult run(const std::vector<std::string>& args) const {
        // Runs within a test share one stem for their output files. That works because runChild
        // waits for the program, reads both files and removes them before it returns. The last 0
        // sets no file size limit.
        return runChild(args, {path(""), {{"LV2_PATH", gLv2Path}}, 0});
    }
};

// Looks at the top of the bundle only, in whatever order readdir gives. A folder that cannot be
// opened yields an empty list, which the caller's count of files then reports.
std::vector<std::string> turtleFiles() {
    std::vector<std::string> files;
    if (DIR* folder = opendir(gBundle.c_str())) {
        while (dirent* entry = readdir(folder)) {
            const std::string name = entry->d_name;
            // The size test has to come first: for a name under four characters, size() - 4 would
            // wrap around and compare would throw.
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".ttl") == 0)
                files.push_back(gBundle + "/" + name);
        }
        closedir(folder);
    }
    return files;
}

TEST_F(Lv2Tools, TurtleValidatesAgainstTheLv2Schemas) {
    std::vector<std::string> args = {"lv2_validate"};
    const std::vector<std::string> files = turtleFiles();
    EXPECT_EQ(files.size(), 3u); // manifest, description, presets
    args.insert(args.end(), files.begin(), files.end());
    const ChildResult r = run(args);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    // Both streams are searched together, so it does not matter which one the validator writes its
    // summary to.
    EXPECT_NE((r.out + r.err).find("Found 0 errors"), std::string::npos) << r.out << r.err;
}

// The text between a heading and the next one at the same level.
std::string section(const std::string& text, const std::string& heading, const char* next) {
    const size_t begin = text.find(heading);
    // With the heading gone the result is empty, so each line a test expects in it is reported as
    // not found.
    if (begin == std::string::npos) return "";
    // The search starts behind the heading because the heading may itself begin with the text of
    // the next one: "\tPort 3:" contains "\tPort ", and would otherwise end its own section at
    // once. The last section runs to the end of the text.
    const size_t end = text.find(next, begin + heading.size());
    return text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

TEST_F(Lv2Tools, Lv2infoListsPortsRangesScalePointsAndPresets) {
    const ChildResult r = run({"lv2info", kUri});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "") << "the build's LV2_PATH holds nothing but bundles";
    const std::string& info = r.out;
    for (const char* line : {"Name:              Daruriv 64", "Author:            Zodovud Music",
                             "Optional Features: http://lv2plug.in/ns/lv2core#hardRTCapable"})
        EXPECT_NE(info.find(line), std::string::npos) << line << "\n" << info;

    const std::string uis = section(info, "UIs:", "Data URIs:");
    for (const std::string& line :
         {std::string("\turn:zodovud:daruriv:ui\n"),
          std::string("Class:  http://lv2plug.in/ns/extensions/ui#X11UI\n"),
          "Binary: file://" + gBundle + "/daruriv_ui.so\n"})
        EXPECT_NE(uis.find(line), std::string::npos) << line << "\n" << info;

    const std::string presets = section(info, "Presets:", "\tPort 0:");
    // The space before and the line break after make the name end its line, so a longer name that
    // merely starts with "Waves" does not count.
    for (const char* name : {"Wurli Classic", "Waves", "Warble", "SlowHand", "Undulate",
                             "The Gentleman", "Ghosts", "New Morning", "Mystery Spot", "Rotary"})
        EXPECT_NE(presets.find(std::string(" ") + name + "\n"), std::string::npos) << name;

    const std::string unit = "Minimum:     0.000000\n", full = "Maximum:     1.000000\n";
    // clang-format off
    std::vector<std::string> ports[10] = {
        {"Symbol:      in_l\n", "Name:        Left In\n", "#AudioPort", "#InputPort"},
        {"Symbol:      in_r\n", "Name:        Right In\n", "#AudioPort", "#InputPort"},
        {"Symbol:      out_l\n", "Name:        Left Out\n", "#AudioPort", "#OutputPort"},
        {"Symbol:      out_r\n", "Name:        Right Out\n", "#AudioPort", "#OutputPort"},
        {"Symbol:      rate_mode\n", "Name:        Sample Rate\n", "Minimum:     7.000000\n",
          "Maximum:     10.000000\n", "Default:     7.000000\n", "#enumeration", "#integer",
          "7 = \"44.1 kHz\"\n", "8 = \"48 kHz\"\n", "9 = \"88.2 kHz\"\n", "10 = \"96 kHz\"\n"},
    };
    // clang-format on
    // The knobs' ports as the contract has them.
    for (const ExpectedParameter& p : expectedParameters()) {
        // This port has its own row above, with a range of 7 to 10 and scale points, which the 0
        // to 1 row built below would replace.
        if (p.symbol == "rate_mode") continue;
        char fixed[32];
        std::snprintf(fixed, sizeof fixed, "%f", double(p.defaultValue));
        // The four audio ports come first, so the parameter with id 1 is port 5. Ids must stay
        // within 0 to 5 to fit the ten rows. The default is compared as text with six decimals,
        // 0.5 as "0.500000".
        ports[4 + p.id] = {"Symbol:      " + p.symbol + "\n", "Name:        " + p.name + "\n", unit,
                           full, std::string("Default:     ") + fixed + "\n"};
    }
    for (size_t i = 0; i < std::size(ports); ++i) {
        // The colon keeps "\tPort 1:" from matching a port 10.
        const std::string port = section(info, "\tPort " + std::to_string(i) + ":", "\tPort ");
        for (const std::string& line : ports[i])
            EXPECT_NE(port.find(line), std::string::npos) << "port " << i << ": " << line << port;
        if (i >= 4) {
            EXPECT_NE(port.find("#ControlPort"), std::string::npos) << port;
        }
    }
    EXPECT_EQ(info.find("\tPort 10:"), std::string::npos);
}

TEST_F(Lv2Tools, EachBinaryExportsOnlyItsDescriptor) {
    const std::pair<const char*, const char*> binaries[] = {
        {"daruriv_dsp.so", "lv2_descriptor"},
        {"daruriv_ui.so", "lv2ui_descriptor"},
    };
    for (const auto& [binary, descriptor] : binaries) {
        const ChildResult r = run({"nm", "-D", "--defined-only", gBundle + "/" + binary});
        ASSERT_EQ(r.status, 0) << r.err;
        std::istringstream lines(r.out);
        std::vector<std::string> exported;
        // Each line of defined symbols has an address, a kind and a name, so reading words in
        // threes keeps in step. The capital letters are global symbols: code, weak, initialised
        // data, zeroed data and read-only data.
        for (std::string address, kind, name; lines >> address >> kind >> name;)
            if (kind == "T" || kind == "W" || kind == "D" || kind == "B" || kind == "R")
                exported.push_back(name);
        // Comparing whole lists catches a missing descriptor as well as an additional export.
        EXPECT_EQ(exported, std::vector<std::string>{descriptor}) << binary << "\n" << r.out;
    }
}

// The DSP binary is the audio core alone: no VST effect, no editor, no window
// toolkit, nothing of X11, so it loads in hosts and on machines without them.
TEST_F(Lv2Tools, BinaryHoldsTheAudioCoreAndNoWindow) {
    const std::string binary = gBundle + "/daruriv_dsp.so";
    // ldd also lists what the libraries themselves depend on, so a window library pulled in
    // indirectly shows up too.
    const ChildResult libraries = run({"ldd", binary});
    ASSERT_EQ(libraries.status, 0) << libraries.err;
    for (const char* library : {"libxcb", "libX11", "libXau"})
        EXPECT_EQ(libraries.out.find(library), std::string::npos) << libraries.out;

    // Without -D this reads the full symbol table, internal functions included, and -C turns the
    // names back into C++ for the searches below.
    const ChildResult symbols = run({"nm", "-C", binary});
    ASSERT_EQ(symbols.status, 0) << symbols.err;
    // Finding one expected name proves that there is a symbol table to search. In a stripped
    // binary the unwanted names would be absent whatever it held.
    EXPECT_NE(symbols.out.find("TremoloCore::process"), std::string::npos) << symbols.out;
    for (const char* name : {"ADelay", "AudioEffect", "SDEditor", "AEffGUIEditor", "AEffEditor",
                             "CFrame", "CBitmap", "xcb_"})
        EXPECT_EQ(symbols.out.find(name), std::string::npos) << name;
}

// The parameter a control port stands for, by the name daruriv-render takes.
std::string parameterOf(const std::string& symbol) {
    // A symbol that is not in the list comes back unchanged.
    for (const ExpectedParameter& p : expectedParameters())
        if (symbol == p.symbol) return p.name;
    return symbol;
}

// Values stay as text so that both programs are handed the same digits. Controls left out of a
// case keep their defaults on both sides. The block size goes to daruriv-render alone, so sizes
// from 1 to 4096 must all give what lv2apply gives with its own.
struct ApplyCase {
    int rate;
    const char* mode; // daruriv-render follows the file's rate, LV2 its port: say it
    std::vector<std::pair<std::string, std::string>> controls;
    const char* block;
};

TEST_F(Lv2Tools, Lv2applyEqualsDarurivRenderSampleForSample) {
    if (gSanitized) GTEST_SKIP() << "lv2apply cannot load a binary built with sanitizers";
    // clang-format off
    const ApplyCase cases[] = {
        {48000, "7", {}, "512"}, // the port defaults: program 0, mode 7 at any rate
        {44100, "7", {{"tremolo_depth", "0.77999"}, {"tremolo_speed", "0.5"},
                      {"stereo_panner", "1"}, {"panner_speed", "0.495"}, {"mix", "0.545"}}, "100"},
        {48000, "8", {{"tremolo_depth", "1"}, {"tremolo_speed", "1"}, {"stereo_panner", "1"},
                      {"panner_speed", "1"}, {"mix", "1"}}, "4096"},
        {88200, "9", {{"tremolo_depth", "0.834999"}, {"tremolo_speed", "0.63499"},
                      {"stereo_panner", "1"}, {"panner_speed", "0.63999"}, {"mix", "0.5"}}, "1"},
        {96000, "10", {{"tremolo_depth", "1"}, {"tremolo_speed", "0.189999"},
                       {"stereo_panner", "0.455"}, {"panner_speed", "0.475999"},
                       {"mix", "0.3"}}, "777"},
        {44100, "10", {{"tremolo_depth", "0"}, {"stereo_panner", "0.9"},
                       {"panner_speed", "0.02"}, {"mix", "0.75"}}, "64"},
    };
    // clang-format on
    const std::string in = path("in.wav"), vst = path("vst.wav"), lv2 = path("lv2.wav");
    for (const ApplyCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, mode " << c.mode << ", "
                                        << c.controls.size() << " controls");
        // 30011 frames leave a short last block at every block size above 1: 58 blocks of 512
        // leave 315 frames, 300 blocks of 100 leave 11.
        ASSERT_TRUE(writeSound(in, testSignal(2, c.rate, 30011, 0.15)));
        std::vector<std::string> render = {gRenderer,
                                           "--plugin",
                                           gModule,
                                           "--block",
                                           c.block,
                                           "--set",
                                           std::string("Sample Rate=") + c.mode};
        std::vector<std::string> apply = {"lv2apply", "-i", in, "-o", lv2};
        // Mode 7 is the port's default, so it is left unsaid here and those cases also test that
        // lv2apply starts from it.
        if (std::string(c.mode) != "7") apply.insert(apply.end(), {"-c", "rate_mode", c.mode});
        for (const auto& [symbol, value] : c.controls) {
            render.insert(render.end(), {"--set", parameterOf(symbol) + "=" + value});
            apply.insert(apply.end(), {"-c", symbol, value});
        }
        render.insert(render.end(), {in, vst});
        apply.push_back(kUri);
        const ChildResult r = run(render);
        ASSERT_EQ(r.status, 0) << r.err;
        const ChildResult a = run(apply);
        ASSERT_EQ(a.status, 0) << a.err;
        EXPECT_EQ(a.err, "");
        const Sound expected = readSound(vst), got = readSound(lv2);
        ASSERT_EQ(expected.channels, 2);
        // The exact length is required before comparing, since two empty sounds would count as
        // equal.
        ASSERT_EQ(expected.samples.size(), size_t(2 * 30011));
        EXPECT_EQ(got.rate, c.rate);
        EXPECT_EQ(firstDifference(got, expected), -1);
    }
}

} // namespace

int main(int argc, char** argv) {
    // GoogleTest takes its own flags out of argv and lowers argc, so this has to precede the count
    // and the fixed positions below.
    testing::InitGoogleTest(&argc, argv);
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s BUNDLE_DIR LV2_PATH DARURIV_RENDER VST_MODULE\n", argv[0]);
        return 2;
    }
    gBundle = argv[1];
    gLv2Path = argv[2];
    gRenderer = argv[3];
    gModule = argv[4];
    gSanitized = argc > 5 && std::string(argv[5]) == "sanitized";
    return RUN_ALL_TESTS();
}
