// The module's own lossless format for its larger bitmaps, which as BMP
// would take several times the room: a 12-byte header ("DRpx", width and
// height as little-endian 32-bit numbers), then one chunk per pixel or run
// of pixels, top row first:
//   00iiiiii              the colour in slot i of the recent colours
//   01rrggbb              red, green, blue each 2 bits off the last pixel (-2..1)
//   10gggggg rrrrbbbb     green 6 bits off (-32..31), red and blue 4 bits off
//                         green's change (-8..7)
//   11nnnnnn              the last pixel n + 1 more times (n up to 61)
//   11111110 r g b        the colour itself
// Changes wrap around 256. A colour goes to slot (3r + 5g + 7b) mod 64 once
// it is seen; the last pixel starts black and the slots all black.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "gui/bmp.h"

// The largest image either side accepts, in pixels.
constexpr uint64_t kMaxPackedPixels = uint64_t(64) << 20;

// `pixels` holds width * height of 0x00RRGGBB, top row first; its top byte is
// ignored. Empty if the sizes do not agree or are out of range.
std::vector<uint8_t> packPixels(int width, int height, const std::vector<uint32_t>& pixels);

// Any input that is not exactly one packed image (truncated, trailing bytes,
// a run past its end, sizes that are zero, over the limit or more than the
// data can hold) gives an empty (0 x 0) bitmap.
DecodedBitmap unpackPixels(const uint8_t* data, size_t size);
