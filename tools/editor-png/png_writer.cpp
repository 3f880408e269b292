/*
 * Packs 32-bit pixels into three-byte RGB rows and has libpng write them to a file, handing errors
 * back as text instead of throwing them. writePng() prepares the buffers before it opens the file,
 * then passes encode() the open stream and row pointers. If encoding or flushing fails, the file
 * is closed and removed.
 */
#include "tools/editor-png/png_writer.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Closes the stream on every way out of writePng(); a null f means there is nothing left to close.
struct File {
    FILE* f;
    ~File() {
        if (f) std::fclose(f);
    }
};

// Kept apart from any C++ object with a destructor: libpng reports errors
// by longjmp back here.
bool encode(FILE* out, const std::vector<png_bytep>& rows, int width, int height) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // A null info covers both failed allocations, as it is also null when png is.
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // setjmp returns 0 on the first pass; an error in a libpng call below comes back here with a
    // nonzero value.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, const_cast<png_bytepp>(rows.data()));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

std::string writePng(const std::string& path, const uint32_t* pixels, int width, int height) {
    if (width <= 0 || height <= 0) return "the window has no pixels";
    // Widened before multiplying, so that a large window does not overflow int.
    std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3);
    for (size_t i = 0; i < size_t(width) * size_t(height); ++i) {
        // The casts keep the low byte of each shift: 0x00123456 becomes 0x12, 0x34, 0x56.
        rgb[3 * i] = uint8_t(pixels[i] >> 16);
        rgb[3 * i + 1] = uint8_t(pixels[i] >> 8);
        rgb[3 * i + 2] = uint8_t(pixels[i]);
    }
    // These pointers lead into rgb, which must not be resized until encode() returns.
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        rows[size_t(y)] = &rgb[size_t(y) * size_t(width) * 3];

    File file{std::fopen(path.c_str(), "wb")};
    if (!file.f) return "cannot write '" + path + "': " + std::strerror(errno);
    std::string failure;
    if (!encode(file.f, rows, width, height))
        failure = "the PNG encoder failed";
    else if (std::fflush(file.f) != 0 || std::ferror(file.f))
        failure = std::strerror(errno);
    if (failure.empty()) return "";
    // No half-written picture is left behind.
    std::fclose(file.f);
    // Keeps the destructor from closing the stream a second time.
    file.f = nullptr;
    std::remove(path.c_str());
    return "cannot write '" + path + "': " + failure;
}
