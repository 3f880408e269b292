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
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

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

    // The entries for four frames, into out[0..3]. The same four additions;
    // since the increment is never negative the phase only grows between
    // wraps, so when the fourth sum is still inside the table no step wrapped
    // and the test is needed once, not four times.
    inline void nextFour(float* out) {
        const float p1 = phase + increment;
        const float p2 = p1 + increment;
        const float p3 = p2 + increment;
        const float p4 = p3 + increment;
        if (__builtin_expect(p4 >= length, 0)) {
            for (int k = 0; k < kLanes; ++k)
                out[k] = next();
            return;
        }
        out[0] = table[index];
        out[1] = table[int64_t(p1)];
        out[2] = table[int64_t(p2)];
        out[3] = table[int64_t(p3)];
        phase = p4;
        index = phaseIndex(p4);
    }
};

// Values that another thread may change while a block runs; read per frame.
struct LiveParameters {
    const std::atomic<float>& tremoloDepth;
    const std::atomic<float>& stereoPanner;
    const std::atomic<float>& mix;
};

// a < b ? a : b and a > b ? a : b, lane by lane, with the second operand
// chosen when either is NaN: the single instructions where there are some.
inline float minOf(float a, float b) {
    return a < b ? a : b;
}
inline float maxOf(float a, float b) {
    return a > b ? a : b;
}
#if defined(__SSE__)
inline f4 minOf(f4 a, f4 b) {
    return f4(_mm_min_ps(__m128(a), __m128(b)));
}
inline f4 maxOf(f4 a, f4 b) {
    return f4(_mm_max_ps(__m128(a), __m128(b)));
}
#else
inline f4 minOf(f4 a, f4 b) {
    return a < b ? a : b;
}
inline f4 maxOf(f4 a, f4 b) {
    return a > b ? a : b;
}
#endif

// (x * g) * mix + (1 - mix) * x, one rounding per operation.
template <class T> inline T crossfade(T x, T g, T mix, T one) {
    T t = x * g;
    t = t * mix;
    T u = one - mix;
    u = u * x;
    return t + u;
}

// Both paths on one frame (T = float) or on four frames in lanes (T = f4).
template <bool kTremolo, bool kPanner, class T>
inline void applyPaths(T& left, T& right, T mix, T depth, T amount, T tremoloValue, T pannerValue) {
    const T one = T{} + 1.0f;
    const T zero = T{};
    if (kTremolo) {
        T g = (one - depth) + tremoloValue;
        g = minOf(one, g); // held at 1; a NaN passes, as with "if g > 1"
        left = crossfade(left, g, mix, one);
        right = crossfade(right, g, mix, one);
    }
    if (kPanner) {
        // p > 0 attenuates the left, p < 0 the right; 0, -0 and NaN leave both
        // at 1. max/min with zero give those gains with the same rounding.
        const T p = pannerValue * amount;
        const T gainL = one - maxOf(p, zero);
        const T gainR = one + minOf(p, zero);
        left = crossfade(left, gainL, mix, one);
        right = crossfade(right, gainR, mix, one);
    }
}

template <bool kTremolo, bool kPanner>
inline void processFrame(const float* inL, const float* inR, float* outL, float* outR,
                         float tremoloValue, float pannerValue, const LiveParameters& live) {
    const float mix = live.mix.load(relaxed);
    const float depth = kTremolo ? live.tremoloDepth.load(relaxed) : 0.0f;
    const float amount = kPanner ? live.stereoPanner.load(relaxed) : 0.0f;
    float left = *inL, right = *inR;
    applyPaths<kTremolo, kPanner>(left, right, mix, depth, amount, tremoloValue, pannerValue);
    *outL = left;
    *outR = right;
}

// One live value, read once for each of four frames.
inline f4 readFour(const std::atomic<float>& value) {
    const float a = value.load(relaxed);
    const float b = value.load(relaxed);
    const float c = value.load(relaxed);
    const float d = value.load(relaxed);
    return f4{a, b, c, d};
}

// Four frames with the arithmetic in lanes.
template <bool kTremolo, bool kPanner>
inline void processFour(const float* inL, const float* inR, float* outL, float* outR,
                        const float* tremoloValues, const float* pannerValues,
                        const LiveParameters& live) {
    const f4 zero = {};
    const f4 mix = readFour(live.mix);
    const f4 depth = kTremolo ? readFour(live.tremoloDepth) : zero;
    const f4 amount = kPanner ? readFour(live.stereoPanner) : zero;
    f4 tremoloValue = zero, pannerValue = zero;
    if (kTremolo) std::memcpy(&tremoloValue, tremoloValues, sizeof tremoloValue);
    if (kPanner) std::memcpy(&pannerValue, pannerValues, sizeof pannerValue);
    f4 left, right;
    std::memcpy(&left, inL, sizeof left);
    std::memcpy(&right, inR, sizeof right);
    applyPaths<kTremolo, kPanner>(left, right, mix, depth, amount, tremoloValue, pannerValue);
    std::memcpy(outL, &left, sizeof left);
    std::memcpy(outR, &right, sizeof right);
}

// The oscillators run one group of four frames ahead of the arithmetic: the
// table entries a group needs were gathered in the previous turn of the loop,
// so the chain of phase additions never waits for the samples, and the
// samples seldom wait for the table.
template <bool kTremolo, bool kPanner>
void processBlock(const float* inL, const float* inR, float* outL, float* outR, int32_t frames,
                  Oscillator& tremoloState, Oscillator& pannerState, const LiveParameters& live) {
    // Locals, so that stores to the output cannot alias the oscillator state.
    Oscillator tremolo = tremoloState, panner = pannerState;
    alignas(16) float tv[2][kLanes] = {}, pv[2][kLanes] = {}; // entries, by turn
    const int32_t groups = frames / kLanes;
    if (groups > 0) {
        if (kTremolo) tremolo.nextFour(tv[0]);
        if (kPanner) panner.nextFour(pv[0]);
    }
    for (int32_t g = 0; g < groups; ++g) {
        const int cur = g & 1, nxt = cur ^ 1;
        if (g + 1 < groups) {
            if (kTremolo) tremolo.nextFour(tv[nxt]);
            if (kPanner) panner.nextFour(pv[nxt]);
        }
        const int32_t i = g * kLanes;
        processFour<kTremolo, kPanner>(inL + i, inR + i, outL + i, outR + i, tv[cur], pv[cur],
                                       live);
    }
    for (int32_t i = groups * kLanes; i < frames; ++i) {
        const float t = kTremolo ? tremolo.next() : 0.0f;
        const float p = kPanner ? panner.next() : 0.0f;
        processFrame<kTremolo, kPanner>(inL + i, inR + i, outL + i, outR + i, t, p, live);
    }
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
