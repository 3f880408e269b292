// Reader of the module's bitmaps at scale 1: uncompressed 24-bit BMP with a
// 40-byte info header and no palette. The larger scales are packed
// (packed_pixels.h) into the same decoded form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct DecodedBitmap {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels; // 0x00RRGGBB, top row first, width * height
};

// Any other format, or a truncated file, gives an empty (0 x 0) bitmap.
DecodedBitmap decodeBmp24(const uint8_t* data, size_t size);
