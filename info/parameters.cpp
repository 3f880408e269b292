#include "info/parameters.h"

#include <cmath>
#include <limits>

const ParameterInfo kParameterInfo[kNumParams] = {
    {"Tremolo Depth", "amount", DisplayKind::floatText},
    {"Tremolo Speed", "amount", DisplayKind::floatText},
    {"Stereo Panner", "amount", DisplayKind::floatText},
    {"Panner Speed", "amount", DisplayKind::floatText},
    {"Mix", "percent", DisplayKind::floatText},
    {"Sample Rate", "Hz", DisplayKind::intText},
};

int32_t rateModeFromFloat(float value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return int32_t(value);
}
