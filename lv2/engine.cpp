#include "lv2/engine.h"

#include <algorithm>

void TremoloEngine::reset() {
    core.restart();
}

void TremoloEngine::setValues(const float (&values)[kNumParams]) {
    for (int32_t i = 0; i < kNumParams; ++i)
        storeParameter(core, i, values[i]);
}

void TremoloEngine::process(const float* const inputs[2], float* const outputs[2],
                            uint32_t frames) {
    const float* in[2] = {inputs[0], inputs[1]};
    float* out[2] = {outputs[0], outputs[1]};
    // The core counts frames in a signed 32-bit number; longer blocks go in
    // parts, which gives the same samples.
    while (frames > 0) {
        const uint32_t n = std::min<uint32_t>(frames, INT32_MAX);
        core.process(in, out, int32_t(n));
        for (int c = 0; c < 2; ++c)
            in[c] += n, out[c] += n;
        frames -= n;
    }
}
