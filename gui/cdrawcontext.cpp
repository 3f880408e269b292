/*
 * Fills the part of a rectangle that lies on the surface, row by row.
 */
#include "gui/cdrawcontext.h"

#include <algorithm>

void CDrawContext::fillRect(const CRect& rect, const CColor& color) {
    const CRect area = rect.intersected(getBounds());
    for (int32_t y = area.top; y < area.bottom; ++y)
        std::fill(row(y) + area.left, row(y) + area.right, color.rgb());
}
