// daruriv-editor-png as a user runs it: the renderer's way of naming programs
// and parameters, its checks and exit status, its help and version.
// usage: editor_png_test DARURIV-EDITOR-PNG VERSION
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"

namespace {

// Runs the picture tool as a child process and judges it by exit status, captured text and the PNG
// it leaves behind. main() stores the tool's path and the expected version in these globals before
// any test starts, and the fixture's run() puts that path in front of a test's arguments. Pictures
// go into the temporary folder that TempFolderTest makes for the test. Two tests call runChild()
// themselves or compare bytes, because they need an environment variable or the exact picture.
std::string gTool, gVersion;

class EditorPngTest : public TempFolderTest {
protected:
    // The list is taken by value, so putting the tool's path in front leaves the caller's own list
    // as it was. The child gets no extra environment and no limit on file size.
    ChildResult run(std::vector<std::string> args) const {
        args.insert(args.begin(), gTool);
        return runChild(args, {dir, {}, 0});
    }
};

TEST_F(EditorPngTest, NamesAndNumbersGiveTheSamePicture) {
    // Each row asks for program 2, Warble, with Mix at one half and Sample Rate at mode 9, whose
    // lamp is 88.2. Between them the rows cover numbers, names in any case, the joined
    // --option=value form, spaces around the equals sign, and percent.
    const std::vector<std::string> spellings[] = {
        {"--program", "2", "--set", "4=0.5", "--set", "5=9"},
        {"--program", "Warble", "--set", "Mix=0.5", "--set", "Sample Rate=88.2"},
        {"--program=warble", "--set=mix = 0.5", "--set", "sample rate=9"},
        {"--program", "Warble", "--set", "Mix=50%", "--set", "Sample Rate=9"},
    };
    std::string first;
    for (size_t i = 0; i < std::size(spellings); ++i) {
        std::vector<std::string> args = spellings[i];
        args.push_back(path("editor.png"));
        ChildResult r = run(args);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        const std::string png = slurp(path("editor.png"));
        // A PNG starts with a byte that is not a letter, so the three letters are looked for from
        // index 1.
        EXPECT_EQ(png.substr(1, 3), "PNG");
        if (i == 0)
            first = png;
        else
            EXPECT_TRUE(png == first) << "spelling " << i << " draws another picture";
    }
    // Without this, a tool that ignored its settings and drew one fixed picture would pass the
    // loop above.
    const ChildResult other = run({"--program", "Rotary", path("rotary.png")});
    ASSERT_EQ(other.status, 0) << other.err;
    EXPECT_FALSE(slurp(path("rotary.png")) == first);
}

// The width and height in a PNG's header.
std::pair<uint32_t, uint32_t> pngSize(const std::string& png) {
    // PNG stores numbers with the high byte first: 00 00 01 90 gives 1 * 256 + 144 = 400. The cast
    // to uint8_t comes first because char may be signed, and a byte such as 0xfd would then spread
    // ones over the higher bits.
    auto be32 = [&](size_t at) {
        return uint32_t(uint8_t(png[at])) << 24 | uint32_t(uint8_t(png[at + 1])) << 16 |
               uint32_t(uint8_t(png[at + 2])) << 8 | uint32_t(uint8_t(png[at + 3]));
    };
    // The 8 byte signature and the first chunk's length and type take 16 bytes; width and height
    // follow and end at byte 24. Anything shorter gives 0 by 0, which matches no expected size.
    return png.size() >= 24 ? std::pair{be32(16), be32(20)} : std::pair{0u, 0u};
}

// At the scale asked, whatever the user's setting for hosts; a scale between
// two drawn ones draws the smaller.
TEST_F(EditorPngTest, AtTheScaleAsked) {
    // Sizes are multiples of 253 by 400. At 1.5 the width of 379.5 becomes 380; 2.9 falls back to
    // the drawn scale 2, and 4 to the largest drawn, 3.
    const struct {
        const char* scale;
        uint32_t width, height;
    } cases[] = {{"1", 253, 400},   {"1.5", 380, 600}, {"2", 506, 800},
                 {"2.9", 506, 800}, {"3", 759, 1200},  {"4", 759, 1200}};
    for (const auto& c : cases) {
        const ChildResult r = runChild({gTool, "--scale", c.scale, path("scaled.png")},
                                       {dir, {{"DARURIV_SCALE", "1.5"}}, 0});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(pngSize(slurp(path("scaled.png"))), std::pair(c.width, c.height)) << c.scale;
    }
    // With no --scale the variable still has no say: the picture comes out at scale 1.
    ASSERT_EQ(runChild({gTool, path("plain.png")}, {dir, {{"DARURIV_SCALE", "2"}}, 0}).status, 0);
    EXPECT_EQ(pngSize(slurp(path("plain.png"))), std::pair(253u, 400u));
}

TEST_F(EditorPngTest, BadOptionsFailWithOneLineAndWriteNothing) {
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--program", "Nope", "OUT"}, "unknown program 'Nope' (programs: Wurli Classic,"},
        {{"--program", "10", "OUT"}, "unknown program 10: programs are numbered 0 to 9"},
        {{"--set", "6=1", "OUT"}, "unknown parameter 6: parameters are numbered 0 to 5"},
        {{"--set", "4=2", "OUT"}, "--set Mix: '2' is outside its range (0 to 1, or 0 to 100 %)"},
        {{"--set", "Sample Rate=7.5", "OUT"}, "'7.5' is not a rate mode: a whole number from 7"},
        {{"--set", "Mix", "OUT"}, "--set: 'Mix' is not NAME=VALUE"},
        {{"--louder", "OUT"}, "unknown option '--louder'"},
        {{"--scale", "0.5", "OUT"}, "--scale takes a number from 1 to 4, not '0.5'"},
        {{"--scale", "5", "OUT"}, "--scale takes a number from 1 to 4, not '5'"},
        {{"--scale", "2x", "OUT"}, "--scale takes a number from 1 to 4, not '2x'"},
        {{path("x.svg")}, "does not end in .png; the picture is PNG"},
        {{"OUT", path("two.png")}, "too many file arguments"},
        {{}, "missing OUT.png"},
        {{path("none/e.png")}, "cannot write '" + path("none/e.png") + "': No such file"},
    };
    // The cases share one folder, so a picture wrongly written by one case also fails those after
    // it.
    for (const auto& c : cases) {
        std::vector<std::string> args;
        for (const std::string& a : c.args)
            args.push_back(a == "OUT" ? path("out.png") : a);
        SCOPED_TRACE(c.message);
        const ChildResult r = run(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // The first newline must be the last character. An empty text would pass here too, since
        // npos equals 0 - 1 in size_t; the search for the message above rules that out.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "not one line: " << r.err;
        EXPECT_NE(access(path("out.png").c_str(), F_OK), 0) << "a picture was written";
        EXPECT_NE(access(path("x.svg").c_str(), F_OK), 0) << "a picture was written";
    }
}

TEST_F(EditorPngTest, VersionAndHelp) {
    const ChildResult version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "daruriv-editor-png " + gVersion + "\n");
    const ChildResult help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* text : {"Usage: daruriv-editor-png", "--program N|NAME", "0 to 9",
                             "knobs take 0 to 1", "from 7 to 10 or a lamp", "44.1, 48, 88.2, 96"})
        EXPECT_NE(help.out.find(text), std::string::npos) << text;
}

} // namespace

int main(int argc, char** argv) {
    // GoogleTest takes its own flags out of argv first, so the count below sees just the two
    // arguments this test needs.
    testing::InitGoogleTest(&argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: editor_png_test DARURIV-EDITOR-PNG VERSION\n");
        return 2;
    }
    gTool = argv[1];
    gVersion = argv[2];
    return RUN_ALL_TESTS();
}
