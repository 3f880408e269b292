// A bitmap in the surface's pixel format, loaded from the module's resources.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gui/bmp.h"
#include "gui/cdrawcontext.h"
#include "gui/creferencecounter.h"
#include "gui/geometry.h"

class CBitmap : public CReferenceCounter {
public:
    // A resource of the module by identifier; 0 x 0 if it cannot be loaded.
    // Its pixels are decoded once and shared, read-only, by every bitmap of
    // the same resource in the process, until the last of them goes.
    explicit CBitmap(int32_t resourceId);
    // Pixels given directly: width * height values, 0x00RRGGBB, top row first.
    CBitmap(int32_t width, int32_t height, std::vector<uint32_t> pixels);

    int32_t getResourceId() const { return resourceId; }
    int32_t getWidth() const { return width; }
    int32_t getHeight() const { return height; }
    bool isLoaded() const { return width > 0 && height > 0; }
    uint32_t getPixel(int32_t x, int32_t y) const { return pixels[size_t(y) * width + x]; }
    const uint32_t* getPixels() const { return pixels; }

    void setTransparentColor(const CColor& color);
    CColor getTransparentColor() const { return transparentColor; }

    // Copies the bitmap area at `offset` into `dest`, clipped to the bitmap,
    // to `dest` and to the surface.
    void draw(CDrawContext* context, const CRect& dest, const CPoint& offset = CPoint());
    // The same, leaving out every pixel whose red, green and blue equal the
    // transparent colour.
    void drawTransparent(CDrawContext* context, const CRect& dest, const CPoint& offset = CPoint());

private:
    template <class Put>
    void blit(CDrawContext* context, const CRect& dest, const CPoint& offset, Put put);

    void adopt(std::shared_ptr<const DecodedBitmap> decoded);

    int32_t resourceId = -1;
    int32_t width = 0;
    int32_t height = 0;
    std::shared_ptr<const DecodedBitmap> image;
    const uint32_t* pixels = nullptr;
    CColor transparentColor{0, 0, 0, 0};
    bool hasTransparentColor = false;
};
