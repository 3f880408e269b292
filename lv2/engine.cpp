#include "lv2/engine.h"

#include <algorithm>
#include <new>

#include "effect/ADelay.h"

namespace {

// The effect's host: it answers nothing, as no VST host is there.
intptr_t noHost(AEffect*, int32_t, int32_t, intptr_t, void*, float) {
    return 0;
}

} // namespace

TremoloEngine::TremoloEngine() : effect(std::make_unique<ADelay>(&noHost)) {}

TremoloEngine::~TremoloEngine() = default;

void TremoloEngine::reset() {
    if (!used) return;
    try {
        effect = std::make_unique<ADelay>(&noHost);
        used = false;
    } catch (...) { // out of memory: go on with the oscillators where they are
    }
}

void TremoloEngine::setValues(const float (&values)[kNumParams]) {
    for (int32_t i = 0; i < kNumParams; ++i)
        effect->setParameter(i, values[i]);
}

void TremoloEngine::process(const float* const inputs[2], float* const outputs[2],
                            uint32_t frames) {
    float* in[2] = {const_cast<float*>(inputs[0]), const_cast<float*>(inputs[1])};
    float* out[2] = {outputs[0], outputs[1]};
    // The effect counts frames in a signed 32-bit number; longer blocks go in
    // parts, which gives the same samples.
    while (frames > 0) {
        const uint32_t n = std::min<uint32_t>(frames, INT32_MAX);
        effect->processReplacing(in, out, int32_t(n));
        for (int c = 0; c < 2; ++c)
            in[c] += n, out[c] += n;
        frames -= n;
        used = true;
    }
}
