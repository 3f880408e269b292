// The audio path: the sine tables, the block set-up, and the loop of record,
// the per-frame algorithm that the fast kernels (fast_kernels.cpp) are proven
// to match bit for bit.
#include "dsp/tremolo_core.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr auto relaxed = std::memory_order_relaxed;

// Each parameter has its reading in the block set-up (processWith) or here: a
// new one needs its own.
static_assert(kNumParams == 6, "a new parameter is read by the audio path");

// Frame by frame: the tremolo, then the panner, each crossfaded with mix; each
// oscillator's table entry is the one chosen after the previous frame. Every
// operation is one single-precision rounding, in this order.
void runLoopOfRecord(const Block& b, Oscillator& tremolo, Oscillator& panner,
                     const SharedValues& live) {
    for (int32_t i = 0; i < b.frames; ++i) {
        float left = b.inL[i], right = b.inR[i];
        const float mix = live.mix().load(relaxed);
        if (b.tremoloOn) {
            float g = (1.0f - live.tremoloDepth().load(relaxed)) + tremolo.next();
            if (g > 1.0f) g = 1.0f;
            left = crossfade(left, g, mix);
            right = crossfade(right, g, mix);
        }
        if (b.pannerOn) {
            // Above 0 the left is attenuated, below 0 the right.
            const float p = panner.next() * live.stereoPanner().load(relaxed);
            float gainL = 1.0f, gainR = 1.0f;
            if (p > 0.0f) gainL = 1.0f - p;
            if (p < 0.0f) gainR = 1.0f + p;
            left = crossfade(left, gainL, mix);
            right = crossfade(right, gainR, mix);
        }
        b.outL[i] = left;
        b.outR[i] = right;
    }
}

void copyChannel(const float* in, float* out, int32_t frames) {
    if (in != out) std::memmove(out, in, size_t(frames) * sizeof(float));
}

// Both paths off. An output on the other channel's input is written after
// that input is copied; with both channels crossed they trade places.
void copyChannels(const Block& b) {
    if (b.outL == b.inR && b.outR == b.inL) {
        std::swap_ranges(b.outL, b.outL + b.frames, b.outR);
    } else if (b.outL == b.inR) {
        copyChannel(b.inR, b.outR, b.frames);
        copyChannel(b.inL, b.outL, b.frames);
    } else {
        copyChannel(b.inL, b.outL, b.frames);
        copyChannel(b.inR, b.outR, b.frames);
    }
}

// The table recurrence: a counts degrees in single precision, so it drifts from
// k / 100; the multiplier is the slightly short 3.14159265358 / 180. The
// tremolo's half-wave is the first 18002 entries of the same recurrence, so it
// is the start of the panner's table.
struct SineTables {
    float entries[kPannerTableSize];

    SineTables() {
        float a = 0.0f;
        for (int32_t k = 0; k < kPannerTableSize; ++k) {
            entries[k] = float(std::sin(double(a) * 0.017453292519888888));
            a = float(double(a) + 0.01);
        }
    }
};

// Built by the first instance, read by all; the language makes concurrent
// first calls wait for one construction.
const float* sineTable() {
    static const SineTables tables;
    return tables.entries;
}

KernelFunction kernelFunction(Implementation kernel) {
    return kernel == Implementation::loopOfRecord ? runLoopOfRecord : fastKernel(kernel);
}

} // namespace

TremoloCore::TremoloCore() : tremoloTable(sineTable()), pannerTable(sineTable()) {
    setValue(parameters, kSampleRate, float(kRateModes[0].mode));
    // 1, 0.91875, 0.5, 0.459375: each the float nearest the ratio.
    for (int32_t i = 0; i < kNumRateModes; ++i)
        rateFactors[i] = rateFactor(kRateModes[i].mode);
}

void TremoloCore::restart() {
    tremoloPhase = 0.0f;
    pannerPhase = 0.0f;
    tremoloIndex = 0;
    pannerIndex = 0;
}

void TremoloCore::process(const float* const* inputs, float* const* outputs, int32_t frames) {
    static const Implementation kernel = fastestImplementation();
    processWith(kernel, *this, inputs, outputs, frames);
}

bool processWith(Implementation kernel, TremoloCore& core, const float* const* inputs,
                 float* const* outputs, int32_t frames) {
    const KernelFunction run = kernelFunction(kernel);
    if (!run) return false;
    if (frames <= 0) return true;
    const SharedValues& values = core.parameters;

    const int32_t mode = rateModeOf(values);
    const uint32_t slot = uint32_t(mode) - uint32_t(kRateModes[0].mode);
    const float factor = slot < uint32_t(kNumRateModes) ? core.rateFactors[slot] : 1.0f;
    const float tremoloSpeed = values.tremoloSpeed().load(relaxed);
    const float pannerSpeed = values.pannerSpeed().load(relaxed);

    // Strict tests: zero, negative and NaN values switch a path off.
    const Block block{inputs[0],
                      inputs[1],
                      outputs[0],
                      outputs[1],
                      frames,
                      values.tremoloDepth().load(relaxed) > 0.0f && tremoloSpeed > 0.0f,
                      values.stereoPanner().load(relaxed) > 0.0f && pannerSpeed > 0.0f};
    if (!block.tremoloOn && !block.pannerOn) {
        copyChannels(block);
        return true;
    }

    Oscillator tremolo(core.tremoloTable, kTremoloTableSize, (tremoloSpeed * 10.0f) * factor,
                       core.tremoloPhase, core.tremoloIndex);
    Oscillator panner(core.pannerTable, kPannerTableSize, (pannerSpeed * 10.0f) * factor,
                      core.pannerPhase, core.pannerIndex);
    run(block, tremolo, panner, values);
    core.tremoloPhase = tremolo.phase;
    core.tremoloIndex = tremolo.index;
    core.pannerPhase = panner.phase;
    core.pannerIndex = panner.index;
    return true;
}
