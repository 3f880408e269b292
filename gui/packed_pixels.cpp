/*
 * Packs pixels into the format the header describes and unpacks them again. Both directions walk
 * the image once and keep the same two pieces of state, the last pixel and the 64 colour slots, so
 * that a chunk means the same on either side. That holds only while both update this state alike:
 * a change to slotOf, to the starting values or to when a slot is written has to be made in both
 * loops, and data packed before it would unpack to wrong colours. The packer tries the short
 * chunks first; the unpacker checks each read against the size.
 */
#include "gui/packed_pixels.h"

#include <array>

namespace {

constexpr uint8_t kMagic[4] = {'D', 'R', 'p', 'x'};
constexpr size_t kHeader = 12;

constexpr uint8_t kIndex = 0x00, kDiff = 0x40, kLuma = 0x80, kRun = 0xc0, kRgb = 0xfe;
// The longest run gets the tag 0xc0 | 61 = 0xfd, just below kRgb.
constexpr uint32_t kMaxRun = 62; // 11111110 and 11111111 are not runs

using Slots = std::array<uint32_t, 64>;

// 0x102030 gives 16 * 3 + 32 * 5 + 48 * 7 = 544, and 544 & 63 is slot 32.
int slotOf(uint32_t p) {
    return int(((p >> 16 & 0xff) * 3 + (p >> 8 & 0xff) * 5 + (p & 0xff) * 7) & 63);
}

uint32_t le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(uint8_t(v >> shift));
}

// The change of one channel from a to b, wrapped into -128..127.
int change(uint32_t a, uint32_t b, int shift) {
    // The cast to uint8_t drops the higher channels and wraps the rest: from 250 to 4 the
    // difference -246 becomes 10.
    return int(int8_t(uint8_t((b >> shift) - (a >> shift))));
}
uint32_t rgb(int r, int g, int b) {
    return uint32_t(r & 0xff) << 16 | uint32_t(g & 0xff) << 8 | uint32_t(b & 0xff);
}

} // namespace

std::vector<uint8_t> packPixels(int width, int height, const std::vector<uint32_t>& pixels) {
    if (width <= 0 || height <= 0) return {};
    const uint64_t count = uint64_t(width) * uint64_t(height);
    if (count > kMaxPackedPixels || pixels.size() != count) return {};

    std::vector<uint8_t> out(kMagic, kMagic + 4);
    put32(out, uint32_t(width));
    put32(out, uint32_t(height));
    out.reserve(kHeader + pixels.size() / 2);
    Slots slots{};
    uint32_t last = 0, run = 0;
    for (uint32_t raw : pixels) {
        const uint32_t p = raw & 0xffffff;
        if (p == last) {
            // A full run goes out at once: 100 equal pixels become 0xfd for 62 and 0xe5 for 38.
            if (++run == kMaxRun) {
                out.push_back(uint8_t(kRun | (run - 1)));
                run = 0;
            }
            continue;
        }
        if (run) {
            out.push_back(uint8_t(kRun | (run - 1)));
            run = 0;
        }
        const int slot = slotOf(p);
        if (slots[size_t(slot)] == p) {
            out.push_back(uint8_t(kIndex | slot));
        } else {
            slots[size_t(slot)] = p;
            const int dr = change(last, p, 16), dg = change(last, p, 8), db = change(last, p, 0);
            const int rg = dr - dg, bg = db - dg;
            if (dr >= -2 && dr <= 1 && dg >= -2 && dg <= 1 && db >= -2 && db <= 1) {
                out.push_back(uint8_t(kDiff | (dr + 2) << 4 | (dg + 2) << 2 | (db + 2)));
            } else if (dg >= -32 && dg <= 31 && rg >= -8 && rg <= 7 && bg >= -8 && bg <= 7) {
                // Changes of 12, 10 and 5 in red, green and blue give the bytes 0xaa and 0xa3.
                out.push_back(uint8_t(kLuma | (dg + 32)));
                out.push_back(uint8_t((rg + 8) << 4 | (bg + 8)));
            } else {
                out.push_back(kRgb);
                out.push_back(uint8_t(p >> 16));
                out.push_back(uint8_t(p >> 8));
                out.push_back(uint8_t(p));
            }
        }
        last = p;
    }
    if (run) out.push_back(uint8_t(kRun | (run - 1)));
    return out;
}

DecodedBitmap unpackPixels(const uint8_t* data, size_t size) {
    // Stays 0 x 0 until all chunks are read, so every early return is a refusal.
    DecodedBitmap out;
    if (!data || size < kHeader) return out;
    for (size_t i = 0; i < 4; ++i)
        if (data[i] != kMagic[i]) return out;
    const uint64_t width = le32(data + 4), height = le32(data + 8);
    const uint64_t count = width * height; // each under 2^32: no overflow
    if (width == 0 || height == 0 || count > kMaxPackedPixels) return out;
    // A chunk gives at most a run's pixels: refuse a header that claims more
    // than the data can hold before taking memory for it.
    if ((size - kHeader) < (count + kMaxRun - 1) / kMaxRun) return out;

    // The check above ties this memory to the input, at 62 pixels a byte: 1000 pixels need at
    // least 17 bytes after the header.
    std::vector<uint32_t> pixels(count);
    Slots slots{};
    uint32_t last = 0;
    size_t at = kHeader;
    uint64_t filled = 0;
    while (filled < count) {
        if (at >= size) return out;
        const uint8_t tag = data[at++];
        uint32_t p;
        if (tag >= kRun && tag < kRgb) {
            const uint32_t run = uint32_t(tag & 0x3f) + 1;
            if (run > count - filled) return out;
            for (uint32_t i = 0; i < run; ++i)
                pixels[filled++] = last;
            continue;
        }
        if (tag == kRgb) {
            if (size - at < 3) return out;
            p = rgb(data[at], data[at + 1], data[at + 2]);
            at += 3;
        } else if (tag > kRgb) {
            return out;
        } else if (tag >= kLuma) {
            if (at >= size) return out;
            const uint8_t second = data[at++];
            const int dg = (tag & 0x3f) - 32;
            const int dr = dg + (second >> 4) - 8, db = dg + (second & 0x0f) - 8;
            // rgb keeps the low 8 bits of each sum, which matches the wrap in change: 250 + 10 is
            // 260, stored as 4.
            p = rgb(int(last >> 16) + dr, int(last >> 8 & 0xff) + dg, int(last & 0xff) + db);
        } else if (tag >= kDiff) {
            p = rgb(int(last >> 16) + (tag >> 4 & 3) - 2,
                    int(last >> 8 & 0xff) + (tag >> 2 & 3) - 2, int(last & 0xff) + (tag & 3) - 2);
        } else {
            p = slots[tag];
        }
        // After an index chunk from the packer this rewrites the same colour. Runs skip it, as
        // their colour is in its slot already.
        slots[size_t(slotOf(p))] = p;
        pixels[filled++] = p;
        last = p;
    }
    if (at != size) return out;
    out.width = int(width);
    out.height = int(height);
    out.pixels = std::move(pixels);
    return out;
}
