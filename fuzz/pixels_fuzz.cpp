// A coverage-guided check of the packed bitmap reader: any input must give
// either nothing or a whole image of 0x00RRGGBB pixels, which packs and
// reads back to itself. AddressSanitizer and UndefinedBehaviorSanitizer see
// every read and write.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "gui/packed_pixels.h"

namespace {

[[noreturn]] void finding(const char* what) {
    std::fprintf(stderr, "daruriv-fuzz-pixels: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const DecodedBitmap image = unpackPixels(data, size);
    if (image.width == 0 || image.height == 0) {
        if (image.width || image.height || !image.pixels.empty()) finding("half an empty image");
        return 0;
    }
    if (image.pixels.size() != size_t(image.width) * size_t(image.height))
        finding("pixels and sizes disagree");
    for (uint32_t p : image.pixels)
        if (p > 0xffffff) finding("a pixel with its top byte set");
    const std::vector<uint8_t> packed = packPixels(image.width, image.height, image.pixels);
    const DecodedBitmap again = unpackPixels(packed.data(), packed.size());
    if (again.width != image.width || again.height != image.height || again.pixels != image.pixels)
        finding("packed again, the image reads back otherwise");
    return 0;
}
