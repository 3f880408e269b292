// The fast kernels: the loop of record's arithmetic on four frames at a time
// (SSE on x86, NEON on 64-bit ARM) or eight (AVX2), with the same bits. Lane
// arithmetic is element-wise IEEE arithmetic, so each lane rounds exactly as
// the scalar operation would.
// The phases move in runs of exact steps (see phase_runs.h) and one frame at a
// time where a run cannot start; either way each frame's table entry is the
// one chosen after the previous frame.
//
// The lane helpers return 32-byte vectors, which outside AVX2 code would use a
// different convention; they only ever run inlined into the AVX2 kernel, so no
// call crosses the two. Their arguments go by reference, since the compiler's
// note on passing such vectors by value cannot be silenced.
#pragma GCC diagnostic ignored "-Wpsabi"

#include <cstddef>
#include <cstring>
#if defined(__x86_64__)
#include <immintrin.h>
#define DARURIV_X86 1
#elif defined(__aarch64__)
#include <sys/auxv.h>
#endif

#include "dsp/kernels.h"
#include "dsp/phase_runs.h"

namespace {

constexpr auto relaxed = std::memory_order_relaxed;

// The kernel is one template; everything it calls is inlined into it, so the
// AVX2 instance carries all of its own code and the other stays plain SSE. On
// 64-bit ARM the lanes of four are NEON registers.
using f4 = float __attribute__((vector_size(16)));
using f8 = float __attribute__((vector_size(32)));
template <class V> constexpr int kLanesOf = int(sizeof(V) / sizeof(float));

#define DARURIV_INLINE inline __attribute__((always_inline))
// DARURIV_SSE_KERNEL_ONLY builds a core for tests whose process runs the SSE
// kernel on any processor. On Windows the stack is only 16-byte aligned, so
// the build assembles every aligned vector move as an unaligned one (see
// CMakeLists.txt); DARURIV_NO_AVX2 says it cannot.
#if defined(DARURIV_X86) && !defined(DARURIV_NO_AVX2)
#define DARURIV_AVX2 1
#define DARURIV_AVX2_CODE __attribute__((target("avx2,bmi2")))
// Optimized GCC builds write a few AVX2 instructions out where the compiler
// would not choose them; clang checks the operands of an asm against the
// enclosing function's target, sanitizer builds keep the plain loads, whose
// bounds they check, and unoptimized builds have no constant offsets.
#if defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_ADDRESS__) &&                  \
    defined(__OPTIMIZE__)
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
// Eight entries into a lane of eight, one load-and-insert each and one insert
// of the upper half, which the compiler does not choose (it pairs the loads,
// shuffles, and copies registers after each insert).
template <> DARURIV_INLINE f8 tableLanes<f8>(const float* table, const uint32_t* at) {
    f8 r;
    float __attribute__((vector_size(16))) high;
    asm("vmovss (%2,%q3,4), %x0\n\t"
        "vinsertps $0x10, (%2,%q4,4), %x0, %x0\n\t"
        "vinsertps $0x20, (%2,%q5,4), %x0, %x0\n\t"
        "vinsertps $0x30, (%2,%q6,4), %x0, %x0\n\t"
        "vmovss (%2,%q7,4), %1\n\t"
        "vinsertps $0x10, (%2,%q8,4), %1, %1\n\t"
        "vinsertps $0x20, (%2,%q9,4), %1, %1\n\t"
        "vinsertps $0x30, (%2,%q10,4), %1, %1\n\t"
        "vinsertf128 $1, %1, %t0, %t0"
        : "=&x"(r), "=&x"(high)
        : "r"(table), "r"(uint64_t(at[0])), "r"(uint64_t(at[1])), "r"(uint64_t(at[2])),
          "r"(uint64_t(at[3])), "r"(uint64_t(at[4])), "r"(uint64_t(at[5])), "r"(uint64_t(at[6])),
          "r"(uint64_t(at[7])));
    return r;
}
#else
template <> DARURIV_INLINE f8 tableLanes<f8>(const float* table, const uint32_t* at) {
    const f4 low = tableLanes<f4>(table, at), high = tableLanes<f4>(table, at + 4);
    return __builtin_shufflevector(low, high, 0, 1, 2, 3, 4, 5, 6, 7);
}
#endif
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

// An oscillator that takes its steps in runs where the rule allows.
class RunningOscillator {
public:
    explicit RunningOscillator(const Oscillator& o)
        : serial(o), groups(o.increment, o.length), run(groups.runFrom(o.phase, o.increment)) {}

