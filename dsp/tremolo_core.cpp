// The audio path: sine tables, oscillators and process.
//
// Every sample goes through the same single-precision operations, in the same
// order, as the plain per-frame description: copy, tremolo, then panner, each
// crossfaded with mix. Frames are handled four or eight at a time in lanes; lane
// arithmetic is element-wise IEEE arithmetic, so each lane rounds exactly as
// the scalar operation would. The phases move in runs of exact steps (see
// PhaseGroups) and one frame at a time where a run cannot start; either way
// each frame's table entry is the one chosen after the previous frame.
#include <cmath>
#include <cstring>
#if defined(__SSE__)
#include <immintrin.h>
#endif

#include "dsp/tremolo_core.h"
#include "dsp/oscillator.h"

namespace {

constexpr auto relaxed = std::memory_order_relaxed;

// Frames in lanes: four with SSE, eight where the processor has AVX2. The
// kernel is one template; everything it calls is inlined into it, so the AVX2
// instance carries all of its own code and the other stays plain SSE.
using f4 = float __attribute__((vector_size(16)));
using f8 = float __attribute__((vector_size(32)));
template <class V> constexpr int kLanesOf = int(sizeof(V) / sizeof(float));

#define DARURIV_INLINE inline __attribute__((always_inline))
// The lane helpers return 32-byte vectors, which outside AVX2 code would use a
// different convention; they only ever run inlined into the AVX2 kernel, so no
// call crosses the two. Their arguments go by reference, since the compiler's
// note on passing such vectors by value cannot be silenced.
#pragma GCC diagnostic ignored "-Wpsabi"
// DARURIV_SSE_KERNEL_ONLY builds a module for tests that runs the SSE kernel
// on any processor.
#if defined(__x86_64__) && !defined(_WIN32) && !defined(DARURIV_SSE_KERNEL_ONLY)
// (On Windows the compiler does not align the stack for 32-byte spills.)
#define DARURIV_AVX2 1
#define DARURIV_AVX2_CODE __attribute__((target("avx2,bmi2")))
// GCC builds write a few AVX2 instructions out where the compiler would not
// choose them; clang checks the operands of an asm against the enclosing
// function's target, and sanitizer builds keep the plain loads, whose bounds
// they check.
#if defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_ADDRESS__)
#define DARURIV_AVX2_ASM 1
#endif
#endif

// Table entries at the given indices, one per lane: scalar loads, which on
// the processors at hand beat a vector gather.
template <class V> DARURIV_INLINE V tableLanes(const float* table, const uint32_t* at);
template <> DARURIV_INLINE f4 tableLanes<f4>(const float* table, const uint32_t* at) {
    return f4{table[at[0]], table[at[1]], table[at[2]], table[at[3]]};
}
#ifdef DARURIV_AVX2
#ifdef DARURIV_AVX2_ASM
// Four entries into a lane of four, one load-and-insert each, which the
// compiler does not choose (it pairs them and shuffles).
DARURIV_INLINE f4 tableQuad(const float* table, const uint32_t* at) {
    f4 r;
    asm("vmovss (%1,%q2,4), %0\n\t"
        "vinsertps $0x10, (%1,%q3,4), %0, %0\n\t"
        "vinsertps $0x20, (%1,%q4,4), %0, %0\n\t"
        "vinsertps $0x30, (%1,%q5,4), %0, %0"
        : "=&x"(r)
        : "r"(table), "r"(uint64_t(at[0])), "r"(uint64_t(at[1])), "r"(uint64_t(at[2])),
          "r"(uint64_t(at[3])));
    return r;
}
#else
DARURIV_INLINE f4 tableQuad(const float* table, const uint32_t* at) {
    return tableLanes<f4>(table, at);
}
#endif
template <> DARURIV_INLINE f8 tableLanes<f8>(const float* table, const uint32_t* at) {
    const f4 low = tableQuad(table, at), high = tableQuad(table, at + 4);
    return __builtin_shufflevector(low, high, 0, 1, 2, 3, 4, 5, 6, 7);
}
#endif

// The significands of n frames of a run, each at most two adds from the
// first, so that they do not wait on one another.
template <int n> DARURIV_INLINE void significandsOf(uint32_t s, uint32_t step, uint32_t* at) {
    at[0] = s;
    at[1] = s + step;
    at[2] = s + 2 * step;
    at[3] = at[1] + 2 * step;
    for (int k = 4; k < n; ++k)
        at[k] = at[k - 4] + 4 * step;
}

class Oscillator {
public:
    // An increment beyond the table is wrapped once, for the block.
    Oscillator(const float* table, int32_t length, float increment, float phase, uint32_t index)
        : table(table), length(float(length)), increment(wrapIncrement(increment, float(length))),
          phase(phase), index(index), groups(this->increment, this->length),
          run(groups.runFrom(phase, this->increment)) {}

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

