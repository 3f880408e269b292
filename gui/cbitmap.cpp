#include "gui/cbitmap.h"

#include <utility>

#include "gui/platform.h"

CBitmap::CBitmap(int32_t resourceId) : resourceId(resourceId) {
    DecodedBitmap image = loadBitmapResource(resourceId);
    if (image.width > 0 && image.height > 0 &&
        image.pixels.size() == size_t(image.width) * size_t(image.height)) {
        width = image.width;
        height = image.height;
        pixels = std::move(image.pixels);
    }
}

CBitmap::CBitmap(int32_t width, int32_t height, std::vector<uint32_t> pixels) {
    if (width > 0 && height > 0 && pixels.size() == size_t(width) * size_t(height)) {
        this->width = width;
        this->height = height;
        this->pixels = std::move(pixels);
    }
}

void CBitmap::setTransparentColor(const CColor& color) {
    transparentColor = color;
    hasTransparentColor = true;
}

template <class Put>
void CBitmap::blit(CDrawContext* context, const CRect& dest, const CPoint& offset, Put put) {
    if (!context || !isLoaded()) return;
    // The source area, moved into surface coordinates, limits the destination.
    CRect source(0, 0, width, height);
    source.offset(dest.left - offset.x, dest.top - offset.y);
    const CRect area = dest.intersected(source).intersected(context->getBounds());
    for (int32_t y = area.top; y < area.bottom; ++y) {
        const uint32_t* src = &pixels[size_t(y - dest.top + offset.y) * width];
        const int32_t dx = offset.x - dest.left;
        uint32_t* dst = context->row(y);
        for (int32_t x = area.left; x < area.right; ++x)
            put(dst[x], src[x + dx]);
    }
}

void CBitmap::draw(CDrawContext* context, const CRect& dest, const CPoint& offset) {
    blit(context, dest, offset, [](uint32_t& dst, uint32_t src) { dst = src; });
}

void CBitmap::drawTransparent(CDrawContext* context, const CRect& dest, const CPoint& offset) {
    if (!hasTransparentColor) return draw(context, dest, offset);
    const uint32_t key = transparentColor.rgb();
    blit(context, dest, offset, [key](uint32_t& dst, uint32_t src) {
        if ((src & 0xFFFFFFu) != key) dst = src;
    });
}
