// The committed panel bitmaps, read back with the module's own BMP reader:
// the sizes and format the resource loader expects, and the pixel properties
// that the editor's transparent drawing and knob animation rely on. Where the
// generator is built, the committed files must be what it draws now.
#include "gui/bmp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#ifdef DARURIV_ARTWORK_TOOL
#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"
#endif

namespace {

// Checks the panel bitmaps in layers: header fields and sizes from the raw bytes, then identity
// with the generator's output where it is built, then the decoded pixels. readFile() supplies the
// bytes and load() decodes them; Sub picks one image out of a vertical strip, such as a knob
// position or a lamp state. The pixel tests measure distances from an image's centre to tell disc,
// edge and corner apart. This key colour marks the pixels that transparent drawing leaves out.
constexpr uint32_t kKnobKey = 0x18001a; // (24, 0, 26)
constexpr uint32_t kLampKey = 0x000000;
constexpr double kPi = 3.14159265358979323846;

// A file that cannot be opened gives an empty list and no error, so the tests have to check sizes.
// The stream buffer iterators hand over each byte, including those that would count as white
// space.
std::vector<uint8_t> readFile(const std::string& name) {
    std::ifstream in(std::string(DARURIV_RESOURCE_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

DecodedBitmap load(const std::string& name) {
    const std::vector<uint8_t> bytes = readFile(name);
    return decodeBmp24(bytes.data(), bytes.size());
}

// BMP stores the low byte first: 90 01 00 00 is 0x90 + 1 * 256 = 400. Four bytes must be there
// from the given offset.
uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
           uint32_t(b[at + 3]) << 24;
}

// Pixels are 0xRRGGBB, so the knob key 0x18001a splits into 24, 0 and 26.
int red(uint32_t p) {
    return int(p >> 16 & 0xff);
}
int green(uint32_t p) {
    return int(p >> 8 & 0xff);
}
int blue(uint32_t p) {
    return int(p & 0xff);
}

// Keeps a reference, so the bitmap must outlive it.
struct Sub {
    const DecodedBitmap& bmp;
    int top; // first row of the image inside the strip
    // Rows count downwards from the image's top, and nothing checks the range. For knob image 3,
    // top is 144, and at(5, 2) reads pixel 146 * 48 + 5 = 7013.
    uint32_t at(int x, int y) const {
        return bmp.pixels[size_t(top + y) * size_t(bmp.width) + size_t(x)];
    }
};

// Measured from the middle of the pixel, hence the halves: with a centre of 24, columns 23 and 24
// lie equally far from it.
double distance(int x, int y, double c) {
    return std::hypot(x + 0.5 - c, y + 0.5 - c);
}

struct FileCase {
    const char* name;
    int width, height;
};

TEST(ArtworkFiles, AreUncompressed24BitBottomUpWithTheirSizes) {
    const FileCase cases[] = {
        {"background.bmp", 253, 400}, {"knob.bmp", 48, 6144}, {"lamp.bmp", 13, 26}};
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> b = readFile(c.name);
        // The fields read below end at byte 50, so a shorter file must stop the test here.
        ASSERT_GE(b.size(), 54u);
        // BMP rows are padded to a multiple of 4 bytes. A width of 253 needs 759 and takes 760, so
        // the background file has 54 + 760 * 400 = 304054 bytes.
        const uint32_t stride = (uint32_t(c.width) * 3 + 3) & ~3u;
        EXPECT_EQ(le32(b, 10), 54u) << "pixels right after the headers, no palette";
        EXPECT_EQ(le32(b, 14), 40u);
        EXPECT_EQ(le32(b, 18), uint32_t(c.width));
        EXPECT_EQ(le32(b, 22), uint32_t(c.height)) << "positive height: bottom-up rows";
        EXPECT_EQ(b[28] | b[29] << 8, 24);
        EXPECT_EQ(le32(b, 30), 0u) << "uncompressed";
        EXPECT_EQ(le32(b, 46), 0u) << "no colour table";
        EXPECT_EQ(b.size(), 54u + stride * uint32_t(c.height));
        const DecodedBitmap bmp = decodeBmp24(b.data(), b.size());
        EXPECT_EQ(bmp.width, c.width);
        EXPECT_EQ(bmp.height, c.height);
    }
}

#ifdef DARURIV_ARTWORK_TOOL
// What the artwork target draws: BMP files at scale 1, packed files at the others.
struct DrawnScale {
    const char* scale;
    const char* files[3];
};
constexpr DrawnScale kDrawnScales[] = {
    {"1", {"background.bmp", "knob.bmp", "lamp.bmp"}},
    {"1.5", {"background@1.5x.pix", "knob@1.5x.pix", "lamp@1.5x.pix"}},
    {"2", {"background@2x.pix", "knob@2x.pix", "lamp@2x.pix"}},
    {"3", {"background@3x.pix", "knob@3x.pix", "lamp@3x.pix"}},
};

class ArtworkGenerator : public TempFolderTest {};

TEST_F(ArtworkGenerator, DrawsTheCommittedFilesAtEveryScale) {
    ChildOptions output;
    // The generator's captured output goes into the folder under a stem that matches none of the
    // artwork names.
    output.outputStem = path("generator");
    for (const DrawnScale& s : kDrawnScales) {
        SCOPED_TRACE(std::string("scale ") + s.scale);
        const ChildResult run = runChild({DARURIV_ARTWORK_TOOL, dir, "--scale", s.scale}, output);
        ASSERT_EQ(run.status, 0) << run.err;
        for (const char* name : s.files) {
            const std::vector<uint8_t> committed = readFile(name);
            const std::string drawn = slurp(path(name));
            // An empty committed file would compare equal to an empty drawn one.
            ASSERT_FALSE(committed.empty()) << name;
            // Sizes are compared first, because std::equal takes its length from the committed
            // file and would read past a shorter drawn one.
            EXPECT_TRUE(drawn.size() == committed.size() &&
                        std::equal(committed.begin(), committed.end(),
                                   reinterpret_cast<const uint8_t*>(drawn.data())))
                << name << " is not what the generator draws: build the artwork target";
        }
    }
}
#else
// Has the same name as the real test, so a build without the generator reports it as skipped.
TEST(ArtworkGenerator, DrawsTheCommittedFilesAtEveryScale) {
    GTEST_SKIP() << "no artwork generator in this build (it needs cairo)";
}
#endif

// The strip is decoded once and shared by the tests of this suite, which just read it. Image n
// starts at row 48 * n, for n from 0 to 127.
class KnobStrip : public ::testing::Test {
protected:
    static void SetUpTestSuite() { strip = new DecodedBitmap(load("knob.bmp")); }
    static void TearDownTestSuite() { delete strip; }
    static Sub image(int n) { return {*strip, 48 * n}; }
    static DecodedBitmap* strip;
};
DecodedBitmap* KnobStrip::strip = nullptr;

// Transparent drawing leaves out exactly the key colour: it must fill the
// corners and never appear on the disc, and the disc's anti-aliased edge must
// not carry a purple tint from being blended against the key.
TEST_F(KnobStrip, KeyColourExactlyOutsideTheDiscAndNoFringe) {
    ASSERT_EQ(strip->height, 6144);
    for (int n = 0; n < 128; ++n) {
        const Sub img = image(n);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 48; ++x) {
                // Between 20.5 and 22 from the centre lies the blended edge, where a pixel may be
                // the key or not; there just the test for purple applies.
                const uint32_t p = img.at(x, y);
                const double d = distance(x, y, 24.0);
                if (d > 22.0) {
                    ASSERT_EQ(p, kKnobKey) << "image " << n << " at " << x << "," << y;
                } else if (d < 20.5) {
                    ASSERT_NE(p, kKnobKey) << "image " << n << " at " << x << "," << y;
                }
                // Purple means red and blue both more than 6 above green. The key itself is purple
                // by this measure, so it is left out below.
                const bool purple = red(p) > green(p) + 6 && blue(p) > green(p) + 6;
                if (p != kKnobKey) {
                    ASSERT_FALSE(purple) << "fringe in image " << n << " at " << x << "," << y;
                }
            }
    }
}

// Direction, counter-clockwise from three o'clock, of the brightest pixels
// between centre and rim: the white pointer line.
double pointerAngle(const Sub& img) {
    int brightest = 0;
    // The first pass finds the brightest sum of red, green and blue; the second adds up the
    // directions of pixels with at least nine tenths of it. Adding vectors instead of averaging
    // angles avoids the jump between 180 and -180 degrees.
    for (int pass = 0; pass < 2; ++pass) {
        double sx = 0, sy = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 48; ++x) {
                const double d = distance(x, y, 24.0);
                if (d < 8 || d > 19) continue;
                const uint32_t p = img.at(x, y);
                const int lum = red(p) + green(p) + blue(p);
                if (pass == 0) brightest = std::max(brightest, lum);
                if (pass == 1 && lum >= brightest * 9 / 10) {
                    sx += x + 0.5 - 24.0;
                    // Rows grow downwards but the angle is counted with up as positive, so y is
                    // turned over.
                    sy += 24.0 - (y + 0.5);
                }
            }
        if (pass == 1) return std::atan2(sy, sx) * 180.0 / kPi;
    }
    return 0;
}

