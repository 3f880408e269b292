// The parameters as CLAP hosts see them: plain values in their declared
// ranges, and the texts of values, read back.
#pragma once

#include <cstdint>

#include "info/unit_text.h"

// The value a host's double stands for: a knob's value as a float (held in
// its range), the rate mode truncated as a stepped parameter is. False for a
// parameter that is not one or for a value that is not a number.
bool plainValue(uint32_t parameter, double value, float& plain);

// The text of the value the instance would hold, in the knob's unit at the
// instance's rate setting ("63.5 %", "4.29 Hz"), the rate mode's name ("48
// kHz"). False where the text does not fit or the value has no text.
bool valueToText(uint32_t parameter, double value, const RateSetting& setting, char* text,
                 uint32_t capacity);

// The value a valueToText text stands for, with or without the space or in
// either case ("50%", "4.3hz"), or a plain number in range; for the rate mode
// its name or its mode number. False for anything else.
bool textToValue(uint32_t parameter, const char* text, const RateSetting& setting, double& value);
