// Reader of the one bitmap format the module carries: uncompressed 24-bit
// BMP with a 40-byte info header and no palette.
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
