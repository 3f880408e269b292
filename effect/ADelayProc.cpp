// The audio path: sine tables, oscillators and processReplacing.
//
// Every sample goes through the same single-precision operations, in the same
// order, as the plain per-frame description: copy, tremolo, then panner, each
// crossfaded with mix. Frames are handled four at a time in vector lanes; lane
// arithmetic is element-wise IEEE arithmetic, so each lane rounds exactly as
// the scalar operation would. The phases stay scalar: each frame's table entry
// is the one chosen after the previous frame.
#include <cmath>
#include <cstring>

#include "effect/ADelay.h"
#include "effect/oscillator.h"

namespace {

constexpr auto relaxed = std::memory_order_relaxed;
constexpr int kLanes = 4;
using f4 = float __attribute__((vector_size(16)));

struct Oscillator {
    const float* table;
    float length;
    float increment;
    float phase;
    uint32_t index;

    // The entry for this frame, then one step on.
    inline float next() {
        const float value = table[index];
        phase = advancePhase(phase, increment, length);
        index = phaseIndex(phase);
        return value;
    }
};

// Values that another thread may change while a block runs; read per frame.
struct LiveParameters {
    const std::atomic<float>& tremoloDepth;
    const std::atomic<float>& stereoPanner;
    const std::atomic<float>& mix;
};

// (x * g) * mix + (1 - mix) * x, one rounding per operation.
template <class T> inline T crossfade(T x, T g, T mix, T one) {
    T t = x * g;
    t = t * mix;
    T u = one - mix;
    u = u * x;
    return t + u;
}

template <int kCount> inline void loadLanes(f4& v, const float* src) {
    if constexpr (kCount == kLanes)
        std::memcpy(&v, src, sizeof v);
    else
        for (int k = 0; k < kCount; ++k) v[k] = src[k];
}

template <int kCount> inline void storeLanes(float* dst, const f4& v) {
    if constexpr (kCount == kLanes)
        std::memcpy(dst, &v, sizeof v);
    else
        for (int k = 0; k < kCount; ++k) dst[k] = v[k];
}

// kCount frames (1 to 4) through the paths that run. Unused lanes stay zero.
template <bool kTremolo, bool kPanner, int kCount>
inline void processFrames(const float* inL, const float* inR, float* outL, float* outR,
                          Oscillator& tremolo, Oscillator& panner, const LiveParameters& live) {
    const f4 one = {1.0f, 1.0f, 1.0f, 1.0f};
    const f4 zero = {};
    f4 left = zero, right = zero, mix = zero, depth = zero, amount = zero;
    f4 tremoloValue = zero, pannerValue = zero;
    loadLanes<kCount>(left, inL);
    loadLanes<kCount>(right, inR);
    for (int k = 0; k < kCount; ++k) {
        mix[k] = live.mix.load(relaxed);
        if (kTremolo) {
            depth[k] = live.tremoloDepth.load(relaxed);
            tremoloValue[k] = tremolo.next();
        }
        if (kPanner) {
            amount[k] = live.stereoPanner.load(relaxed);
            pannerValue[k] = panner.next();
        }
    }
    if (kTremolo) {
        f4 g = (one - depth) + tremoloValue;
        g = g > one ? one : g;
        left = crossfade(left, g, mix, one);
        right = crossfade(right, g, mix, one);
    }
    if (kPanner) {
        const f4 p = pannerValue * amount;
        const f4 gainL = p > zero ? one - p : one;
        const f4 gainR = p < zero ? one + p : one;
        left = crossfade(left, gainL, mix, one);
        right = crossfade(right, gainR, mix, one);
    }
    storeLanes<kCount>(outL, left);
    storeLanes<kCount>(outR, right);
}

template <bool kTremolo, bool kPanner>
void processBlock(const float* inL, const float* inR, float* outL, float* outR, int32_t frames,
                  Oscillator& tremoloState, Oscillator& pannerState, const LiveParameters& live) {
    // Locals, so that stores to the output cannot alias the oscillator state.
    Oscillator tremolo = tremoloState, panner = pannerState;
    int32_t i = 0;
    for (; i + kLanes <= frames; i += kLanes)
        processFrames<kTremolo, kPanner, kLanes>(inL + i, inR + i, outL + i, outR + i, tremolo,
                                                 panner, live);
    for (; i < frames; ++i)
        processFrames<kTremolo, kPanner, 1>(inL + i, inR + i, outL + i, outR + i, tremolo, panner,
                                            live);
    tremoloState = tremolo;
    pannerState = panner;
}

void copyChannel(const float* in, float* out, int32_t frames) {
    if (in != out) std::memmove(out, in, size_t(frames) * sizeof(float));
}

// The table recurrence: a counts degrees in single precision, so it drifts from
// k / 100; the multiplier is the slightly short 3.14159265358 / 180.
void fillSineTable(float* table, int32_t length) {
    float a = 0.0f;
    for (int32_t k = 0; k < length; ++k) {
        table[k] = float(std::sin(double(a) * 0.017453292519888888));
        a = float(double(a) + 0.01);
    }
}

} // namespace

