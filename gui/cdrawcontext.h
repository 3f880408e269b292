// Drawing target: a 32-bit offscreen surface, 0x00RRGGBB per pixel, rows top
// to bottom without padding. The context does not own the pixels.
#pragma once

#include <cstdint>

#include "gui/geometry.h"

class CDrawContext {
public:
    CDrawContext(uint32_t* pixels, int32_t width, int32_t height)
        : pixels(pixels), width(width), height(height) {}

    int32_t getWidth() const { return width; }
    int32_t getHeight() const { return height; }
    CRect getBounds() const { return CRect(0, 0, width, height); }
    uint32_t* row(int32_t y) { return pixels + intptr_t(y) * width; }
    uint32_t getPixel(int32_t x, int32_t y) const { return pixels[intptr_t(y) * width + x]; }

    void fillRect(const CRect& rect, const CColor& color);

private:
    uint32_t* pixels;
    int32_t width;
    int32_t height;
};
