// The audio path: sine tables, oscillators and processReplacing.
//
// Every sample goes through the same single-precision operations, in the same
// order, as the plain per-frame description: copy, tremolo, then panner, each
// crossfaded with mix. Frames are handled four or eight at a time in lanes; lane
// arithmetic is element-wise IEEE arithmetic, so each lane rounds exactly as
// the scalar operation would. The phases stay scalar: each frame's table entry
// is the one chosen after the previous frame.
#include <cmath>
#include <cstring>
#if defined(__SSE__)
#include <immintrin.h>
#endif

#include "effect/ADelay.h"
#include "effect/oscillator.h"

namespace {

constexpr auto relaxed = std::memory_order_relaxed;

// Frames in lanes: four with SSE, eight where the processor has AVX2. The
// kernel is one template; everything it calls is inlined into it, so the AVX2
// instance carries all of its own code and the other stays plain SSE.
using f4 = float __attribute__((vector_size(16)));
using f8 = float __attribute__((vector_size(32)));
template <class V> constexpr int kLanesOf = int(sizeof(V) / sizeof(float));

#define DARURIV_INLINE inline __attribute__((always_inline))
// The 32-byte helpers only ever run inlined into the AVX2 kernel.
#pragma GCC diagnostic ignored "-Wpsabi"

#if defined(__x86_64__) && !defined(_WIN32)
// (On Windows the compiler does not align the stack for 32-byte spills.)
#define DARURIV_AVX2 1
#define DARURIV_AVX2_CODE __attribute__((target("avx2")))
#endif

struct Oscillator {
    const float* table;
    float length;
    float increment;
    float phase;
    uint32_t index;

    // The entry for this frame, then one step on.
    DARURIV_INLINE float next() {
        const float value = table[index];
        phase = advancePhase(phase, increment, length);
        index = phaseIndex(phase);
        return value;
    }

