// Identifiers of the module's bitmap resources.
#pragma once

#define kBitmapBackground 128
#define kBitmapKnobStrip 129
#define kBitmapRateLamp 130