float wrapIncrement(float increment, float length) {
    if (increment >= 0.0f && increment < length) return increment;
    if (!std::isfinite(increment)) return 0.0f;
    float wrapped = std::fmod(increment, length); // exact
    if (wrapped < 0.0f) wrapped += length;
    return wrapped < length ? wrapped : 0.0f;
}

void ADelay::buildTables() {
    tremoloTable = new float[kTremoloTableSize];
    pannerTable = new float[kPannerTableSize];
    fillSineTable(tremoloTable, kTremoloTableSize);
    fillSineTable(pannerTable, kPannerTableSize);
}

void ADelay::processReplacing(float** inputs, float** outputs, int32_t sampleFrames) {
    if (sampleFrames <= 0) return;

    const int32_t mode = sampleRateMode.load(relaxed);
    const uint32_t slot = uint32_t(mode) - uint32_t(kFirstRateMode);
    const float factor = slot < uint32_t(kNumRateModes) ? rateFactors[slot] : 1.0f;
    const float tSpeed = tremoloSpeed.load(relaxed);
    const float pSpeed = pannerSpeed.load(relaxed);
    const float tremoloIncrement = (tSpeed * 10.0f) * factor;
    const float pannerIncrement = (pSpeed * 10.0f) * factor;

    // Strict tests: zero, negative and NaN values switch a path off.
    const bool tremoloOn = tremoloDepth.load(relaxed) > 0.0f && tSpeed > 0.0f;
    const bool pannerOn = stereoPanner.load(relaxed) > 0.0f && pSpeed > 0.0f;

    const float* inL = inputs[0];
    const float* inR = inputs[1];
    float* outL = outputs[0];
    float* outR = outputs[1];
    if (!tremoloOn && !pannerOn) {
        copyChannel(inL, outL, sampleFrames);
        copyChannel(inR, outR, sampleFrames);
        return;
    }

    Oscillator tremolo{tremoloTable, float(kTremoloTableSize),
                       wrapIncrement(tremoloIncrement, float(kTremoloTableSize)), tremoloPhase,
                       tremoloIndex};
    Oscillator panner{pannerTable, float(kPannerTableSize),
                      wrapIncrement(pannerIncrement, float(kPannerTableSize)), pannerPhase,
                      pannerIndex};
    const LiveParameters live{tremoloDepth, stereoPanner, mix};

    if (tremoloOn && pannerOn)
        processBlock<true, true>(inL, inR, outL, outR, sampleFrames, tremolo, panner, live);
    else if (tremoloOn)
        processBlock<true, false>(inL, inR, outL, outR, sampleFrames, tremolo, panner, live);
    else
        processBlock<false, true>(inL, inR, outL, outR, sampleFrames, tremolo, panner, live);

    tremoloPhase = tremolo.phase;
    tremoloIndex = tremolo.index;
    pannerPhase = panner.phase;
    pannerIndex = panner.index;
}
