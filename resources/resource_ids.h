// Identifiers of the module's bitmap resources.
#pragma once

// At scale 1, as 24-bit BMP files.
#define kBitmapBackground 128
#define kBitmapKnobStrip 129
#define kBitmapRateLamp 130

// The same bitmaps at the larger scales, in the packed format of
// gui/packed_pixels.h. The k-th larger scale (k = 1, 2, 3: 1.5x, 2x, 3x) adds
// k * kBitmapScaleStep to the identifier at scale 1: the knob strip at 2x is
// 129 + 2 * 100 = 329. Macros, so that the resource script uses them too.
#define kBitmapScaleStep 100
#define kBitmapAtScale(id, k) ((id) + kBitmapScaleStep * (k))
