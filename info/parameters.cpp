#include "info/parameters.h"

#include <cmath>
#include <limits>

#include "info/factory_programs.h"

const ParameterInfo kParameterInfo[kNumParams] = {
    {"Tremolo Depth", "amount", "tremolo_depth", DisplayKind::floatText, 0.0f, 1.0f, nullptr, 0,
     Unit::percent, 0},
    {"Tremolo Speed", "amount", "tremolo_speed", DisplayKind::floatText, 0.0f, 1.0f, nullptr, 0,
     Unit::hertz, kTremoloPeriod},
    {"Stereo Panner", "amount", "stereo_panner", DisplayKind::floatText, 0.0f, 1.0f, nullptr, 0,
     Unit::percent, 0},
    {"Panner Speed", "amount", "panner_speed", DisplayKind::floatText, 0.0f, 1.0f, nullptr, 0,
     Unit::hertz, kPannerPeriod},
    {"Mix", "percent", "mix", DisplayKind::floatText, 0.0f, 1.0f, nullptr, 0, Unit::percent, 0},
    {"Sample Rate", "Hz", "rate_mode", DisplayKind::intText, float(kRateModes[0].mode),
     float(kRateModes[kNumRateModes - 1].mode), kRateModes, kNumRateModes, Unit::lamp, 0},
};

float defaultValue(int32_t parameter) {
    return valueOf(kFactoryPrograms[0].values, parameter);
}

int32_t rateModeFromFloat(float value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return int32_t(value);
}

const RateMode* findRateMode(int32_t mode) {
    for (const RateMode& m : kRateModes)
        if (m.mode == mode) return &m;
    return nullptr;
}

const RateMode* rateModeForHostRate(double hostRate) {
    for (const RateMode& m : kRateModes)
        if (m.hostRate == hostRate) return &m;
    return nullptr;
}

float rateFactor(int32_t mode) {
    const RateMode* m = findRateMode(mode);
    return m ? float(kRateModes[0].hostRate / m->hostRate) : 1.0f;
}
