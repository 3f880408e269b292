// The text a host shows for a parameter's value: the float text of a knob's
// value, the integer text of the rate mode. Every format writes it so.
#pragma once

#include <cstdint>

// Characters of a value text, the terminator not counted.
constexpr int32_t kValueTextLength = 8;

// Writes the value text of a parameter 0..5 into text, which has room for
// kValueTextLength characters and the terminator; nothing for another index.
void valueText(int32_t parameter, float value, char* text);
