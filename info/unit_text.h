// Values in a musician's words: the depth, the panner's amount and the mix
// in percent ("63.5 %"), the two speeds as the rate of their modulation
// ("4.29 Hz"), the rate mode by its lamp ("48 kHz"), and these texts read
// back. Every format and tool that may choose its texts writes these; the VST
// module keeps the display and label of its interface.
#pragma once

#include <cstdint>
#include <string>

// What a speed's rate depends on: the sample rate the audio runs at (0 while
// none is known: the lit lamp's own rate is taken) and the lit lamp.
struct RateSetting {
    double sampleRate;
    int32_t rateMode;
};

// A knob's value in its unit, the rate mode's lamp; empty for a value that
// is not a number or a mode of no lamp.
std::string unitText(int32_t parameter, double value, const RateSetting& setting);

enum class TextReading { value, notANumber, outOfRange };

// A knob's value from a text: a number in the knob's unit, with or without
// the space ("50 %", "50%", "4.3 Hz", "4.3hz"), held in range where it
// rounds as unitText rounds to the text of an end; or a plain number as
// the knob stores it ("0.5", in range). Digits with at most one point and a
// sign, whatever the locale. Not for the rate mode.
TextReading readUnitText(int32_t parameter, const char* text, const RateSetting& setting,
                         double& value);

// The plain-number part of the above: spaces, then a decimal number; where
// it stops, or null where there is no number.
const char* readDecimal(const char* text, double& value);
const char* skipSpaces(const char* text);
