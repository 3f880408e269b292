// The value texts hosts show beside each parameter.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "vst/audioeffect.h"

namespace {

// Runs AudioEffect's number formatting with a limit of 8 characters and compares the text with
// fixed examples. Both helpers fill the buffer with 'x' first, so the result is right only if the
// formatter writes its own terminator; a zeroed buffer would hide a missing one.
std::string floatText(float v) {
    char text[32];
    std::memset(text, 'x', sizeof text);
    AudioEffect::float2string(v, text, 8);
    return text;
}

std::string intText(int32_t v) {
    char text[32];
    std::memset(text, 'x', sizeof text);
    AudioEffect::int2string(v, text, 8);
    return text;
}

TEST(FloatText, Examples) {
    struct Case {
        float value;
        const char* text;
    };
    // Decimals are cut off, not rounded: 0.7f is stored slightly below 0.7 and gives 0.699999. A
    // minus sign uses up one of the 8 places, so -0.5 shows one decimal fewer than 0.5.
    const Case cases[] = {
        {0.5f, "0.500000"},        {1.0f, "1.000000"},        {0.0f, "0.000000"},
        {0.7f, "0.699999"},        {0.634999f, "0.634998"},   {0.174999f, "0.174998"},
        {-0.5f, "-0.50000"},       {12.5f, "12.50000"},       {1234567.0f, "1234567."},
        {99999999.0f, "Huge!"},    {100000000.0f, "Huge!"},   {-10000000.0f, "Huge!"},
        {-9999999.0f, "-999999."}, {12345678.0f, "2345678."}, {-1234567.0f, "-234567."},
        {0.999999f, "0.999998"},   {-0.0f, "0.000000"},       {1e-30f, "0.000000"},
        {-123456.0f, "-123456."},  {3.25f, "3.250000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(floatText(c.value), c.text) << c.value;
}

TEST(FloatText, NonFiniteValuesStayShort) {
    EXPECT_EQ(floatText(1.0f / 0.0f), "Huge!");
    EXPECT_EQ(floatText(-1.0f / 0.0f), "Huge!");
    // Only the length is checked for a NaN, not its wording.
    EXPECT_LE(floatText(std::nanf("")).size(), 8u);
}

TEST(IntText, Examples) {
    struct Case {
        int32_t value;
        const char* text;
    };
    // The sign counts towards the 8 characters: -9999999 just fits, while -10000000 would need
    // nine. The lowest int32_t is written as a subtraction because 2147483648 does not fit in an
    // int.
    const Case cases[] = {{7, "7"},
                          {10, "10"},
                          {1, "1"},
                          {-3, "-3"},
                          {0, ""},
                          {99999999, "99999999"},
                          {100000000, "Huge!"},
                          {2147483647, "Huge!"},
                          {-2147483647 - 1, "Huge!"},
                          {-9999999, "-9999999"},
                          {-10000000, "Huge!"},
                          {-99999992, "Huge!"}};
    for (const Case& c : cases)
        EXPECT_EQ(intText(c.value), c.text) << c.value;
}

} // namespace
