// The bitmaps the toolkit loads from the module's resources at every scale:
// each identifier of resource_ids.h gives its image at its size, and the
// larger ones are drawn again, not scaled up, while they still average down
// to the image at scale 1.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "gui/platform.h"
#include "resources/resource_ids.h"

namespace {

struct Sized {
    int k; // the k-th larger scale; 0 for scale 1
    const char* scale;
    int backgroundW, backgroundH, knob, lamp;
};

// round(253 s) x round(400 s); a knob image round(48 s), a lamp round(13 s).
constexpr Sized kScales[] = {
    {0, "1x", 253, 400, 48, 13},
    {1, "1.5x", 380, 600, 72, 20},
    {2, "2x", 506, 800, 96, 26},
    {3, "3x", 759, 1200, 144, 39},
};

struct Expected {
    const char* name;
    int id;
    int width, height;
};

void expectSize(const Expected& e) {
    SCOPED_TRACE(std::string(e.name) + ", id " + std::to_string(e.id));
    const DecodedBitmap b = loadBitmapResource(e.id);
    EXPECT_EQ(b.width, e.width);
    EXPECT_EQ(b.height, e.height);
    EXPECT_EQ(b.pixels.size(), size_t(e.width) * size_t(e.height));
}

TEST(ScaledBitmaps, EachIdentifierGivesItsBitmapAtItsSize) {
    for (const Sized& s : kScales) {
        SCOPED_TRACE(s.scale);
        const Expected bitmaps[] = {
            {"background", kBitmapAtScale(kBitmapBackground, s.k), s.backgroundW, s.backgroundH},
            {"knob strip", kBitmapAtScale(kBitmapKnobStrip, s.k), s.knob, 128 * s.knob},
            {"lamp", kBitmapAtScale(kBitmapRateLamp, s.k), s.lamp, 2 * s.lamp},
        };
        for (const Expected& e : bitmaps)
            expectSize(e);
    }
}

TEST(ScaledBitmaps, IdentifiersOutsideTheRuleGiveNothing) {
    for (int id : {0, 127, 131, 228 - 1, 231, 528, kBitmapAtScale(kBitmapBackground, 4)}) {
        const DecodedBitmap b = loadBitmapResource(id);
        EXPECT_EQ(b.width, 0) << id;
        EXPECT_TRUE(b.pixels.empty()) << id;
    }
}

int channel(uint32_t p, int c) {
    return int(p >> (8 * c) & 0xff);
}

// Each n x n block of `big` averaged, against the pixel of `small` it covers.
struct Comparison {
    double meanDifference[3] = {0, 0, 0}; // per channel, in 0..255
    double varied = 0;                    // blocks whose pixels are not all one colour
};

Comparison averageDown(const DecodedBitmap& big, const DecodedBitmap& small, int n) {
    Comparison out;
    const size_t blocks = size_t(small.width) * size_t(small.height);
    for (int y = 0; y < small.height; ++y)
        for (int x = 0; x < small.width; ++x) {
            int sum[3] = {0, 0, 0};
            bool uniform = true;
            const uint32_t first = big.pixels[size_t(n * y) * size_t(big.width) + size_t(n * x)];
            for (int dy = 0; dy < n; ++dy)
                for (int dx = 0; dx < n; ++dx) {
                    const uint32_t p =
                        big.pixels[size_t(n * y + dy) * size_t(big.width) + size_t(n * x + dx)];
                    uniform = uniform && p == first;
                    for (int c = 0; c < 3; ++c)
                        sum[c] += channel(p, c);
                }
            const uint32_t q = small.pixels[size_t(y) * size_t(small.width) + size_t(x)];
            for (int c = 0; c < 3; ++c)
                out.meanDifference[c] += std::abs(double(sum[c]) / (n * n) - channel(q, c));
            out.varied += uniform ? 0 : 1;
        }
    for (double& d : out.meanDifference)
        d /= double(blocks);
    out.varied /= double(blocks);
    return out;
}

TEST(ScaledBitmaps, WholeMultiplesAverageDownToScale1AndAreNotBlownUp) {
    const int bases[] = {kBitmapBackground, kBitmapKnobStrip, kBitmapRateLamp};
    for (const Sized& s : kScales) {
        const int n = s.k == 2 ? 2 : s.k == 3 ? 3 : 0;
        if (!n) continue;
        for (int base : bases) {
            SCOPED_TRACE(std::string(s.scale) + ", id " + std::to_string(base));
            const DecodedBitmap small = loadBitmapResource(base);
            const DecodedBitmap big = loadBitmapResource(kBitmapAtScale(base, s.k));
            ASSERT_GT(small.width, 0);
            ASSERT_EQ(big.width, n * small.width);
            ASSERT_EQ(big.height, n * small.height);
            const Comparison c = averageDown(big, small, n);
            for (double d : c.meanDifference)
                EXPECT_LT(d, 12.0);
            // A copy of each pixel n x n times would vary in no block.
            EXPECT_GT(c.varied, 0.05);
        }
    }
}

} // namespace