    // The entries for the next frames, one per lane: from a run where the
    // rule allows (all but a group or two a binade), else frame by frame.
    template <class V> DARURIV_INLINE void nextLanes(V& values) {
        constexpr uint32_t n = kLanesOf<V>;
        if (__builtin_expect(run.frames < n, 0)) {
            settle();
            run = groups.runFrom(phase, increment);
            if (run.frames < n) {
                float serial[n];
                for (uint32_t k = 0; k < n; ++k)
                    serial[k] = next();
                std::memcpy(&values, serial, sizeof values);
                run = groups.runFrom(phase, increment);
                return;
            }
        }
        runLanes(values);
        run.frames -= n;
    }

    // Frames left in the current run.
    uint32_t runFrames() const { return run.frames; }

    // The entries for the next frames from the run, which the caller knows
    // to hold them; it counts them off with took.
    template <class V> DARURIV_INLINE void runLanes(V& values) {
        constexpr uint32_t n = kLanesOf<V>;
        uint32_t at[n];
        significandsOf<n>(run.significand, run.step, at);
        for (uint32_t k = 0; k < n; ++k)
            at[k] >>= run.shift;
        values = tableLanes<V>(table, at);
        run.significand += n * run.step;
    }
    void took(uint32_t frames) { run.frames -= frames; }

