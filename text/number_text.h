// Numbers as the VST 2.4 interface writes them for hosts: the float and the
// integer value texts of at most maxLen characters plus the terminator. The
// VST layer and the effect's own value texts (info/) share these, so every
// format shows a value the same way.
#pragma once

#include <cstdint>
#include <string>

// Integer part, point, then truncated fractional digits up to maxLen
// characters; "Huge!" beyond the room.
void floatText(float value, char* text, int32_t maxLen);
// Decimal digits with no leading zero, so 0 gives an empty text.
void intText(int32_t value, char* text, int32_t maxLen);
// Copies src, cut to at most maxLen characters, and the terminator; src need
// not be terminated within maxLen bytes.
void copyText(char* text, const char* src, int32_t maxLen);

// A text that is one finite number as a user writes it ("2", "1.5",
// " 4.3 "): blanks may follow it. False for anything else, and for a number
// beyond a double's range.
bool numberFromText(const std::string& text, double& value);
