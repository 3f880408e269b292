// The audio of one instance, for any plug-in format: the values a host
// sets, the two oscillators over the shared sine tables, and the block
// processing (tremolo, then panner, each crossfaded by mix).
#pragma once

#include <cstdint>

#include "dsp/kernels.h"
#include "info/parameter_values.h"

constexpr int32_t kTremoloTableSize = kTremoloPeriod;
constexpr int32_t kPannerTableSize = kPannerPeriod;

class TremoloCore {
public:
    // The first rate mode, every other value 0, both oscillators at their start.
    TremoloCore();

    // Two channels from inputs to outputs. An output may be the same buffer as
    // either input (in place, or the channels crossed): the result is that of
    // separate buffers. Nothing changes for frames <= 0.
    void process(const float* const* inputs, float* const* outputs, int32_t frames);

    // Both oscillators back to their start, as construction leaves them.
    void restart();

    // Written whole by any thread while process reads them. A block reads the
    // speeds and the rate mode at its start, depth, amount and mix for each
    // group of frames.
    SharedValues parameters;

private:
    friend bool processWith(Implementation, TremoloCore&, const float* const*, float* const*,
                            int32_t);

    // Only process (and construction) touches these.
    const float* tremoloTable; // shared by every instance, read-only
    const float* pannerTable;
    uint32_t tremoloIndex = 0;
    uint32_t pannerIndex = 0;
    float tremoloPhase = 0.0f;
    float pannerPhase = 0.0f;
    float rateFactors[kNumRateModes] = {};
};