    // Phase and index as the serial steps have them, from the run, which
    // always starts at the current phase or has taken its frames from it.
    void settle() {
        serial.phase = run.phaseAfter(0);
        serial.index = run.index(0);
    }

    // The state after the frames taken since the last settle, one at a time.
    const Oscillator& state() const { return serial; }

    // The entry for this frame, then one step on; only after settle().
    DARURIV_INLINE float next() {
        const float value = serial.table[serial.index];
        serial.phase = advancePhase(serial.phase, serial.increment, serial.length);
        serial.index = phaseIndex(serial.phase);
        return value;
    }

    // The entries for the next frames, one per lane: from a run where the
    // rule allows (all but a group or two a binade), else frame by frame.
    template <class V> DARURIV_INLINE void nextLanes(V& values) {
        constexpr uint32_t n = kLanesOf<V>;
        if (__builtin_expect(run.frames < n, 0)) {
            settle();
            run = groups.runFrom(serial.phase, serial.increment);
            if (run.frames < n) {
                float steps[n];
                for (uint32_t k = 0; k < n; ++k)
                    steps[k] = next();
                std::memcpy(&values, steps, sizeof values);
                run = groups.runFrom(serial.phase, serial.increment);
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
        values = tableLanes<V>(serial.table, at);
        run.significand += n * run.step;
    }
    void took(uint32_t frames) { run.frames -= frames; }

private:
    Oscillator serial; // its phase and index are stale while a run holds them
    PhaseRunPlanner groups;
    PhaseRun run;
};

// a < b ? a : b and a > b ? a : b, lane by lane, with the second operand
// chosen when either is NaN: the semantics of the processor's min and max
// instructions. For floats the compiler makes them those instructions; for
// lanes the specialisations below say so. NEON's min and max treat a NaN
// alike in either operand, so there the compare and select stay.
template <class T> DARURIV_INLINE T minOf(const T& a, const T& b) {
    return a < b ? a : b;
}
template <class T> DARURIV_INLINE T maxOf(const T& a, const T& b) {
    return a > b ? a : b;
}
#ifdef DARURIV_X86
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

// The live values and table entries of one frame (T = float) or of frames in
// lanes.
template <class T> struct Gains {
    T mix, depth, amount;        // live values
    T tremoloValue, pannerValue; // table entries
};

// Both paths on one frame or on frames in lanes, as the loop of record has
// them: the hold at 1 and the pan gains as min and max, which give the same
// values with the same rounding.
template <bool kTremolo, bool kPanner, class T>
DARURIV_INLINE void applyPaths(T& left, T& right, const Gains<T>& f) {
    const T one = T{} + 1.0f;
    const T zero = T{};
    if (kTremolo) {
        T g = (one - f.depth) + f.tremoloValue;
        g = minOf(one, g); // held at 1; a NaN passes, as with "if g > 1"
        left = crossfade(left, g, f.mix);
        right = crossfade(right, g, f.mix);
    }
    if (kPanner) {
        // p > 0 attenuates the left, p < 0 the right; 0, -0 and NaN leave both at 1.
        const T p = f.pannerValue * f.amount;
        const T gainL = one - maxOf(p, zero);
        const T gainR = one + minOf(p, zero);
        left = crossfade(left, gainL, f.mix);
        right = crossfade(right, gainR, f.mix);
    }
}

template <bool kTremolo, bool kPanner>
DARURIV_INLINE void processFrame(const float* inL, const float* inR, float* outL, float* outR,
                                 float tremoloValue, float pannerValue, const SharedValues& live) {
    Gains<float> f;
    f.mix = live.mix().load(relaxed);
    f.depth = kTremolo ? live.tremoloDepth().load(relaxed) : 0.0f;
    f.amount = kPanner ? live.stereoPanner().load(relaxed) : 0.0f;
    f.tremoloValue = tremoloValue;
    f.pannerValue = pannerValue;
    float left = *inL, right = *inR;
    applyPaths<kTremolo, kPanner>(left, right, f);
    *outL = left;
    *outR = right;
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
// and costs a broadcast where eight reads cost eight inserts. The value is
// the parameter's word of the live values.
template <class V> struct LiveLanes {
    template <int32_t kParameter> static DARURIV_INLINE V read(const SharedValues& live) {
        return splat<V>(live.words[kParameter].load(relaxed));
    }
};
#ifdef DARURIV_AVX2_ASM
// Straight from memory into every lane, addressed from the one register that
// holds where the values are: one aligned 32-bit load, as atomic as the
// relaxed load, and kept in the loop as every read of a live value is.
template <> struct LiveLanes<f8> {
    template <int32_t kParameter> static DARURIV_INLINE f8 read(const SharedValues& live) {
        f8 r;
        asm volatile("vbroadcastss %c2(%1), %0"
                     : "=x"(r)
                     : "r"(&live), "i"(byteOffsetOf(kParameter)), "m"(live));
        return r;
    }
};
#endif

template <class V> DARURIV_INLINE V loadLanes(const float* p) {
    V v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <class V> DARURIV_INLINE void storeLanes(float* p, const V& v) {
    std::memcpy(p, &v, sizeof v);
}

// A group of frames with the arithmetic in lanes.
template <bool kTremolo, bool kPanner, class V>
DARURIV_INLINE void processLanes(const float* inL, const float* inR, float* outL, float* outR,
                                 const V& tremoloValue, const V& pannerValue,
                                 const SharedValues& live) {
    Gains<V> f;
    f.mix = LiveLanes<V>::template read<kMix>(live);
    f.depth = kTremolo ? LiveLanes<V>::template read<kTremoloDepth>(live) : V{};
    f.amount = kPanner ? LiveLanes<V>::template read<kStereoPanner>(live) : V{};
    f.tremoloValue = tremoloValue;
    f.pannerValue = pannerValue;
    V left = loadLanes<V>(inL), right = loadLanes<V>(inR);
    applyPaths<kTremolo, kPanner>(left, right, f);
    storeLanes(outL, left);
    storeLanes(outR, right);
}

// Each turn takes the table entries of a group of frames from the two
// oscillators, then does the group's arithmetic in lanes.
template <bool kTremolo, bool kPanner, class V>
DARURIV_INLINE void runBlock(const Block& b, Oscillator& tremoloState, Oscillator& pannerState,
                             const SharedValues& live) {
    constexpr int n = kLanesOf<V>;
    const float* inL = b.inL;
    const float* inR = b.inR;
    float* outL = b.outL;
    float* outR = b.outR;
    const int32_t frames = b.frames;
    // Locals, so that stores to the output cannot alias the oscillator state.
    RunningOscillator tremolo(tremoloState), panner(pannerState);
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
    tremoloState = tremolo.state();
    pannerState = panner.state();
}

// The kernels, one instance for each pair of paths: lanes of four with the
// processor's own vectors, SSE or NEON.
struct Lanes4 {
    template <bool kTremolo, bool kPanner>
    static void run(const Block& b, Oscillator& tremolo, Oscillator& panner,
                    const SharedValues& live) {
        runBlock<kTremolo, kPanner, f4>(b, tremolo, panner, live);
    }
};

#ifdef DARURIV_AVX2
struct Avx2 {
    template <bool kTremolo, bool kPanner>
    DARURIV_AVX2_CODE static void run(const Block& b, Oscillator& tremolo, Oscillator& panner,
                                      const SharedValues& live) {
        runBlock<kTremolo, kPanner, f8>(b, tremolo, panner, live);
    }
};

bool haveAvx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi2");
}
#endif

// The instance for the paths that run, at least one.
template <class Lanes>
void runPaths(const Block& b, Oscillator& tremolo, Oscillator& panner, const SharedValues& live) {
    if (b.tremoloOn && b.pannerOn) return Lanes::template run<true, true>(b, tremolo, panner, live);
    if (b.tremoloOn) return Lanes::template run<true, false>(b, tremolo, panner, live);
    Lanes::template run<false, true>(b, tremolo, panner, live);
}

} // namespace

KernelFunction fastKernel(Implementation kernel) {
#ifdef DARURIV_X86
    if (kernel == Implementation::sse) return runPaths<Lanes4>;
#endif
#ifdef DARURIV_AVX2
    static const bool avx2 = haveAvx2();
    if (kernel == Implementation::avx2 && avx2) return runPaths<Avx2>;
#endif
#ifdef __aarch64__
    // Advanced SIMD comes with every 64-bit ARM Linux system, yet it is an
    // option of the architecture.
    static const bool neon = (getauxval(AT_HWCAP) & HWCAP_ASIMD) != 0;
    if (kernel == Implementation::neon && neon) return runPaths<Lanes4>;
#endif
    (void)kernel;
    return nullptr;
}

// On ARM the NEON kernel takes fewer instructions a frame than the loop of
// record (kernel_instruction_count_test counts both under qemu).
Implementation fastestImplementation() {
#ifdef DARURIV_X86
#ifndef DARURIV_SSE_KERNEL_ONLY
    if (fastKernel(Implementation::avx2)) return Implementation::avx2;
#endif
    return Implementation::sse;
#else
    return fastKernel(Implementation::neon) ? Implementation::neon : Implementation::loopOfRecord;
#endif
}
