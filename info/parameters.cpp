/*
 * Searches the rate mode table by mode or host rate, and derives speed factors from it.
 */
#include "info/parameters.h"

const RateMode* findRateMode(int32_t mode) {
    for (const RateMode& m : kRateModes)
        if (m.mode == mode) return &m;
    return nullptr;
}

const RateMode* rateModeForHostRate(double hostRate) {
    // Compared exactly, with no tolerance: 44101.0 finds no mode.
    for (const RateMode& m : kRateModes)
        if (m.hostRate == hostRate) return &m;
    return nullptr;
}

float rateFactor(int32_t mode) {
    const RateMode* m = findRateMode(mode);
    return m ? float(kRateModes[0].hostRate / m->hostRate) : 1.0f;
}