TEST_F(KnobStrip, PointerSweepsFrom225DegreesClockwiseOver270) {
    for (int n = 0; n < 128; ++n) {
        const double expected = 225.0 - 270.0 * n / 127.0;
        // The expected angle runs from 225 to -45 degrees, while atan2 stays within -180 to 180.
        // At image 0 it gives about -135, and remainder() turns the difference of -360 into 0.
        const double diff = std::remainder(pointerAngle(image(n)) - expected, 360.0);
        EXPECT_LT(std::abs(diff), 4.0) << "image " << n;
    }
}

TEST_F(KnobStrip, AllImagesDiffer) {
    // A set keeps equal images once, so its size falls below 128 as soon as two positions look
    // alike.
    std::set<std::vector<uint32_t>> seen;
    for (int n = 0; n < 128; ++n) {
        const auto first = strip->pixels.begin() + 48 * 48 * n;
        seen.emplace(first, first + 48 * 48);
    }
    EXPECT_EQ(seen.size(), 128u);
}

struct LensColour {
    double r = 0, g = 0, b = 0;
};

// Averages the pixels within 3.5 of the centre, which keeps the rim and its blended edge out of
// the colour.
LensColour lensMean(const Sub& img) {
    LensColour m;
    int count = 0;
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 13; ++x)
            if (distance(x, y, 6.5) < 3.5) {
                const uint32_t p = img.at(x, y);
                m.r += red(p), m.g += green(p), m.b += blue(p);
                ++count;
            }
    m.r /= count, m.g /= count, m.b /= count;
    return m;
}