    // The entries for n frames, into out[0..n-1]. The same n additions; since
    // the increment is never negative the phase only grows between wraps, so
    // when the last sum is still inside the table no step wrapped and the test
    // is needed once, not n times.
    template <int n> DARURIV_INLINE void nextLanes(float* out) {
        float sums[n];
        float p = phase;
        for (int k = 0; k < n; ++k) {
            p = p + increment;
            sums[k] = p;
        }
        if (__builtin_expect(p >= length, 0)) {
            for (int k = 0; k < n; ++k)
                out[k] = next();
            return;
        }
        out[0] = table[index];
        for (int k = 1; k < n; ++k)
            out[k] = table[int64_t(sums[k - 1])];
        phase = p;
        index = phaseIndex(p);
    }
};

// Values that another thread may change while a block runs; read per frame.
struct LiveParameters {
    const std::atomic<float>& tremoloDepth;
    const std::atomic<float>& stereoPanner;
    const std::atomic<float>& mix;
};

// a < b ? a : b and a > b ? a : b, lane by lane, with the second operand
// chosen when either is NaN. For floats, and for the AVX2 lanes once inlined
// into that kernel, the compiler makes them single instructions; for SSE lanes
// the intrinsics say so.
template <class T> DARURIV_INLINE T minOf(T a, T b) {
    return a < b ? a : b;
}
template <class T> DARURIV_INLINE T maxOf(T a, T b) {
    return a > b ? a : b;
}
#if defined(__SSE__)
template <> DARURIV_INLINE f4 minOf(f4 a, f4 b) {
    return f4(_mm_min_ps(__m128(a), __m128(b)));
}
template <> DARURIV_INLINE f4 maxOf(f4 a, f4 b) {
    return f4(_mm_max_ps(__m128(a), __m128(b)));
}
#endif

// (x * g) * mix + (1 - mix) * x, one rounding per operation.
template <class T> DARURIV_INLINE T crossfade(T x, T g, T mix, T one) {
    T t = x * g;
    t = t * mix;
    T u = one - mix;
    u = u * x;
    return t + u;
}

// Both paths on one frame (T = float) or on frames in lanes.
template <bool kTremolo, bool kPanner, class T>
DARURIV_INLINE void applyPaths(T& left, T& right, T mix, T depth, T amount, T tremoloValue,
                               T pannerValue) {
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
DARURIV_INLINE void processFrame(const float* inL, const float* inR, float* outL, float* outR,
                                 float tremoloValue, float pannerValue,
                                 const LiveParameters& live) {
    const float mix = live.mix.load(relaxed);
    const float depth = kTremolo ? live.tremoloDepth.load(relaxed) : 0.0f;
    const float amount = kPanner ? live.stereoPanner.load(relaxed) : 0.0f;
    float left = *inL, right = *inR;
    applyPaths<kTremolo, kPanner>(left, right, mix, depth, amount, tremoloValue, pannerValue);
    *outL = left;
    *outR = right;
}

// One live value, read once for each frame of the lanes.
template <class V> DARURIV_INLINE V readLanes(const std::atomic<float>& value);
template <> DARURIV_INLINE f4 readLanes<f4>(const std::atomic<float>& value) {
    const float a = value.load(relaxed), b = value.load(relaxed);
    const float c = value.load(relaxed), d = value.load(relaxed);
    return f4{a, b, c, d};
}
template <> DARURIV_INLINE f8 readLanes<f8>(const std::atomic<float>& value) {
    const float a = value.load(relaxed), b = value.load(relaxed);
    const float c = value.load(relaxed), d = value.load(relaxed);
    const float e = value.load(relaxed), f = value.load(relaxed);
    const float g = value.load(relaxed), h = value.load(relaxed);
    return f8{a, b, c, d, e, f, g, h};
}

template <class V> DARURIV_INLINE V loadLanes(const float* p) {
    V v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// A group of frames with the arithmetic in lanes.
template <bool kTremolo, bool kPanner, class V>
DARURIV_INLINE void processLanes(const float* inL, const float* inR, float* outL, float* outR,
                                 const float* tremoloValues, const float* pannerValues,
                                 const LiveParameters& live) {
    const V zero = {};
    const V mix = readLanes<V>(live.mix);
    const V depth = kTremolo ? readLanes<V>(live.tremoloDepth) : zero;
    const V amount = kPanner ? readLanes<V>(live.stereoPanner) : zero;
    const V tremoloValue = kTremolo ? loadLanes<V>(tremoloValues) : zero;
    const V pannerValue = kPanner ? loadLanes<V>(pannerValues) : zero;
    V left = loadLanes<V>(inL), right = loadLanes<V>(inR);
    applyPaths<kTremolo, kPanner>(left, right, mix, depth, amount, tremoloValue, pannerValue);
    std::memcpy(outL, &left, sizeof left);
    std::memcpy(outR, &right, sizeof right);
}

// The oscillators run one group of frames ahead of the arithmetic: the table
// entries a group needs were gathered in the previous turn of the loop, so the
// chain of phase additions never waits for the samples, and the samples seldom
// wait for the table.
template <bool kTremolo, bool kPanner, class V>
DARURIV_INLINE void runBlock(const float* inL, const float* inR, float* outL, float* outR,
                             int32_t frames, Oscillator& tremoloState, Oscillator& pannerState,
                             const LiveParameters& live) {
    constexpr int n = kLanesOf<V>;
    // Locals, so that stores to the output cannot alias the oscillator state.
    Oscillator tremolo = tremoloState, panner = pannerState;
    alignas(32) float tv[2][n] = {}, pv[2][n] = {}; // entries, by turn
    const int32_t groups = frames / n;
    if (groups > 0) {
        if (kTremolo) tremolo.nextLanes<n>(tv[0]);
        if (kPanner) panner.nextLanes<n>(pv[0]);
    }
    for (int32_t g = 0; g < groups; ++g) {
        const int cur = g & 1, nxt = cur ^ 1;
        if (g + 1 < groups) {
            if (kTremolo) tremolo.nextLanes<n>(tv[nxt]);
            if (kPanner) panner.nextLanes<n>(pv[nxt]);
        }
        const int32_t i = g * n;
        processLanes<kTremolo, kPanner, V>(inL + i, inR + i, outL + i, outR + i, tv[cur], pv[cur],
                                           live);
    }
    for (int32_t i = groups * n; i < frames; ++i) {
        const float t = kTremolo ? tremolo.next() : 0.0f;
        const float p = kPanner ? panner.next() : 0.0f;
        processFrame<kTremolo, kPanner>(inL + i, inR + i, outL + i, outR + i, t, p, live);
    }
    tremoloState = tremolo;
    pannerState = panner;
}

template <bool kTremolo, bool kPanner>
void processBlockSse(const float* inL, const float* inR, float* outL, float* outR, int32_t frames,
                     Oscillator& tremolo, Oscillator& panner, const LiveParameters& live) {
    runBlock<kTremolo, kPanner, f4>(inL, inR, outL, outR, frames, tremolo, panner, live);
}

#ifdef DARURIV_AVX2
template <bool kTremolo, bool kPanner>
DARURIV_AVX2_CODE void processBlockAvx2(const float* inL, const float* inR, float* outL,
                                        float* outR, int32_t frames, Oscillator& tremolo,
                                        Oscillator& panner, const LiveParameters& live) {
    runBlock<kTremolo, kPanner, f8>(inL, inR, outL, outR, frames, tremolo, panner, live);
}

bool detectAvx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}
const bool kHaveAvx2 = detectAvx2(); // once, when the module is loaded
#endif

template <bool kTremolo, bool kPanner>
void processBlock(const float* inL, const float* inR, float* outL, float* outR, int32_t frames,
                  Oscillator& tremolo, Oscillator& panner, const LiveParameters& live) {
#ifdef DARURIV_AVX2
    if (kHaveAvx2)
        return processBlockAvx2<kTremolo, kPanner>(inL, inR, outL, outR, frames, tremolo, panner,
                                                   live);
#endif
    processBlockSse<kTremolo, kPanner>(inL, inR, outL, outR, frames, tremolo, panner, live);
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