    // Phase and index as the serial steps have them, from the run, which
    // always starts at the current phase or has taken its frames from it.
    DARURIV_INLINE void settle() {
        phase = run.phaseAfter(0);
        index = run.index(0);
    }

private:
    PhaseGroups groups;
    PhaseRun run;
};

// Values that another thread may change while a block runs; read for each
// group of lanes and each single frame.
struct LiveParameters {
    const std::atomic<float>& tremoloDepth;
    const std::atomic<float>& stereoPanner;
    const std::atomic<float>& mix;
};

// a < b ? a : b and a > b ? a : b, lane by lane, with the second operand
// chosen when either is NaN: the semantics of the processor's min and max
// instructions. For floats the compiler makes them those instructions; for
// lanes the specialisations below say so.
template <class T> DARURIV_INLINE T minOf(const T& a, const T& b) {
    return a < b ? a : b;
}
template <class T> DARURIV_INLINE T maxOf(const T& a, const T& b) {
    return a > b ? a : b;
}
#if defined(__SSE__)
template <> DARURIV_INLINE f4 minOf(const f4& a, const f4& b) {
    return f4(_mm_min_ps(__m128(a), __m128(b)));
}
template <> DARURIV_INLINE f4 maxOf(const f4& a, const f4& b) {
    return f4(_mm_max_ps(__m128(a), __m128(b)));
}
#endif
#ifdef DARURIV_AVX2_ASM
// For AVX2 lanes the compiler would make a compare and a blend. Intrinsics
// would not inline into these generic helpers; the instructions are only ever
// reached inlined into the AVX2 kernel.
template <> DARURIV_INLINE f8 minOf(const f8& a, const f8& b) {
    f8 r;
    asm("vminps %2, %1, %0" : "=x"(r) : "x"(a), "xm"(b));
    return r;
}
template <> DARURIV_INLINE f8 maxOf(const f8& a, const f8& b) {
    f8 r;
    asm("vmaxps %2, %1, %0" : "=x"(r) : "x"(a), "xm"(b));
    return r;
}
#endif

// (x * g) * mix + (1 - mix) * x, one rounding per operation.
template <class T> DARURIV_INLINE T crossfade(const T& x, const T& g, const T& mix, const T& one) {
    T t = x * g;
    t = t * mix;
    T u = one - mix;
    u = u * x;
    return t + u;
}

// The values of one frame (T = float) or of frames in lanes.
template <class T> struct Frames {
    T left, right;
    T mix, depth, amount;        // live parameters
    T tremoloValue, pannerValue; // table entries
};

// Both paths on one frame or on frames in lanes.
template <bool kTremolo, bool kPanner, class T> DARURIV_INLINE void applyPaths(Frames<T>& f) {
    const T one = T{} + 1.0f;
    const T zero = T{};
    if (kTremolo) {
        T g = (one - f.depth) + f.tremoloValue;
        g = minOf(one, g); // held at 1; a NaN passes, as with "if g > 1"
        f.left = crossfade(f.left, g, f.mix, one);
        f.right = crossfade(f.right, g, f.mix, one);
    }
    if (kPanner) {
        // p > 0 attenuates the left, p < 0 the right; 0, -0 and NaN leave both
        // at 1. max/min with zero give those gains with the same rounding.
        const T p = f.pannerValue * f.amount;
        const T gainL = one - maxOf(p, zero);
        const T gainR = one + minOf(p, zero);
        f.left = crossfade(f.left, gainL, f.mix, one);
        f.right = crossfade(f.right, gainR, f.mix, one);
    }
}

template <bool kTremolo, bool kPanner>
DARURIV_INLINE void processFrame(const float* inL, const float* inR, float* outL, float* outR,
                                 float tremoloValue, float pannerValue,
                                 const LiveParameters& live) {
    Frames<float> f;
    f.mix = live.mix.load(relaxed);
    f.depth = kTremolo ? live.tremoloDepth.load(relaxed) : 0.0f;
    f.amount = kPanner ? live.stereoPanner.load(relaxed) : 0.0f;
    f.tremoloValue = tremoloValue;
    f.pannerValue = pannerValue;
    f.left = *inL;
    f.right = *inR;
    applyPaths<kTremolo, kPanner>(f);
    *outL = f.left;
    *outR = f.right;
}

// One value in every lane.
template <class V> DARURIV_INLINE V splat(float x);
template <> DARURIV_INLINE f4 splat<f4>(float x) {
    const f4 first = {x};
    return __builtin_shufflevector(first, first, 0, 0, 0, 0);
}
#ifdef DARURIV_AVX2
template <> DARURIV_INLINE f8 splat<f8>(float x) {
    const f4 first = {x};
    return __builtin_shufflevector(first, first, 0, 0, 0, 0, 0, 0, 0, 0);
}
#endif

// A live value for the frames of the lanes, read once for the group: with no
// order between the host's store and these loads, one read serves as well as
// a read per frame (any frame of a group may be the first to see a change),
// and costs a broadcast where eight reads cost eight inserts.
template <class V> DARURIV_INLINE V readLanes(const std::atomic<float>& value) {
    return splat<V>(value.load(relaxed));
}

template <class V> DARURIV_INLINE V loadLanes(const float* p) {
    V v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// A group of frames with the arithmetic in lanes.
template <bool kTremolo, bool kPanner, class V>
DARURIV_INLINE void processLanes(const float* inL, const float* inR, float* outL, float* outR,
                                 const V& tremoloValue, const V& pannerValue,
                                 const LiveParameters& live) {
    Frames<V> f;
    f.mix = readLanes<V>(live.mix);
    f.depth = kTremolo ? readLanes<V>(live.tremoloDepth) : V{};
    f.amount = kPanner ? readLanes<V>(live.stereoPanner) : V{};
    f.tremoloValue = tremoloValue;
    f.pannerValue = pannerValue;
    f.left = loadLanes<V>(inL);
    f.right = loadLanes<V>(inR);
    applyPaths<kTremolo, kPanner>(f);
    std::memcpy(outL, &f.left, sizeof f.left);
    std::memcpy(outR, &f.right, sizeof f.right);
}

// Each turn takes the table entries of a group of frames from the two
// oscillators, then does the group's arithmetic in lanes.
template <bool kTremolo, bool kPanner, class V>
DARURIV_INLINE void runBlock(const float* inL, const float* inR, float* outL, float* outR,
                             int32_t frames, Oscillator& tremoloState, Oscillator& pannerState,
                             const LiveParameters& liveFields) {
    constexpr int n = kLanesOf<V>;
    const LiveParameters live = liveFields; // where they are, in registers
    // Locals, so that stores to the output cannot alias the oscillator state.
    Oscillator tremolo = tremoloState, panner = pannerState;
    const int32_t lanes = frames - frames % n;
    for (int32_t i = 0; i < lanes;) {
        // As many groups as both runs hold go without a check each...
        uint32_t groups = uint32_t(lanes - i) / n;
        if (kTremolo && tremolo.runFrames() / n < groups) groups = tremolo.runFrames() / n;
        if (kPanner && panner.runFrames() / n < groups) groups = panner.runFrames() / n;
        for (uint32_t g = 0; g < groups; ++g, i += n) {
            V t{}, p{};
            if (kTremolo) tremolo.runLanes(t);
            if (kPanner) panner.runLanes(p);
            processLanes<kTremolo, kPanner, V>(inL + i, inR + i, outL + i, outR + i, t, p, live);
        }
        if (kTremolo) tremolo.took(groups * n);
        if (kPanner) panner.took(groups * n);
        if (i == lanes) break;
        // ...then the group where a run ends, or none starts.
        V t{}, p{};
        if (kTremolo) tremolo.nextLanes(t);
        if (kPanner) panner.nextLanes(p);
        processLanes<kTremolo, kPanner, V>(inL + i, inR + i, outL + i, outR + i, t, p, live);
        i += n;
    }
    tremolo.settle();
    panner.settle();
    for (int32_t i = lanes; i < frames; ++i) {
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
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi2");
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
const SineTables& sineTables() {
    static const SineTables tables;
    return tables;
}

} // namespace

float wrapIncrement(float increment, float length) {
    if (increment >= 0.0f && increment < length) return increment;
    if (!std::isfinite(increment)) return 0.0f;
    float wrapped = std::fmod(increment, length); // exact
    if (wrapped < 0.0f) wrapped += length;
    return wrapped < length ? wrapped : 0.0f;
}

TremoloCore::TremoloCore() {
    parameters.sampleRateMode.store(kRateModes[0].mode, relaxed);
    // 1, 0.91875, 0.5, 0.459375: each the float nearest the ratio.
    for (int32_t i = 0; i < kNumRateModes; ++i)
        rateFactors[i] = float(kRateModes[0].hostRate / kRateModes[i].hostRate);
    buildTables(); // the values, phases and indices start at 0 where declared
}

void TremoloCore::restart() {
    tremoloPhase = 0.0f;
    pannerPhase = 0.0f;
    tremoloIndex = 0;
    pannerIndex = 0;
}

void TremoloCore::buildTables() {
    const SineTables& tables = sineTables();
    tremoloTable = tables.entries;
    pannerTable = tables.entries;
}

void TremoloCore::process(const float* const* inputs, float* const* outputs, int32_t frames) {
    if (frames <= 0) return;

    const int32_t mode = parameters.sampleRateMode.load(relaxed);
    const uint32_t slot = uint32_t(mode) - uint32_t(kRateModes[0].mode);
    const float factor = slot < uint32_t(kNumRateModes) ? rateFactors[slot] : 1.0f;
    const float tSpeed = parameters.tremoloSpeed.load(relaxed);
    const float pSpeed = parameters.pannerSpeed.load(relaxed);
    const float tremoloIncrement = (tSpeed * 10.0f) * factor;
    const float pannerIncrement = (pSpeed * 10.0f) * factor;

    // Strict tests: zero, negative and NaN values switch a path off.
    const bool tremoloOn = parameters.tremoloDepth.load(relaxed) > 0.0f && tSpeed > 0.0f;
    const bool pannerOn = parameters.stereoPanner.load(relaxed) > 0.0f && pSpeed > 0.0f;

    const float* inL = inputs[0];
    const float* inR = inputs[1];
    float* outL = outputs[0];
    float* outR = outputs[1];
    if (!tremoloOn && !pannerOn) {
        copyChannel(inL, outL, frames);
        copyChannel(inR, outR, frames);
        return;
    }

    Oscillator tremolo(tremoloTable, kTremoloTableSize, tremoloIncrement, tremoloPhase,
                       tremoloIndex);
    Oscillator panner(pannerTable, kPannerTableSize, pannerIncrement, pannerPhase, pannerIndex);
    const LiveParameters live{parameters.tremoloDepth, parameters.stereoPanner, parameters.mix};

    if (tremoloOn && pannerOn)
        processBlock<true, true>(inL, inR, outL, outR, frames, tremolo, panner, live);
    else if (tremoloOn)
        processBlock<true, false>(inL, inR, outL, outR, frames, tremolo, panner, live);
    else
        processBlock<false, true>(inL, inR, outL, outR, frames, tremolo, panner, live);

    tremoloPhase = tremolo.phase;
    tremoloIndex = tremolo.index;
    pannerPhase = panner.phase;
    pannerIndex = panner.index;
}
