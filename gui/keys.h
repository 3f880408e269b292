// Mouse buttons and modifiers as the frame passes them to views, and keys.
#pragma once

#include <cstdint>

enum CButton : int32_t {
    kLButton = 1 << 0,
    kMButton = 1 << 1,
    kRButton = 1 << 2,
    kShift = 1 << 3,
    kControl = 1 << 4,
    kAlt = 1 << 5,
};

// A key pressed or released: its character (0 for none), its virtual key and
// its modifier bits. The values are those that plug-in hosts forward keys
// with, so a front end passes a host's key on as it comes.
struct CKeyCode {
    int32_t character;
    uint8_t virt;
    uint8_t modifier;
};

// CKeyCode::virt values.
enum CVirtualKey : uint8_t {
    kVirtualKeyBack = 1,
    kVirtualKeyTab = 2,
    kVirtualKeyReturn = 4,
    kVirtualKeyEscape = 6,
    kVirtualKeySpace = 7,
    kVirtualKeyLeft = 11,
    kVirtualKeyUp = 12,
    kVirtualKeyRight = 13,
    kVirtualKeyDown = 14,
};

// CKeyCode::modifier bits.
enum CKeyModifier : uint8_t {
    kModifierShift = 1 << 0,
    kModifierAlternate = 1 << 1,
    kModifierCommand = 1 << 2,
    kModifierControl = 1 << 3,
};
