#include "text/number_text.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Decimal digits of v, most significant first; returns their count.
int decimalDigits(uint64_t v, char* out) {
    char reversed[24];
    int n = 0;
    do {
        reversed[n++] = char('0' + v % 10);
        v /= 10;
    } while (v);
    for (int i = 0; i < n; ++i)
        out[i] = reversed[n - 1 - i];
    return n;
}

} // namespace

void floatText(float value, char* text, int32_t maxLen) {
    double v = value; // widened without change
    if (std::isnan(v)) return copyText(text, "NaN", maxLen);
    char s[32];
    int c = 0;
    const bool negative = v < 0;
    if (negative) {
        s[c++] = '-';
        v = -v;
    }
    if (v > (negative ? 9999999.0 : 99999999.0)) return copyText(text, "Huge!", maxLen);

    const double integral = std::floor(v);
    char digits[24];
    const int count = decimalDigits(uint64_t(integral), digits);
    const int room = negative ? 6 : 7;
    const int shown = count > room ? room : count;
    std::memcpy(s + c, digits + (count - shown), size_t(shown));
    c += shown;
    s[c++] = '.';
    int places = count > room ? 0 : maxLen - c;
    if (places > 0) {
        // Truncated, never rounded into the last digit shown.
        const double scaled = (v - integral) * std::pow(10.0, places);
        char fraction[24];
        const int n = decimalDigits(uint64_t(scaled), fraction);
        for (int i = n; i < places; ++i)
            s[c++] = '0';
        std::memcpy(s + c, fraction, size_t(n < places ? n : places));
        c += n < places ? n : places;
    }
    s[c] = 0;
    copyText(text, s, maxLen);
}

void copyText(char* text, const char* src, int32_t maxLen) {
    // Never reads past what can be kept: a host's text may lack its terminator.
    const size_t n = strnlen(src, size_t(maxLen));
    std::memcpy(text, src, n);
    text[n] = 0;
}

void intText(int32_t value, char* text, int32_t maxLen) {
    // Eight characters at most, the minus sign included.
    if (value >= 100000000 || value <= -10000000) return copyText(text, "Huge!", maxLen);
    char s[16];
    int c = 0;
    int64_t v = value;
    if (v < 0) {
        s[c++] = '-';
        v = -v;
    }
    if (v != 0) c += decimalDigits(uint64_t(v), s + c); // 0 has no digit at all
    s[c] = 0;
    copyText(text, s, maxLen);
}

bool numberFromText(const std::string& text, double& value) {
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    value = std::strtod(begin, &end);
    while (end && (*end == ' ' || *end == '\t'))
        ++end;
    return !text.empty() && end != begin && *end == '\0' && errno != ERANGE && std::isfinite(value);
}
