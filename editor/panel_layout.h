// Where the panel's controls stand and how their images are cut: the one
// table that the editor builds its controls from and the artwork generator
// paints the recesses and sockets under. Plain numbers, so the generator needs
// no toolkit.
#pragma once

#include <cstdint>

#include "info/parameters.h"

constexpr int32_t kPanelWidth = 253;
constexpr int32_t kPanelHeight = 400;

// Right and bottom are exclusive, in window pixels from the top left.
struct ControlPlace {
    int32_t tag; // a knob's parameter, a lamp's rate mode
    int32_t left, top, right, bottom;
};

// In the order the knobs are added, which Tab follows: the top row left to
// right, the second row, then mix.
constexpr int32_t kNumKnobs = 5;
inline constexpr ControlPlace kKnobPlaces[kNumKnobs] = {
    {kTremoloDepth, 48, 150, 96, 198}, {kStereoPanner, 154, 150, 202, 198},
    {kTremoloSpeed, 45, 227, 93, 275}, {kPannerSpeed, 156, 227, 204, 275},
    {kMix, 104, 275, 152, 323},
};

// A lamp for each rate mode, in their order: 44.1, 48, 88.2 and 96 kHz.
constexpr int32_t kNumLamps = kNumRateModes;
inline constexpr ControlPlace kLampPlaces[kNumLamps] = {
    {kRateModes[0].mode, 48, 341, 61, 354},
    {kRateModes[1].mode, 78, 341, 91, 354},
    {kRateModes[2].mode, 160, 341, 173, 354},
    {kRateModes[3].mode, 190, 341, 203, 354},
};

// The knob strip: images of a knob's size stacked top to bottom. The lamp:
// off above, on below.
constexpr int32_t kKnobImages = 128;
constexpr int32_t kKnobImageSize = 48;
constexpr int32_t kLampImageSize = 13;

// The colours left out when the knobs and lamps are drawn over the panel.
struct KeyColor {
    uint8_t red, green, blue;
};
inline constexpr KeyColor kKnobKeyColor{24, 0, 26};
inline constexpr KeyColor kLampKeyColor{0, 0, 0};
