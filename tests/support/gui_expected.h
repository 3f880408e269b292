// What the editor window should show, composed here from the resource
// bitmaps independently of the toolkit: panel, knob images, lamps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels; // 0x00RRGGBB, top row first

    uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// A 24-bit bottom-up BMP file; empty for anything else.
Image readBmp(const uint8_t* data, size_t size);
// One of the bitmaps built into the test (ids 128, 129, 130).
Image resourceImage(int id);

struct EditorState {
    float knobs[5]; // by parameter index 0..4
    int rateMode;   // 7..10
};

// A bitmap at a scale other than 1 ("background", "knob", "lamp"), read
// from the packed file in the source tree; empty where there is none.
Image scaledImage(const char* name, double scale);

// Image n of the strip for this value, as the knob's offset rule picks it,
// for images `size` pixels high.
int knobImageFor(float value, int size = 48);
// The window at a scale: its controls where their corners and sizes round
// to, as the artwork places them.
Image composeEditor(const EditorState& state, double scale = 1.0);

// "" if equal, else the size or the number of differing pixels and the first.
std::string compareImages(const Image& expected, const Image& actual);