TEST(RateLamp, BlackOnlyOutsideTheRimAndTheLitLensIsBrighter) {
    const DecodedBitmap lamp = load("lamp.bmp");
    ASSERT_EQ(lamp.width, 13);
    ASSERT_EQ(lamp.height, 26);
    for (int half = 0; half < 2; ++half) {
        // The upper 13 rows show the lamp off, the lower 13 show it lit.
        const Sub img{lamp, 13 * half};
        for (int y = 0; y < 13; ++y)
            for (int x = 0; x < 13; ++x) {
                const double d = distance(x, y, 6.5);
                if (d > 7.3) {
                    EXPECT_EQ(img.at(x, y), kLampKey) << half << ": " << x << "," << y;
                } else if (d < 6.0) {
                    EXPECT_NE(img.at(x, y), kLampKey) << half << ": " << x << "," << y;
                }
            }
    }
    const LensColour off = lensMean({lamp, 0}), on = lensMean({lamp, 13});
    EXPECT_GT(off.g, off.r);
    EXPECT_GT(off.g, off.b);
    EXPECT_GT(on.g, on.r);
    EXPECT_GT(on.g, on.b);
    EXPECT_GT(on.g, off.g + 80);
}

TEST(Background, CarriesNoKeyColourAndFlatFloorsUnderTheControlEdges) {
    const DecodedBitmap bg = load("background.bmp");
    ASSERT_EQ(bg.width, 253);
    ASSERT_EQ(bg.height, 400);
    for (uint32_t p : bg.pixels)
        ASSERT_NE(p, kKnobKey);

    // Left, top and size of the knob and lamp rectangles; the control's edge
    // pixels were blended against the floor just outside its disc.
    struct Well {
        // The last two are the radii, from the rectangle's centre, between which the floor must
        // have one colour.
        int left, top, size;
        double inner, outer;
    };
    const Well wells[] = {
        {48, 150, 48, 21.8, 23.2},  {154, 150, 48, 21.8, 23.2}, {45, 227, 48, 21.8, 23.2},
        {156, 227, 48, 21.8, 23.2}, {104, 275, 48, 21.8, 23.2}, {48, 341, 13, 6.6, 7.0},
        {78, 341, 13, 6.6, 7.0},    {160, 341, 13, 6.6, 7.0},   {190, 341, 13, 6.6, 7.0}};
    for (const Well& w : wells) {
        std::set<uint32_t> floor;
        // The window reaches 2 pixels beyond the rectangle on each side. The lamps need that:
        // their ring goes out to 7.0, while half their size is 6.5. For the well at 48,150 the
        // scan starts at column 46, row 148.
        for (int y = 0; y < w.size + 4; ++y)
            for (int x = 0; x < w.size + 4; ++x) {
                const double d = std::hypot(x - 2 + 0.5 - w.size / 2.0, y - 2 + 0.5 - w.size / 2.0);
                if (d > w.inner && d < w.outer)
                    floor.insert(bg.pixels[size_t(w.top - 2 + y) * 253 + size_t(w.left - 2 + x)]);
            }
        // One colour means a flat floor. An empty set fails here as well, so begin() below has an
        // element to point to.
        ASSERT_EQ(floor.size(), 1u) << "well at " << w.left << "," << w.top;
        const uint32_t p = *floor.begin();
        EXPECT_LT(red(p) + green(p) + blue(p), 90) << "well at " << w.left << "," << w.top;
    }
}

} // namespace
