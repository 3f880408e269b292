// daruriv-render as a user runs it: a subprocess on real files. Its output must
// equal the literal model sample for sample, and bad input must leave nothing.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/reference_dsp.h"
#include "tests/support/sound_file.h"
#include "tests/support/temp_folder.h"

namespace {

// Runs the renderer as a child process on sound files in a temporary folder, then checks exit
// status, messages, output samples and what is left in the folder. Expected samples come from
// referenceRender(), which puts the same input through ReferenceTremolo. strayFiles() looks for
// unexpected names after a success, while folderContents() compares names and contents around a
// failure. main() must fill these three globals before the tests run, since run() starts whatever
// gRenderer names.
std::string gRenderer, gModule, gVersion;

class RenderTest : public TempFolderTest {
protected:
    // Standard output and error go to files outside the test's folder.
    ChildResult run(const std::vector<std::string>& args, rlim_t fileSizeLimit = 0) const {
        std::vector<std::string> argv{gRenderer};
        argv.insert(argv.end(), args.begin(), args.end());
        // The folder's own path is the stem for the captured output, which puts those files beside
        // the folder, where strayFiles() and folderContents() do not see them. A fileSizeLimit of
        // 0 means no limit.
        return runChild(argv, {dir, {}, fileSizeLimit});
    }

