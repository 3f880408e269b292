/*
 * Both constructors end in adopt, which takes decoded pixels only when their count matches the
 * stated size, so a loaded bitmap has a usable pixel pointer. Resource pixels come from a
 * process-wide cache of weak references; pixels given directly get a holder of their own. Both
 * kinds of drawing go through blit, which does the clipping once and leaves the choice for each
 * pixel to the function passed in.
 */
#include "gui/cbitmap.h"

#include <map>
#include <mutex>
#include <utility>

#include "gui/platform.h"

namespace {

// The decoded resources that some bitmap still holds, by identifier.
std::shared_ptr<const DecodedBitmap> sharedResource(int32_t id) {
    static std::mutex lock; // editors are made on the host's threads
    static std::map<int32_t, std::weak_ptr<const DecodedBitmap>> decoded;
    const std::lock_guard<std::mutex> hold(lock);
    std::weak_ptr<const DecodedBitmap>& slot = decoded[id];
    if (std::shared_ptr<const DecodedBitmap> image = slot.lock()) return image;
    // Decoding happens under the lock, so a second thread asking for the same id waits and then
    // finds this image.
    auto image = std::make_shared<const DecodedBitmap>(loadBitmapResource(id));
    slot = image;
    return image;
}

} // namespace

CBitmap::CBitmap(int32_t resourceId) : resourceId(resourceId) {
    adopt(sharedResource(resourceId));
}

CBitmap::CBitmap(int32_t width, int32_t height, std::vector<uint32_t> pixels) {
    DecodedBitmap given;
    given.width = width;
    given.height = height;
    given.pixels = std::move(pixels);
    adopt(std::make_shared<const DecodedBitmap>(std::move(given)));
}

void CBitmap::adopt(std::shared_ptr<const DecodedBitmap> decoded) {
    // Rejected pixels leave the bitmap 0 x 0 with a null pointer, which blit never reads because
    // it checks isLoaded first.
    if (decoded->width > 0 && decoded->height > 0 &&
        decoded->pixels.size() == size_t(decoded->width) * size_t(decoded->height)) {
        width = decoded->width;
        height = decoded->height;
        // Points into the vector that image keeps alive; moving the shared pointer does not move
        // the pixels.
        pixels = decoded->pixels.data();
        image = std::move(decoded);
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
    // With dest.left 50 and offset.x 10 the source starts at surface x 40, and surface x 50 reads
    // column 50 + (10 - 50) = 10.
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
