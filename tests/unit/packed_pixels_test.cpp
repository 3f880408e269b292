// The packed bitmap format: the committed files and edge images come back
// exactly, each kind of chunk has the bytes the format's header describes,
// and any damaged input gives an empty bitmap without reading past its end
// (each is copied to the end of a page that faults).
#include "gui/packed_pixels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/guarded_bytes.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A file that can't be opened gives no bytes rather than an error. The tests notice it by the
// width or size they assert right after.
Bytes readFile(const std::string& name) {
    std::ifstream in(std::string(DARURIV_RESOURCE_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The unpacked bitmap of bytes that end where a page no one may touch begins.
DecodedBitmap unpackGuarded(const Bytes& bytes) {
    // Sized to the input exactly, so that reading even one byte too many faults instead of passing
    // unnoticed.
    GuardedBytes guarded(bytes.size());
    // An empty vector may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!bytes.empty()) std::memcpy(guarded.data(), bytes.data(), bytes.size());
    return unpackPixels(reinterpret_cast<const uint8_t*>(guarded.data()), bytes.size());
}

// Twelve bytes: four of magic, then width and height, each with its lowest byte first. A width of
// 2 is 02 00 00 00.
Bytes header(uint32_t width, uint32_t height) {
    Bytes b = {'D', 'R', 'p', 'x'};
    for (uint32_t v : {width, height})
        for (int shift = 0; shift < 32; shift += 8)
            b.push_back(uint8_t(v >> shift));
    return b;
}

// The left side is taken by value, so header and chunks can be joined in one expression without
// changing either operand.
Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

void expectEmpty(const DecodedBitmap& b) {
    EXPECT_EQ(b.width, 0);
    EXPECT_EQ(b.height, 0);
    EXPECT_TRUE(b.pixels.empty());
}

// Packing has to repeat the stored bytes, not just the picture. A change in which chunk the packer
// chooses fails here even if the result still unpacks correctly.
TEST(PackedPixels, CommittedFilesUnpackAndPackBackToTheSameBytes) {
    const char* files[] = {"background@1.5x.pix", "knob@1.5x.pix", "lamp@1.5x.pix",
                           "background@2x.pix",   "knob@2x.pix",   "lamp@2x.pix",
                           "background@3x.pix",   "knob@3x.pix",   "lamp@3x.pix"};
    for (const char* name : files) {
        SCOPED_TRACE(name);
        const Bytes bytes = readFile(name);
        const DecodedBitmap b = unpackPixels(bytes.data(), bytes.size());
        ASSERT_GT(b.width, 0);
        ASSERT_EQ(b.pixels.size(), size_t(b.width) * size_t(b.height));
        // Compared inside EXPECT_TRUE so that a failure does not print whole files.
        EXPECT_TRUE(packPixels(b.width, b.height, b.pixels) == bytes);
    }
}

TEST(PackedPixels, CommittedBmpsComeBackExactly) {
    for (const char* name : {"background.bmp", "knob.bmp", "lamp.bmp"}) {
        SCOPED_TRACE(name);
        const Bytes bmp = readFile(name);
        // The pixels of the BMP decoder are the reference; the packed form must return them and
        // also be smaller than the BMP.
        const DecodedBitmap in = decodeBmp24(bmp.data(), bmp.size());
        ASSERT_GT(in.width, 0);
        const Bytes packed = packPixels(in.width, in.height, in.pixels);
        EXPECT_LT(packed.size(), bmp.size());
        const DecodedBitmap out = unpackGuarded(packed);
        EXPECT_EQ(out.width, in.width);
        EXPECT_EQ(out.height, in.height);
        EXPECT_TRUE(out.pixels == in.pixels);
    }
}

std::vector<uint32_t> repeat(uint32_t colour, size_t n) {
    return std::vector<uint32_t>(n, colour);
}

std::vector<uint32_t> noise(size_t n) {
    std::vector<uint32_t> p(n);
    // A fixed seed gives the same image on each run. The shift by 8 leaves the top byte 0, as it
    // is in unpacked pixels, so the two can be compared directly.
    uint32_t s = 12345;
    for (uint32_t& v : p) {
        s = s * 1664525u + 1013904223u;
        v = s >> 8;
    }
    return p;
}

// Runs of every length around the longest chunk, after a change of colour;
// steps that wrap around 0 and 255; a colour that comes back from the slots.
std::vector<uint32_t> mixed() {
    std::vector<uint32_t> p;
    // The longest run chunk holds 62 pixels, so 63 and 125 need one more chunk than 62 and 124.
    // Adding the length to the colour keeps neighbouring runs from merging.
    for (size_t run : {1, 2, 61, 62, 63, 124, 125, 200}) {
        const std::vector<uint32_t> r = repeat(0x204060u + uint32_t(run), run);
        p.insert(p.end(), r.begin(), r.end());
    }
    // From 0x000000 to 0xffffff is a step of -1 in each channel once it wraps. The last colour,
    // 0x204061, is that of the first run.
    for (uint32_t v : {0x000000u, 0xffffffu, 0x000000u, 0x01ff00u, 0xfe01ffu, 0x123456u, 0x1e3456u,
                       0x163d5bu, 0x123456u, 0x80ff7fu, 0x204061u})
        p.push_back(v);
    return p;
}

// Width times height must equal the number of pixels, or packPixels returns nothing.
struct RoundTrip {
    const char* what;
    int width, height;
    std::vector<uint32_t> pixels;
};

TEST(PackedPixels, EdgeImagesComeBackExactly) {
    const RoundTrip cases[] = {
        {"1x1 black, the starting colour", 1, 1, {0x000000}},
        {"1x1 white", 1, 1, {0xffffff}},
        {"a run of 62, one chunk", 62, 1, repeat(0x336699, 62)},
        {"a run of 63", 1, 63, repeat(0x336699, 63)},
        {"a black run over several chunks", 7, 100, repeat(0, 700)},
        {"runs, wrapping steps and slots", 1, int(mixed().size()), mixed()},
        {"noise: colours given whole", 37, 23, noise(37 * 23)},
    };
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes packed = packPixels(c.width, c.height, c.pixels);
        // The 12 bytes of header and at least one chunk.
        ASSERT_GE(packed.size(), 13u);
        const DecodedBitmap out = unpackGuarded(packed);
        EXPECT_EQ(out.width, c.width);
        EXPECT_EQ(out.height, c.height);
        EXPECT_TRUE(out.pixels == c.pixels);
    }
}

TEST(PackedPixels, TheTopByteIsIgnored) {
    const DecodedBitmap out = unpackGuarded(packPixels(2, 1, {0xff123456u, 0x80123456u}));
    EXPECT_EQ(out.pixels, (std::vector<uint32_t>{0x123456u, 0x123456u}));
}

struct Chunks {
    const char* what;
    std::vector<uint32_t> pixels; // one row
    Bytes chunks;                 // after the header
};

// The bytes of each kind of chunk, so that files packed today still read.
TEST(PackedPixels, EachKindOfChunkHasItsBytes) {
    const Chunks cases[] = {
        {"black: a run of the starting colour", {0x000000}, {0xc0}},
        {"62 black, then one more", repeat(0, 63), {0xfd, 0xc0}},
        {"small steps", {0x010101, 0x000000}, {0x7f, 0x00}},
        {"small steps that wrap", {0xffffff}, {0x55}},
        {"green steps with red and blue near them, to the ends of their ranges",
         {0x0a0a0a, 0x121a21, 0xeafa08},
         {0xaa, 0x88, 0xb0, 0x0f, 0x80, 0x0f}},
        {"a whole colour", {0x808080}, {0xfe, 0x80, 0x80, 0x80}},
        {"colours back from their slots",
         {0x123456, 0x000000, 0x123456},
         {0xfe, 0x12, 0x34, 0x56, 0x00, 0x14}},
    };
    for (const Chunks& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes expected = header(uint32_t(c.pixels.size()), 1) + c.chunks;
        // Both directions are checked against the literal bytes, since a packer and an unpacker
        // that changed together would still pass a round trip.
        EXPECT_TRUE(packPixels(int(c.pixels.size()), 1, c.pixels) == expected);
        EXPECT_EQ(unpackGuarded(expected).pixels, c.pixels);
    }
}

TEST(PackedPixels, PackingRefusesSizesThatDoNotAgree) {
    EXPECT_TRUE(packPixels(0, 1, {}).empty());
    EXPECT_TRUE(packPixels(1, 0, {}).empty());
    // The product of -1 and -1 is 1 and agrees with the single pixel, so the signs have to be
    // tested on their own.
    EXPECT_TRUE(packPixels(-1, -1, {0}).empty());
    EXPECT_TRUE(packPixels(2, 2, {0, 0, 0}).empty());
    EXPECT_TRUE(packPixels(1, 1, {0, 0}).empty());
}

struct Corrupt {
    const char* what;
    Bytes bytes;
};

TEST(PackedPixels, DamagedInputGivesAnEmptyBitmap) {
    // One whole colour and a run of one: exactly the two pixels that the header announces.
    const Bytes valid = header(2, 1) + Bytes{0xfe, 1, 2, 3, 0xc0};
    // The damaged versions prove something only if the undamaged bytes unpack.
    ASSERT_EQ(unpackGuarded(valid).width, 2);
    Bytes wrongMagic = valid;
    wrongMagic[3] = 'X';
    // Some sizes are chosen for their arithmetic: 0x10000 squared is 0 in 32 bits, and 1000 run
    // chunks hold at most 62000 of the 16 million pixels in 4000 x 4000. 0xc1 is a run of two, one
    // too few for a width of 3 and one too many for a width of 1.
    const Corrupt cases[] = {
        {"nothing", {}},
        {"a header cut short", Bytes(valid.begin(), valid.begin() + 11)},
        {"no chunks", header(2, 1)},
        {"another magic", wrongMagic},
        {"zero width", header(0, 1) + Bytes{0xc0}},
        {"zero height", header(1, 0) + Bytes{0xc0}},
        {"one pixel over the limit", header(8192, 8193) + Bytes(200000, 0xfd)},
        {"sizes that overflow 32 bits", header(0x10000, 0x10000) + Bytes{0xfd}},
        {"the largest sizes", header(0xffffffff, 0xffffffff) + Bytes{0xfd}},
        {"more pixels than the data can hold", header(4000, 4000) + Bytes(1000, 0xfd)},
        {"pixels missing at the end", header(3, 1) + Bytes{0xc1}},
        {"a run past the end", header(1, 1) + Bytes{0xc1}},
        {"a whole colour cut short", header(1, 1) + Bytes{0xfe, 1, 2}},
        {"a green step cut short", header(1, 1) + Bytes{0xaa}},
        {"the unused chunk", header(1, 1) + Bytes{0xff}},
        {"a byte after the last pixel", valid + Bytes{0x00}},
    };
    for (const Corrupt& c : cases) {
        SCOPED_TRACE(c.what);
        expectEmpty(unpackGuarded(c.bytes));
    }
    // A null pointer is refused even when the length claims there are bytes.
    expectEmpty(unpackPixels(nullptr, 100));
}

TEST(PackedPixels, EveryCutOfAFileGivesAnEmptyBitmap) {
    const Bytes lamp = readFile("lamp@2x.pix");
    // More than the header, so that the cuts also fall between and inside chunks.
    ASSERT_GT(lamp.size(), 12u);
    // Stops one short of the full length, because the whole file is valid.
    for (size_t n = 0; n < lamp.size(); ++n) {
        const DecodedBitmap b = unpackGuarded(Bytes(lamp.begin(), lamp.begin() + long(n)));
        ASSERT_EQ(b.width, 0) << "cut at " << n;
        ASSERT_TRUE(b.pixels.empty()) << "cut at " << n;
    }
}

} // namespace
