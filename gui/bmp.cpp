/*
 * Turns an uncompressed 24-bit bitmap held in memory into 32-bit pixels, top row first. The header
 * and the extent of the pixel data are checked before the result is filled in, so a refused input
 * returns the empty bitmap.
 */
#include "gui/bmp.h"

namespace {

uint32_t le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t le16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}

constexpr size_t kFileHeader = 14;
constexpr size_t kInfoHeader = 40;
constexpr int32_t kMaxSide = 1 << 15;

} // namespace

DecodedBitmap decodeBmp24(const uint8_t* data, size_t size) {
    DecodedBitmap out;
    if (!data || size < kFileHeader + kInfoHeader || data[0] != 'B' || data[1] != 'M') return out;
    const uint8_t* info = data + kFileHeader;
    const uint32_t pixelOffset = le32(data + 10);
    const int32_t width = int32_t(le32(info + 4));
    const int32_t rawHeight = int32_t(le32(info + 8));
    if (le32(info) != kInfoHeader || le16(info + 12) != 1 || le16(info + 14) != 24 ||
        le32(info + 16) != 0 || le32(info + 32) != 0)
        return out;
    // Only bottom-up rows, as resource compilers store them.
    if (width <= 0 || width > kMaxSide || rawHeight <= 0 || rawHeight > kMaxSide) return out;
    // Stored rows are padded to a multiple of four bytes: a width of 5 has 15 bytes of colour and
    // a stride of 16.
    const size_t stride = (size_t(width) * 3 + 3) & ~size_t(3);
    // The offset test comes first so that the subtraction cannot wrap, and dividing avoids a
    // product of stride and height.
    if (pixelOffset < kFileHeader + kInfoHeader || pixelOffset > size ||
        (size - pixelOffset) / stride < size_t(rawHeight))
        return out;

    out.width = width;
    out.height = rawHeight;
    out.pixels.resize(size_t(width) * size_t(rawHeight));
    for (int32_t y = 0; y < rawHeight; ++y) {
        // The file's last row is the top one.
        const uint8_t* row = data + pixelOffset + size_t(rawHeight - 1 - y) * stride;
        uint32_t* dst = &out.pixels[size_t(y) * size_t(width)];
        for (int32_t x = 0; x < width; ++x, row += 3)
            dst[x] = uint32_t(row[2]) << 16 | uint32_t(row[1]) << 8 | row[0];
    }
    return out;
}
