// Where the panel's controls stand and how their images are cut: the one
// table that the editor builds its controls from and the artwork generator
// paints the recesses and sockets under. Plain numbers, so the generator needs
// no toolkit.
#pragma once

#include <cstdint>

#include "info/parameters.h"

constexpr int32_t kPanelWidth = 253;
constexpr int32_t kPanelHeight = 400;

// A length in panel units at a scale (pixels per unit), rounded to the
// nearest pixel: the one rounding of the panel, its controls and their
// images at every scale.
constexpr int32_t scaledLength(int32_t units, double scale) {
    return int32_t(units * scale + 0.5);
}

// The knob strip: images of a knob's size stacked top to bottom. The lamp:
// off above, on below.
constexpr int32_t kKnobImages = 128;
constexpr int32_t kKnobImageSize = 48;
constexpr int32_t kLampImageSize = 13;

// A label printed on the panel: its text fills the ink box, whose edges are
// inclusive, in window pixels from the top left.
struct PrintedLabel {
    const char* text;
    int32_t left, top, right, bottom;
};

// Right and bottom are exclusive, in window pixels from the top left.
struct ControlPlace {
    int32_t tag; // a knob's parameter, a lamp's rate mode
    int32_t left, top, right, bottom;
    PrintedLabel label; // above the control
};

// Where a control's image lands at a scale, in pixels: its corner and its
// size each rounded, so that every control of one size has images of one size.
struct PixelPlace {
    int32_t left, top, width, height;
};
constexpr PixelPlace pixelPlaceOf(const ControlPlace& place, double scale) {
    return {scaledLength(place.left, scale), scaledLength(place.top, scale),
            scaledLength(place.right - place.left, scale),
            scaledLength(place.bottom - place.top, scale)};
}

constexpr int32_t kNumKnobs = kNumKnobParameters;

// In the order the knobs are added, which Tab follows: the top row left to
// right, the second row, then mix.
inline constexpr ControlPlace kKnobPlaces[kNumKnobs] = {
    {kTremoloDepth, 48, 150, 96, 198, {"DEPTH", 49, 129, 94, 141}},
    {kStereoPanner, 154, 150, 202, 198, {"DEPTH", 158, 129, 203, 141}},
    {kTremoloSpeed, 45, 227, 93, 275, {"SPEED", 49, 205, 93, 217}},
    {kPannerSpeed, 156, 227, 204, 275, {"SPEED", 157, 205, 202, 217}},
    {kMix, 104, 275, 152, 323, {"MIX", 117, 255, 139, 267}},
};

// A lamp for each rate mode, in their order, labelled with its rate in kHz.
constexpr int32_t kNumLamps = kNumRateModes;
inline constexpr ControlPlace kLampPlaces[kNumLamps] = {
    {kRateModes[0].mode, 48, 341, 61, 354, {"44.1", 46, 328, 64, 335}},
    {kRateModes[1].mode, 78, 341, 91, 354, {"48", 79, 328, 90, 335}},
    {kRateModes[2].mode, 160, 341, 173, 354, {"88.2", 158, 328, 178, 335}},
    {kRateModes[3].mode, 190, 341, 203, 354, {"96", 191, 328, 202, 335}},
};

namespace layout_detail {
constexpr bool sameText(const char* a, const char* b, int32_t n) {
    for (int32_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return false;
    return true;
}
constexpr int32_t length(const char* s) {
    int32_t n = 0;
    while (s[n])
        ++n;
    return n;
}
constexpr bool isWhole(const ControlPlace& p) {
    return p.left < p.right && p.top < p.bottom && p.label.text[0] != '\0' &&
           p.label.left <= p.label.right && p.label.top <= p.label.bottom;
}
// Every knob parameter has one row, each of a knob's size.
constexpr bool everyKnobIsPlaced() {
    for (const ParameterInfo& info : kParameterInfo) {
        int32_t rows = 0;
        for (const ControlPlace& p : kKnobPlaces)
            rows += p.tag == info.index;
        if (rows != (isStepped(info) ? 0 : 1)) return false;
    }
    for (const ControlPlace& p : kKnobPlaces)
        if (!isWhole(p) || p.right - p.left != kKnobImageSize || p.bottom - p.top != kKnobImageSize)
            return false;
    return true;
}
// Each rate mode's lamp in its order, labelled with the start of its name.
constexpr bool everyLampIsPlaced() {
    for (int32_t i = 0; i < kNumLamps; ++i) {
        const ControlPlace& p = kLampPlaces[i];
        const char* name = kRateModes[i].label;
        const int32_t n = length(p.label.text);
        if (p.tag != kRateModes[i].mode || !isWhole(p) || !sameText(p.label.text, name, n) ||
            name[n] != ' ' || p.right - p.left != kLampImageSize ||
            p.bottom - p.top != kLampImageSize)
            return false;
    }
    return true;
}
} // namespace layout_detail
static_assert(layout_detail::everyKnobIsPlaced(), "a knob's row is missing or half-written");
static_assert(layout_detail::everyLampIsPlaced(), "a lamp's row is missing or half-written");

// The slot of a parameter's knob, and of a rate mode's lamp, in their rows.
constexpr int32_t knobSlotOf(int32_t parameter) {
    for (int32_t i = 0; i < kNumKnobs; ++i)
        if (kKnobPlaces[i].tag == parameter) return i;
    return -1;
}
constexpr int32_t lampSlotOf(int32_t mode) {
    for (int32_t i = 0; i < kNumLamps; ++i)
        if (kLampPlaces[i].tag == mode) return i;
    return -1;
}

// The two columns of knobs, each under its printed name, which thin
// brackets join to its knobs' labels. A bracket is a line through its
// points, pixel-centred (at .5) where it runs along a row or column.
struct BracketPoint {
    double x, y;
};
struct Bracket {
    int32_t numPoints;
    BracketPoint points[4];
};
struct KnobGroup {
    PrintedLabel name;
    Bracket brackets[2];
};
inline constexpr KnobGroup kKnobGroups[] = {
    {{"Tremolo", 88, 78, 164, 102},
     {{3, {{84.0, 90.5}, {75.5, 90.5}, {75.5, 124.0}}},                      // name to column
      {4, {{98.0, 136.5}, {113.5, 136.5}, {113.5, 211.5}, {97.0, 211.5}}}}}, // depth to speed
    {{"Panner", 162, 280, 203, 296},
     {{4, {{207.0, 136.5}, {215.5, 136.5}, {215.5, 288.5}, {207.0, 288.5}}}, // column to name
      {2, {{206.0, 211.5}, {215.5, 211.5}}}}},                               // speed's label
};

// The colours left out when the knobs and lamps are drawn over the panel.
struct KeyColor {
    uint8_t red, green, blue;
};
inline constexpr KeyColor kKnobKeyColor{24, 0, 26};
inline constexpr KeyColor kLampKeyColor{0, 0, 0};
