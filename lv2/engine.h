// The audio engine behind the LV2 ports: six values in, stereo blocks through.
// It runs the audio core that the VST module runs, so the output has the VST
// module's bits.
#pragma once

#include <cstdint>

#include "dsp/tremolo_core.h"
#include "info/parameters.h"

// Real-time safe throughout: no allocation, lock or system call.
class TremoloEngine {
public:
    // Oscillators back to their start.
    void reset();

    void setValues(const float (&values)[kNumParams]);
    void process(const float* const inputs[2], float* const outputs[2], uint32_t frames);

private:
    TremoloCore core;
};