    // What is in the folder apart from the given fixtures.
    std::vector<std::string> strayFiles(const std::vector<std::string>& fixtures) const {
        // Names are compared, not contents, and a fixture that has gone missing is not reported.
        // What this catches is a leftover, such as a half-written or temporary file.
        std::vector<std::string> stray;
        DIR* folder = opendir(dir.c_str());
        while (dirent* entry = readdir(folder)) {
            std::string name = entry->d_name;
            if (name == "." || name == ".." || name == "sub") continue;
            bool known = false;
            for (const std::string& f : fixtures)
                known = known || name == f;
            if (!known) stray.push_back(name);
        }
        closedir(folder);
        return stray;
    }
};

// The five knob values run from 0 to 1, in the order the braces in the tests give them. The mode
// is 7, 8, 9 or 10, for the lamps 44.1, 48, 88.2 and 96.
struct ReferenceSettings {
    float depth, speed, panner, pannerSpeed, mix;
    int mode;
};

// Splits the interleaved input into two channels, runs the model over all frames in a single call,
// and interleaves the result again. Since the model gets no blocks, a match also shows that the
// renderer's --block size leaves the sound unchanged.
Sound referenceRender(const Sound& input, const ReferenceSettings& s) {
    ReferenceTremolo model;
    model.tremoloDepth = s.depth;
    model.tremoloSpeed = s.speed;
    model.stereoPanner = s.panner;
    model.pannerSpeed = s.pannerSpeed;
    model.mix = s.mix;
    model.sampleRateMode = s.mode;
    size_t frames = input.frames();
    std::vector<float> in[2], out[2];
    for (int c = 0; c < 2; ++c) {
        // The model writes through a bare pointer, so the output needs its full size beforehand;
        // the input grows as it is filled.
        out[c].resize(frames);
        // Mono feeds both sides, because min() holds the channel at 0. For frame 5 on the right,
        // stereo reads sample 5 * 2 + 1 = 11 and mono reads sample 5 * 1 + 0 = 5.
        for (size_t i = 0; i < frames; ++i)
            in[c].push_back(input.samples[i * size_t(input.channels) +
                                          size_t(std::min(c, input.channels - 1))]);
    }
    model.process(in[0].data(), in[1].data(), out[0].data(), out[1].data(), int32_t(frames));
    Sound result{2, input.rate, 0, {}};
    for (size_t i = 0; i < frames; ++i) {
        result.samples.push_back(out[0][i]);
        result.samples.push_back(out[1][i]);
    }
    return result;
}

// The options leave out the input and output paths, which the test appends itself. The expected
// settings are those in force after the program, the --set options and the choice of rate mode
// have all been applied.
struct RenderCase {
    const char* what;
    int channels, rate;
    size_t frames;
    std::vector<std::string> options;
    ReferenceSettings expected;
    const char* stderrHas; // nullptr: stderr stays empty (no progress bar off a terminal)
};

TEST_F(RenderTest, OutputEqualsTheModelSampleForSample) {
    const ReferenceSettings warble{0.77999f, 0.5f, 1.0f, 0.495f, 0.545f, 7};
    // Depth 1 and Mix 0.75 come from the case's --set options, and mode 8 from the 48 kHz input;
    // the rest is program 9 as it stands.
    const ReferenceSettings rotaryDeeper{1.0f, 0.63499f, 1.0f, 0.63999f, 0.75f, 8};
    // Mode 10 comes from --rate-mode 96 and overrides what the 44.1 kHz file would pick.
    const ReferenceSettings ghosts96{1.0f, 0.189999f, 1.0f, 0.474999f, 0.62999f, 10};
    // Serves the two rates that have no lamp, 22050 and 192000, where mode 7 stays in force. For
    // the second, the message names lamp 96 as nearest, and 192 / 96 gives its "2 times as fast".
    const ReferenceSettings undulate{1.0f, 0.054999f, 1.0f, 0.75f, 0.68f, 7};
    // Mode 9 on a 44.1 kHz file: the four cases that use it reach it by parameter name, lamp name,
    // parameter number and --rate-mode, and must all give these same samples.
    const ReferenceSettings waves88{1.0f, 0.174999f, 0.479999f, 0.275f, 1.0f, 9};
    // clang-format off
    const RenderCase cases[] = {
        {"stereo, program by name, odd blocks", 2, 44100, 30011,
         {"--program", "warble", "--block", "100"}, warble, nullptr},
        {"long mono at 48 kHz picks mode 8; --set in any case", 1, 48000, 11 * 48000,
         {"--program", "9", "--set", "tremolo depth=1", "--set", "Mix = 0.75"}, rotaryDeeper,
         nullptr},
        {"explicit rate mode, single-frame blocks", 2, 44100, 20000,
         {"--program", "Ghosts", "--rate-mode", "96", "--block", "1", "--plugin", gModule},
         ghosts96, nullptr},
        {"unknown rate keeps mode 7 and says so", 2, 22050, 30011,
         {"--program", "Undulate"}, undulate, "rate mode 44.1"},
        {"a rate far above the lamps names the nearest", 2, 192000, 30011,
         {"--program", "Undulate"}, undulate, "; --rate-mode 96 comes nearest (2 times as fast)"},
        {"Sample Rate set directly wins over auto", 2, 44100, 30011,
         {"--program", "Waves", "--set", "Sample Rate=9"}, waves88, nullptr},
        {"Sample Rate by the name of its lamp", 2, 44100, 30011,
         {"--program", "Waves", "--set", "Sample Rate=88.2"}, waves88, nullptr},
        {"parameters by number; a whole mode written as a decimal", 2, 44100, 30011,
         {"--program", "Waves", "--set", "5=9.0"}, waves88, nullptr},
        {"--rate-mode takes the mode numbers as --set does", 2, 44100, 30011,
         {"--program", "Waves", "--rate-mode", "9"}, waves88, nullptr},
    };
    // clang-format on
    for (const RenderCase& c : cases) {
        SCOPED_TRACE(c.what);
        Sound input = testSignal(c.channels, c.rate, c.frames);
        // Each case writes in.wav and out.wav under the same names, so from the second case on the
        // renderer replaces an output that is already there.
        ASSERT_TRUE(writeSound(path("in.wav"), input));
        std::vector<std::string> args = c.options;
        args.push_back(path("in.wav"));
        args.push_back(path("out.wav"));
        ChildResult r = run(args);
        ASSERT_EQ(r.status, 0) << r.err;
        if (c.stderrHas)
            EXPECT_NE(r.err.find(c.stderrHas), std::string::npos) << r.err;
        else
            EXPECT_EQ(r.err, "");

        Sound output = readSound(path("out.wav"));
        EXPECT_EQ(output.format, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
        EXPECT_EQ(output.rate, c.rate);
        // Stereo comes out for mono input too. The test stops here if not, as the frame and
        // channel arithmetic below counts on two channels.
        ASSERT_EQ(output.channels, 2);
        Sound expected = referenceRender(input, c.expected);
        // The loop below indexes both lists up to the expected size, so a difference in length has
        // to end the test first.
        ASSERT_EQ(output.samples.size(), expected.samples.size());
        // The counter goes up just where two samples differ, and first is set when it was still 0,
        // so it keeps the earliest index. The comparison is exact, with no tolerance.
        size_t mismatches = 0, first = 0;
        for (size_t i = 0; i < expected.samples.size(); ++i)
            if (output.samples[i] != expected.samples[i] && mismatches++ == 0) first = i;
        // An index in interleaved stereo gives frame and channel by halving: 7 is frame 3, channel
        // 1.
        EXPECT_EQ(mismatches, 0u) << "first at frame " << first / 2 << " channel " << first % 2
                                  << ": " << output.samples[first]
                                  << " != " << expected.samples[first];
        EXPECT_TRUE(strayFiles({"in.wav", "out.wav"}).empty());
    }
}

TEST_F(RenderTest, ListShowsTheSettingsAsAHostDoes) {
    // With no --rate the list is worked out for 44.1 kHz, and lamp 48 slows the speeds by 44.1 /
    // 48. The tremolo's full range of about 24.5 Hz becomes 22.5 Hz, so a knob at 0.14 reads 0.14
    // * 22.5 = 3.15 Hz.
    ChildResult r =
        run({"--list", "--program", "SlowHand", "--set", "Mix=0.25", "--rate-mode", "48"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The VST host's texts, and beside them each in its unit at 44.1 kHz
    // with lamp 48 lit (a speed runs slow there) and as the knob's value.
    for (const char* text :
         {"Wurli Classic", "*  3  SlowHand", "9  Rotary", "at 44100 Hz",
          "1.000000 amount   100 %       1 of 0 to 1",
          "0.140000 amount   3.15 Hz     0.14 of 0 to 1",
          "0.250000 percent  25 %        0.25 of 0 to 1", "8 Hz       lamp 48 kHz\n",
          "0 to 22.5 Hz (tremolo) and 0 to 11.3 Hz (panner)",
          "takes\na whole number from 7 to 10, or a lamp: 44.1, 48, 88.2, 96"})
        EXPECT_NE(r.out.find(text), std::string::npos) << text << " missing in\n" << r.out;
}

// A knob in its unit: Hz at the rate and the lamp in force when it is set
// (lamp 48 picked for 48 kHz, then 44.1), which the list then shows at 44.1.
TEST_F(RenderTest, SettingsInPercentAndHertz) {
    // The options act in order. Under lamp 48, 4.3 Hz of about 24.5 Hz sets the knob near 0.1755.
    // Lamp 44.1 keeps that knob but runs it 48 / 44.1 times as fast, so the list shows 4.68 Hz.
    // Panner Speed is set after the switch, so its 6 Hz is listed unchanged. Moving the Sample
    // Rate option would change these numbers.
    ChildResult r = run({"--list", "--rate", "48000", "--set", "Mix=50%", "--set",
                         "Tremolo Speed=4.3Hz", "--set", "Sample Rate=44.1", "--set",
                         "Panner Speed = 6 hz", "--set", "Stereo Panner=12.5 %"});
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* text : {"0.175529 amount   4.68 Hz", "0.450049 amount   6 Hz",
                             "0.125000 amount   12.5 %", "0.500000 percent  50 %"})
        EXPECT_NE(r.out.find(text), std::string::npos) << text << " missing in\n" << r.out;
}

TEST_F(RenderTest, PlotIsACompactLabelledChart) {
    // No input is named: the plot is made from the settings, the length and the rate alone.
    ChildResult r = run(
        {"--program", "Warble", "--plot", path("gain.svg"), "--seconds", "30", "--rate", "96000"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::string svg = slurp(path("gain.svg"));
    // Searching backwards from position 0 can match just at the start, so this asks whether the
    // text begins with the tag.
    EXPECT_EQ(svg.rfind("<svg", 0), 0u);
    for (const char* text :
         {"Time (s)", "Gain", "Left channel", "Right channel", "Warble", ">30<", "96000 Hz"})
        EXPECT_NE(svg.find(text), std::string::npos) << text;
    // Thirty seconds at 96 kHz are 2.88 million frames; the chart stays small.
    EXPECT_LT(svg.size(), 100000u);
    EXPECT_TRUE(strayFiles({"gain.svg"}).empty());
}

TEST_F(RenderTest, DemoIsAFixedStereoSoundThatRendersThroughAProgram) {
    ASSERT_EQ(run({"--demo", path("demo.wav")}).status, 0);
    ASSERT_EQ(run({"--demo", path("again.wav")}).status, 0);
    // Whole files are compared, headers included, so nothing in them may depend on the time or on
    // chance.
    EXPECT_EQ(slurp(path("demo.wav")), slurp(path("again.wav")));
    Sound demo = readSound(path("demo.wav"));
    EXPECT_EQ(demo.rate, 44100);
    EXPECT_EQ(demo.channels, 2);
    // Four seconds at 44100 frames a second, 176400 frames.
    EXPECT_EQ(demo.frames(), 4u * 44100);
    float peak = 0;
    for (float x : demo.samples)
        peak = std::max(peak, std::fabs(x));
    EXPECT_GT(peak, 0.5f);
    // A peak below full scale lets the demo go into integer formats unclipped.
    EXPECT_LT(peak, 1.0f);

    ChildResult r = run({"--program", "Waves", path("demo.wav"), path("waves.wav")});
    ASSERT_EQ(r.status, 0) << r.err;
    // The effect neither adds a tail nor drops frames at the end.
    EXPECT_EQ(readSound(path("waves.wav")).frames(), demo.frames());
}

// Integer output clips what lies beyond full scale; the run says how much,
// once, and still succeeds. Float output keeps it all.
TEST_F(RenderTest, ClippingIsCountedAndWarnedOfOnce) {
    const ReferenceSettings dry{0.635f, 0.175f, 0.0f, 0.0f, 0.0f, 7};
    Sound loud = testSignal(2, 44100, 20000, 1.1); // peaks at 2.0
    ASSERT_TRUE(writeSound(path("loud.wav"), loud));
    // Counted on the model's output, not on the input, since the output is what gets converted.
    // Each sample beyond 1 in size adds one, left and right counted apart; a sample of exactly 1
    // does not count.
    size_t beyond = 0;
    for (float x : referenceRender(loud, dry).samples)
        beyond += std::fabs(x) > 1.0f;
    // Makes sure that there is plenty to clip, so the warning below is put to a real count.
    ASSERT_GT(beyond, 1000u);
    const struct {
        const char* subtype;
        bool clips;
    } cases[] = {{"pcm16", true}, {"pcm24", true}, {"float", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.subtype);
        ChildResult r =
            run({"--set", "Mix=0", "--subtype", c.subtype, path("loud.wav"), path("out.wav")});
        EXPECT_EQ(r.status, 0) << r.err;
        // The whole of stderr is compared, not searched, so a second warning or a line for each
        // block would fail.
        if (c.clips)
            EXPECT_EQ(r.err, "daruriv-render: warning: " + std::to_string(beyond) +
                                 " samples were beyond full scale (peak 2) and are clipped in '" +
                                 path("out.wav") + "'; --subtype float keeps them\n");
        else
            EXPECT_EQ(r.err, "");
    }
}

// Where libsndfile writes MP3, an MP3 (also one named .wav) renders to WAV
// as PCM: the container cannot hold MPEG samples, whatever its format check says.
TEST_F(RenderTest, CompressedInputGetsASampleFormatTheOutputHolds) {
    Sound sound = testSignal(2, 44100, 44100, 0.05);
    sound.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    if (!writeSound(path("in.mp3"), sound)) GTEST_SKIP() << "this libsndfile writes no MP3";
    // The copy holds MP3 data under a .wav name, so the renderer has to go by what the file
    // contains.
    ASSERT_EQ(std::system(("cp '" + path("in.mp3") + "' '" + path("mp3.wav") + "'").c_str()), 0);
    for (const char* input : {"in.mp3", "mp3.wav"}) {
        SCOPED_TRACE(input);
        ChildResult r = run({path(input), path("out.wav")});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.err.find("cannot hold MPEG Layer III samples: writing Signed 24 bit PCM"),
                  std::string::npos)
            << r.err;
        EXPECT_EQ(readSound(path("out.wav")).format, SF_FORMAT_WAV | SF_FORMAT_PCM_24);
    }
    // The fallback to PCM is for runs that leave the sample format open. One that asks for mp3 in
    // a WAV by name is refused with status 2.
    ChildResult r = run({"--format", "wav", "--subtype", "mp3", path("in.mp3"), path("o.wav")});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--subtype mp3 cannot be written to WAV"), std::string::npos) << r.err;
}

TEST_F(RenderTest, DemoTakesTheFormatItsNameAsks) {
    // The ending decides the container, in upper or lower case, and a name without an ending gets
    // WAV.
    const struct {
        const char* name;
        int major;
    } cases[] = {{"demo.flac", SF_FORMAT_FLAC},
                 {"demo.mp3", SF_FORMAT_MPEG},
                 {"demo.WAV", SF_FORMAT_WAV},
                 {"demo", SF_FORMAT_WAV}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChildResult r = run({"--demo", path(c.name)});
        ASSERT_EQ(r.status, 0) << r.err;
        const Sound demo = readSound(path(c.name));
        // libsndfile packs container and sample format into one number; the mask keeps the
        // container, so the sample format is left open here.
        EXPECT_EQ(demo.format & SF_FORMAT_TYPEMASK, c.major);
        EXPECT_EQ(demo.channels, 2);
    }
}

// The user's own module folder is $HOME/.vst, as for the hosts, whatever the
// passwd entry says.
TEST_F(RenderTest, FindsTheModuleInHomeDotVst) {
    // mkdir makes one level at a time, so home has to come before home/.vst.
    for (const char* folder : {"bin", "home", "home/.vst", "elsewhere"})
        ASSERT_EQ(mkdir(path(folder).c_str(), 0755), 0);
    const std::string renderer = path("bin/daruriv-render");
    // The copy runs from a folder that holds no module. As the same copy fails below when HOME
    // names an empty folder, the first run must have found the module through home/.vst.
    ASSERT_EQ(std::system(("cp '" + gRenderer + "' '" + renderer + "'").c_str()), 0);
    ASSERT_EQ(symlink(gModule.c_str(), path("home/.vst/Daruriv.so").c_str()), 0);
    ChildResult found = runChild({renderer, "--list"}, {dir, {{"HOME", path("home")}}, 0});
    EXPECT_EQ(found.status, 0) << found.err;
    EXPECT_NE(found.out.find("Warble"), std::string::npos);
    ChildResult missing = runChild({renderer, "--list"}, {dir, {{"HOME", path("elsewhere")}}, 0});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("cannot find Daruriv.so"), std::string::npos) << missing.err;
}

// A row without the last value gets no limit. The message needs to be just a part of the line,
// which lets a row leave out paths that change from run to run.
struct ErrorCase {
    const char* what;
    std::vector<std::string> args; // IN, OUT, TEXT, DIR and FOLDER are replaced
    std::string message;           // part of the one line on stderr
    rlim_t fileSizeLimit = 0;      // bytes a process may write to one file; 0: no limit
};

// Everything in the folder, symbolic links as their targets' names.
std::map<std::string, std::string> folderContents(const std::string& dir) {
    // Two of these maps are equal when the same names hold the same bytes and each link still
    // names the same target. Taken before and after a run, they show files added, removed or
    // changed.
    std::map<std::string, std::string> contents;
    DIR* folder = opendir(dir.c_str());
    while (dirent* entry = readdir(folder)) {
        std::string name = entry->d_name, path = dir + "/" + name;
        if (name == "." || name == "..") continue;
        char target[4096];
        // readlink() fails on anything that is not a link, which is how the two kinds are told
        // apart. It writes no terminating zero, so the string is built from the length. The link
        // is not followed, so one replaced by a copy of its target shows up as a change.
        ssize_t length = readlink(path.c_str(), target, sizeof target);
        contents[name] =
            length >= 0 ? "link to " + std::string(target, size_t(length)) : slurp(path);
    }
    closedir(folder);
    return contents;
}

TEST_F(RenderTest, BadInputFailsWithOneLineAndTouchesNoFile) {
    // clang-format off
    const ErrorCase cases[] = {
        {"missing input", {"DIR/none.wav", "OUT"}, "none.wav': No such file or directory"},
        {"input that is not sound", {"TEXT", "OUT"}, "not a sound file"},
        {"input with three channels", {"DIR/three.wav", "OUT"}, "3 channels"},
        {"unknown program name", {"--program", "Nope", "IN", "OUT"}, "unknown program 'Nope'"},
        {"program index out of range", {"--program", "10", "IN", "OUT"}, "unknown program 10"},
        {"unknown parameter", {"--set", "Depth=1", "IN", "OUT"}, "unknown parameter 'Depth'"},
        {"value that is not a number", {"--set", "Mix=loud", "IN", "OUT"}, "'loud' is not a number"},
        {"knob above its range", {"--set", "Mix=1.5", "IN", "OUT"}, "'1.5' is outside its range (0 to 1, or 0 to 100 %)"},
        {"knob below its range", {"--set", "Tremolo Depth=-0.1", "IN", "OUT"}, "(0 to 1, or 0 to 100 %)"},
        {"speed above its range", {"--set", "Tremolo Speed=25 Hz", "IN", "OUT"}, "'25 Hz' is outside its range (0 to 1, or 0 to 24.5 Hz)"},
        {"knob in another's unit", {"--set", "Mix=5 Hz", "IN", "OUT"}, "'5 Hz' is not a number (it takes 0 to 1, or 0 to 100 %)"},
        {"rate mode above its range", {"--set", "Sample Rate=11", "IN", "OUT"}, "'11' is not a rate mode: a whole number from 7 to 10, or a lamp: 44.1, 48, 88.2, 96"},
        {"rate mode between two modes", {"--set", "Sample Rate=7.5", "IN", "OUT"}, "'7.5' is not a rate mode: a whole number"},
        {"--rate-mode between two modes", {"--rate-mode", "7.5", "IN", "OUT"}, "--rate-mode: '7.5' is not a rate mode"},
        {"parameter number out of range", {"--set", "6=1", "IN", "OUT"}, "unknown parameter 6: parameters are numbered 0 to 5"},
        {"output folder missing", {"IN", "DIR/sub/none/out.wav"}, "cannot write"},
        {"plot folder missing", {"--plot", "DIR/sub/none/p.svg", "IN", "OUT"}, "cannot write"},
        {"output is the input", {"IN", "IN"}, "it is the input file"},
        {"output is the input spelled otherwise", {"IN", "DIR/../FOLDER/./in.wav"}, "it is the input file"},
        {"output is a hard link to the input", {"IN", "DIR/hard.wav"}, "it is the input file"},
        {"output is a symbolic link to the input", {"IN", "DIR/link.wav"}, "it is the input file"},
        {"plot onto the output", {"--plot", "DIR/o.svg", "IN", "DIR/o.svg"}, "it is OUTPUT too"},
        {"output is a device", {"IN", "/dev/null"}, "'/dev/null': it is not a regular file"},
        {"- for the input", {"-", "OUT"}, "standard input and output are not supported"},
        {"- for the output", {"IN", "-"}, "standard input and output are not supported"},
        {"--seconds with an input", {"--seconds", "3", "IN", "OUT"}, "--seconds would be ignored"},
        {"--program with --demo", {"--demo", "OUT", "--program", "Warble"}, "--program would be ignored"},
        {"--set with --demo", {"--set", "Mix=0.5", "--demo", "OUT"}, "--set would be ignored"},
        {"--demo with an input", {"--demo", "OUT", "IN"}, "--demo writes the demo sound on its own"},
        {"--format without an output", {"--format", "wav", "--list"}, "--format would be ignored"},
        {"--plot to a name that is not .svg", {"--plot", "DIR/gain.png"}, "does not end in .svg"},
        {"module that is no module", {"--plugin", "TEXT", "IN", "OUT"}, "cannot load module"},
        {"unknown output format", {"--format", "xyz", "IN", "OUT"}, "unknown --format 'xyz'"},
        {"sample format the container lacks", {"--subtype", "vorbis", "IN", "OUT"}, "--subtype"},
        {"unknown option", {"--louder", "IN", "OUT"}, "unknown option '--louder'"},
        {"missing output", {"IN"}, "missing OUTPUT"},
        // A disk that fills up: libsndfile's "System error : File too large."
        {"write that fails half-way", {"IN", "OUT"}, "out.wav': File too large", 16384},
    };
    // clang-format on
    ASSERT_TRUE(writeSound(path("in.wav"), testSignal(2, 44100, 10000)));
    ASSERT_TRUE(writeSound(path("three.wav"), testSignal(3, 44100, 1000)));
    // The unnamed stream closes at the end of the statement, so the text is in the file before the
    // snapshot is taken.
    std::ofstream(path("notes.txt")) << "not audio\n";
    // A hard link is the same file under a second, equally real path. Comparing paths, even
    // resolved ones, cannot show that it is the input.
    ASSERT_EQ(link(path("in.wav").c_str(), path("hard.wav").c_str()), 0);
    ASSERT_EQ(symlink("in.wav", path("link.wav").c_str()), 0);
    // Taken after the last fixture is in place, as each case is compared with it.
    const std::map<std::string, std::string> before = folderContents(dir);
    // The folder's last path part, for the case that leaves the folder and comes back in: for
    // /tmp/x the argument becomes /tmp/x/../x/./in.wav, another spelling of the input.
    std::string folderName = dir.substr(dir.find_last_of('/') + 1);
    // IN, OUT and TEXT count just as whole arguments, and DIR just at the start, where its three
    // letters give way to the folder's path. FOLDER may stand anywhere and is replaced once.
    auto expand = [&](const std::string& arg) {
        if (arg == "IN") return path("in.wav");
        if (arg == "OUT") return path("out.wav");
        if (arg == "TEXT") return path("notes.txt");
        std::string text = arg.rfind("DIR", 0) == 0 ? dir + arg.substr(3) : arg;
        if (size_t at = text.find("FOLDER"); at != std::string::npos)
            text.replace(at, 6, folderName);
        return text;
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args;
        for (const std::string& a : c.args)
            args.push_back(expand(a));
        ChildResult r = run(args, c.fileSizeLimit);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "not one line: " << r.err;
        // libsndfile puts a space on both sides of the colon in its system errors, so this pattern
        // gives away a message passed on unchanged.
        EXPECT_EQ(r.err.find(" : "), std::string::npos) << "libsndfile's wording: " << r.err;
        EXPECT_EQ(r.out, "");
        // This also covers the output: out.wav is not in the snapshot, so the write that fails
        // half-way must leave no partial file.
        EXPECT_TRUE(folderContents(dir) == before) << "a file was touched";
    }
}

TEST_F(RenderTest, OutputThroughASymbolicLinkReachesItsTarget) {
    ASSERT_TRUE(writeSound(path("in.wav"), testSignal(2, 44100, 3000)));
    ASSERT_EQ(mkdir(path("takes").c_str(), 0755), 0);
    std::ofstream(path("takes/old.wav")) << "last week's take\n";
    // A relative target is resolved from the folder the link is in. The second link has an
    // absolute target that does not exist yet, so the renderer must create the file it names.
    ASSERT_EQ(symlink("takes/old.wav", path("existing.wav").c_str()), 0);
    ASSERT_EQ(symlink(path("takes/new.wav").c_str(), path("dangling.wav").c_str()), 0);
    for (const char* link : {"existing.wav", "dangling.wav"}) {
        SCOPED_TRACE(link);
        ChildResult r = run({"--program", "Warble", path("in.wav"), path(link)});
        ASSERT_EQ(r.status, 0) << r.err;
        char target[4096] = {};
        // readlink() gives -1 for a regular file, which is what would be here had the renderer put
        // a new file in the link's place.
        EXPECT_GT(readlink(path(link).c_str(), target, sizeof target - 1), 0) << "no longer a link";
        EXPECT_EQ(readSound(path(link)).frames(), 3000u);
    }
    // Read by their own names this time. old.wav held a line of text before, so finding 3000
    // frames in it shows that its contents were replaced.
    EXPECT_EQ(readSound(path("takes/old.wav")).frames(), 3000u);
    EXPECT_EQ(readSound(path("takes/new.wav")).frames(), 3000u);
    EXPECT_TRUE(strayFiles({"in.wav", "takes", "existing.wav", "dangling.wav"}).empty());
}

// The header promises more than the file holds: a warning with both lengths,
// and the frames that are there are rendered.
TEST_F(RenderTest, CutShortInputWarnsWithBothLengths) {
    const struct {
        int format;
        const char* name;
    } cases[] = {{SF_FORMAT_WAV | SF_FORMAT_PCM_16, "cut.wav"},
                 {SF_FORMAT_AIFF | SF_FORMAT_PCM_24, "cut.aiff"},
                 {SF_FORMAT_WAV | SF_FORMAT_FLOAT, "cut-float.wav"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Sound sound = testSignal(2, 44100, 20000);
        sound.format = c.format;
        ASSERT_TRUE(writeSound(path(c.name), sound));
        // A 16 bit stereo frame takes 4 bytes, so 20000 frames need 80000 and the cut leaves just
        // under 10000. At 24 bit it leaves under 6667, and in float under 5000.
        ASSERT_EQ(truncate(path(c.name).c_str(), 40000), 0);
        // The number left depends on the size of each format's header, so it is read back from the
        // cut file instead of being worked out here.
        size_t held = readSound(path(c.name)).frames();
        // If the cut took no frames away, the warning would have nothing to report.
        ASSERT_LT(held, 20000u);
        ChildResult r = run({path(c.name), path("out.wav")});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.err.find("warning: '" + path(c.name) +
                             "' is cut short: its header promises "
                             "20000 frames, the file holds " +
                             std::to_string(held)),
                  std::string::npos)
            << r.err;
        EXPECT_EQ(readSound(path("out.wav")).frames(), held);
    }
}

TEST_F(RenderTest, VersionAndHelp) {
    ChildResult version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "daruriv-render " + gVersion + "\n");
    ChildResult help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* text :
         {"Usage:", "knobs take 0 to 1", "7 to 10, or a lamp: 44.1, 48, 88.2, 96",
          "(default 44100)", "--version"})
        EXPECT_NE(help.out.find(text), std::string::npos) << text;
}

} // namespace

int main(int argc, char** argv) {
    // GoogleTest's own flags are removed here, before the rest is counted and taken by position.
    testing::InitGoogleTest(&argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: render_test DARURIV-RENDER DARURIV.SO VERSION\n");
        return 2;
    }
    gRenderer = argv[1];
    gModule = argv[2];
    gVersion = argv[3];
    return RUN_ALL_TESTS();
}
