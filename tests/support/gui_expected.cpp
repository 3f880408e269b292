/*
 * Builds the picture the editor should show and describes how a real one differs from it.
 * composeEditor copies the background, then pastes a knob image for each of five parameters and a
 * lamp for each of four rate modes; artwork comes from embedded BMPs at scale 1 and from packed
 * files otherwise. A failed load travels on as an empty Image, which compareImages reports as a
 * size difference from any real picture.
 */
#include "tests/support/gui_expected.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "gui/packed_pixels.h"
#include "resources/embedded.h"

namespace {

uint32_t le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

struct Place {
    int left, top;
};
// Knob places by parameter index, lamp places by rate mode 7..10.
const Place kKnobPlaces[5] = {{48, 150}, {45, 227}, {154, 150}, {156, 227}, {104, 275}};
const Place kLampPlaces[4] = {{48, 341}, {78, 341}, {160, 341}, {190, 341}};
constexpr uint32_t kKnobKey = 0x18001A;
constexpr uint32_t kLampKey = 0x000000;

int scaled(int units, double scale) {
    // Rounds halves up for the non-negative values used here: 45 units at 1.5 give 67.5, so 68.
    return int(units * scale + 0.5);
}

void paste(Image& target, const Image& source, int sourceTop, int size, Place at, uint32_t key) {
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Only the source is clipped; the caller must place the square wholly inside the
            // target.
            if (sourceTop + y >= source.height || x >= source.width) continue;
            const uint32_t p = source.at(x, sourceTop + y);
            if (p != key) target.pixels[size_t(at.top + y) * target.width + at.left + x] = p;
        }
}

} // namespace

Image readBmp(const uint8_t* data, size_t size) {
    Image out;
    // 54 bytes are the 14-byte file header and the 40-byte info header, so the fixed offsets read
    // below exist.
    if (!data || size < 54 || data[0] != 'B' || data[1] != 'M') return out;
    const int width = int(le32(data + 18)), height = int(le32(data + 22));
    // BMP rows are padded to a multiple of 4 bytes: 13 pixels take 39 bytes, stored as 40.
    const size_t offset = le32(data + 10), stride = (size_t(width) * 3 + 3) / 4 * 4;
    if (data[28] != 24 || width <= 0 || height <= 0 || offset + stride * height > size) return out;
    out.width = width;
    out.height = height;
    out.pixels.resize(size_t(width) * height);
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = data + offset + stride * size_t(height - 1 - y);
        for (int x = 0; x < width; ++x)
            out.pixels[size_t(y) * width + x] =
                uint32_t(row[3 * x + 2]) << 16 | uint32_t(row[3 * x + 1]) << 8 | row[3 * x];
    }
    return out;
}

Image resourceImage(int id) {
    const EmbeddedResource res = findEmbeddedResource(id);
    return readBmp(res.data, res.size);
}

Image scaledImage(const char* name, double scale) {
    char path[512];
    // %g drops trailing zeros, so the names end in @1.5x.pix or @2x.pix.
    std::snprintf(path, sizeof path, "%s/%s@%gx.pix", DARURIV_RESOURCE_DIR, name, scale);
    std::ifstream file(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                     std::istreambuf_iterator<char>());
    DecodedBitmap decoded = unpackPixels(bytes.data(), bytes.size());
    Image out;
    out.width = decoded.width;
    out.height = decoded.height;
    out.pixels = std::move(decoded.pixels);
    return out;
}

int knobImageFor(float value, int size) {
    if (value < 0.0f) return 0;
    const int range = size * 127;
    const int y = int(value * float(range));
    // At size 48 the range is 6096: 0.5 gives offset 3048 and image 63, while 1.0 gives 6096,
    // beyond the last offset, and is held at 127.
    return y < range ? y / size : 127;
}

Image composeEditor(const EditorState& state, double scale) {
    const bool one = scale == 1.0;
    Image out = one ? resourceImage(128) : scaledImage("background", scale);
    const Image knob = one ? resourceImage(129) : scaledImage("knob", scale);
    const Image lamp = one ? resourceImage(130) : scaledImage("lamp", scale);
    if (out.pixels.empty()) return out;
    const int knobSize = scaled(48, scale), lampSize = scaled(13, scale);
    auto at = [scale](Place p) { return Place{scaled(p.left, scale), scaled(p.top, scale)}; };
    for (int i = 0; i < 5; ++i)
        paste(out, knob, knobSize * knobImageFor(state.knobs[i], knobSize), knobSize,
              at(kKnobPlaces[i]), kKnobKey);
    for (int mode = 7; mode <= 10; ++mode)
        paste(out, lamp, mode == state.rateMode ? lampSize : 0, lampSize, at(kLampPlaces[mode - 7]),
              kLampKey);
    return out;
}

std::string compareImages(const Image& expected, const Image& actual) {
    char text[160];
    if (expected.width != actual.width || expected.height != actual.height) {
        std::snprintf(text, sizeof text, "size %dx%d, expected %dx%d", actual.width, actual.height,
                      expected.width, expected.height);
        return text;
    }
    size_t differing = 0, first = 0;
    // Runs backwards so that first ends as the lowest differing index, the topmost and then
    // leftmost pixel.
    for (size_t i = expected.pixels.size(); i-- > 0;)
        if (expected.pixels[i] != actual.pixels[i]) {
            ++differing;
            first = i;
        }
    if (!differing) return "";
    const int x = int(first % size_t(expected.width)), y = int(first / size_t(expected.width));
    std::snprintf(text, sizeof text, "%lu pixels differ, first at (%d, %d): %06X, expected %06X",
                  (unsigned long)differing, x, y, unsigned(actual.pixels[first]),
                  unsigned(expected.pixels[first]));
    return text;
}
