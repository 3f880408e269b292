// The audio engine behind the LV2 ports: six values in, stereo blocks through.
// It drives the VST effect object itself (its editor is made but never
// opened), so the output has the VST module's bits.
#pragma once

#include <cstdint>
#include <memory>

#include "effect/parameters.h"

class ADelay;

class TremoloEngine {
public:
    TremoloEngine(); // allocates; throws std::bad_alloc
    ~TremoloEngine();
    TremoloEngine(const TremoloEngine&) = delete;
    TremoloEngine& operator=(const TremoloEngine&) = delete;

    // Oscillators back to their start. Allocates, so never on the audio
    // thread; when memory runs out the engine goes on as it was.
    void reset();

    // Real-time safe: no allocation, lock or system call.
    void setValues(const float (&values)[kNumParams]);
    void process(const float* const inputs[2], float* const outputs[2], uint32_t frames);

private:
    std::unique_ptr<ADelay> effect;
    bool used = false; // processed a frame since it was made
};
