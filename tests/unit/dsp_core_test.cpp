// The audio core on its own, as the LV2 plug-in runs it: the loop of record
// against the literal model, and every fast kernel against the loop of record,
// bit for bit. Built once with the core whose process picks the fastest kernel
// and once with the core that picks SSE.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "dsp/tremolo_core.h"
#include "tests/support/flush_mode.h"
#include "tests/support/reference_dsp.h"
#include "tests/support/stereo_signal.h"

namespace {

struct Settings {
    float depth, speed, panner, pannerSpeed, mix;
    int32_t mode;
};

void apply(const Settings& s, TremoloCore& core) {
    const float values[kNumParams] = {s.depth,       s.speed, s.panner,
                                      s.pannerSpeed, s.mix,   float(s.mode)};
    for (int32_t index = 0; index < kNumParams; ++index)
        setValue(core.parameters, index, values[index]);
}

void apply(const Settings& s, ReferenceTremolo& model) {
    model.tremoloDepth = s.depth, model.tremoloSpeed = s.speed, model.stereoPanner = s.panner;
    model.pannerSpeed = s.pannerSpeed, model.mix = s.mix, model.sampleRateMode = s.mode;
}

// The input through a core and a kernel in blocks of the given sizes
// (cycled), in place or into other buffers.
Stereo run(Implementation kernel, TremoloCore& core, const Stereo& in,
           const std::vector<int32_t>& blocks, bool inPlace) {
    const size_t frames = in.left.size();
    Stereo out = inPlace ? in : Stereo(frames, 12345.0f);
    size_t pos = 0;
    for (size_t b = 0; pos < frames; ++b) {
        const size_t n = std::min(size_t(blocks[b % blocks.size()]), frames - pos);
        const float* inputs[2] = {in.left.data() + pos, in.right.data() + pos};
        float* outputs[2] = {out.left.data() + pos, out.right.data() + pos};
        if (inPlace) inputs[0] = outputs[0], inputs[1] = outputs[1];
        EXPECT_TRUE(processWith(kernel, core, inputs, outputs, int32_t(n)));
        pos += n;
    }
    return out;
}

Stereo expected(ReferenceTremolo& model, const Stereo& in) {
    Stereo out = in;
    model.process(in.left.data(), in.right.data(), out.left.data(), out.right.data(),
                  int32_t(in.left.size()));
    return out;
}

// Every rate mode and odd ones, each path alone and both, and values a host
// that does not clamp may send.
const Settings kCases[] = {
    {0.77999f, 0.5f, 1.0f, 0.495f, 0.545f, 7}, // "Warble"
    {1, 1, 1, 1, 1, 8},
    {0.5f, 0.3f, 0.7f, 0.2f, 0.5f, 10},
    {0.634999f, 0.174999f, 0, 0, 1, 9}, // tremolo only
    {0, 0.9f, 0.9f, 0.8f, 0.75f, 0},    // panner only, an odd mode
    {1.7f, 0.9f, 1.6f, 0.8f, 1.5f, 11},
    {1, 0.5f, 1, 0.5f, -0.5f, 7},
};

// Beyond the tables, which the model does not wrap: for the kernels.
const Settings kHostile[] = {
    {1, 1800.3f, 1, 5000.0f, 1, 7},
    {1, 3e38f, 1, 1800.2f, 0.5f, 10},
    {1, 1.0f / 0.0f, 1, -1e30f, 1, 8},
};

const std::vector<std::vector<int32_t>> kBlockings = {{4096}, {1}, {3, 5, 7}, {777, 64}, {8, 16}};

TEST(LoopOfRecord, MatchesTheModelInAnyBlocking) {
    const Stereo in = noise(20011, 41);
    for (const Settings& s : kCases)
        for (size_t b = 0; b < kBlockings.size(); ++b) {
            TremoloCore core;
            ReferenceTremolo model;
            apply(s, core), apply(s, model);
            EXPECT_EQ(
                firstDifference(run(Implementation::loopOfRecord, core, in, kBlockings[b], b % 2),
                                expected(model, in)),
                -1)
                << "speed " << s.speed << " mode " << s.mode << " blocking " << b;
        }
}

// What an LV2 host's second activation asks for: the oscillators start again,
// the values stay as they are set.
TEST(LoopOfRecord, RestartStartsBothOscillatorsAgain) {
    const Stereo in = noise(7001, 43);
    TremoloCore core;
    apply(kCases[0], core);
    const Stereo first = run(Implementation::loopOfRecord, core, in, {512}, false);
    run(Implementation::loopOfRecord, core, in, {333}, true); // somewhere else in both periods
    core.restart();
    EXPECT_EQ(firstDifference(run(Implementation::loopOfRecord, core, in, {1000}, false), first),
              -1);
}

std::string nameOf(Implementation kernel) {
    return kernel == Implementation::sse    ? "sse"
           : kernel == Implementation::avx2 ? "avx2"
           : kernel == Implementation::neon ? "neon"
                                            : "loop_of_record";
}

class FastKernel : public testing::TestWithParam<Implementation> {
protected:
    void SetUp() override {
        if (!fastKernel(GetParam())) GTEST_SKIP() << "no " << nameOf(GetParam()) << " here";
    }

    // The kernel and the loop of record over the same input and blocks.
    long compare(const Settings& s, const Stereo& in, const std::vector<int32_t>& blocks,
                 bool inPlace) {
        TremoloCore fast, record;
        apply(s, fast), apply(s, record);
        return firstDifference(run(GetParam(), fast, in, blocks, inPlace),
                               run(Implementation::loopOfRecord, record, in, blocks, inPlace));
    }
};

TEST_P(FastKernel, MatchesTheLoopOfRecordInAnyBlocking) {
    const Stereo in = noise(20011, 47);
    std::vector<Settings> cases(std::begin(kCases), std::end(kCases));
    cases.insert(cases.end(), std::begin(kHostile), std::end(kHostile));
    for (const Settings& s : cases)
        for (size_t b = 0; b < kBlockings.size(); ++b)
            for (bool inPlace : {false, true})
                EXPECT_EQ(compare(s, in, kBlockings[b], inPlace), -1)
                    << "speed " << s.speed << " mode " << s.mode << " blocking " << b
                    << (inPlace ? " in place" : "");
}

// Speeds, rate modes and block sizes that change from block to block: the
// oscillators go on from where the last block left them, whatever the next
// increment, in both.
TEST_P(FastKernel, MatchesTheLoopOfRecordAsSpeedsChangeBetweenBlocks) {
    const float speeds[] = {0.5f, 0.174999f, 1.0f, 0.0001f, 1e-30f, 1e-44f, 0.37f, 0.999999f};
    std::mt19937 rng(23);
    const Stereo in = noise(700, 29);
    TremoloCore fast, record;
    for (int block = 0; block < 400; ++block) {
        const float tSpeed = block % 3 ? speeds[rng() % 8] : float(rng() % 1000) / 999.0f;
        const float pSpeed = block % 5 ? speeds[rng() % 8] : float(rng() % 1000) / 999.0f;
        const Settings s{0.9f, tSpeed, 0.8f, pSpeed, 0.7f, int32_t(7 + rng() % 4)};
        apply(s, fast), apply(s, record);
        const std::vector<int32_t> size = {int32_t(1 + rng() % 700)};
        const bool inPlace = block % 2;
        ASSERT_EQ(firstDifference(run(GetParam(), fast, in, size, inPlace),
                                  run(Implementation::loopOfRecord, record, in, size, inPlace)),
                  -1)
            << "block " << block << " speeds " << tSpeed << " " << pSpeed;
    }
}

// With subnormals flushed, tiny speeds step the phases differently, and the
// kernels follow.
TEST_P(FastKernel, MatchesTheLoopOfRecordWithSubnormalsFlushed) {
    FlushMode flushed(kFlushBoth);
    const Settings cases[] = {
        {1, 1e-44f, 1, 3e-39f, 1, 7},
        {1, 1e-39f, 1, 1e-44f, 0.5f, 10},
        {1, 2e-38f, 1, 1e-40f, 1, 8},
        {0.6f, 0.5f, 0.9f, 0.25f, 0.75f, 9},
    };
    Stereo in = noise(5000, 31);
    for (size_t i = 0; i < in.left.size(); i += 3)
        in.left[i] *= 1e-38f; // some subnormal input and products too
    for (const Settings& s : cases)
        for (bool inPlace : {false, true})
            EXPECT_EQ(compare(s, in, {1000, 7, 64}, inPlace), -1)
                << s.speed << " " << s.pannerSpeed << (inPlace ? " in place" : "");
}

uintptr_t stackPointer() {
    uintptr_t sp;
#if defined(__aarch64__)
    asm volatile("mov %0, sp" : "=r"(sp));
#else
    asm volatile("mov %%rsp, %0" : "=r"(sp));
#endif
    return sp;
}

// Calls f if padding the stack by `pad` bytes puts the stack pointer at
// `phase` modulo 32 for the call.
__attribute__((noinline)) bool callAtStackPhase(size_t pad, uintptr_t phase,
                                                const std::function<void()>& f) {
    char* padding = static_cast<char*>(__builtin_alloca(pad));
    asm volatile("" : : "r"(padding) : "memory");
    if (stackPointer() % 32 != phase) return false;
    f();
    return true;
}

// A 32-byte vector spilled to a stack that is only 16-byte aligned (as on
// 64-bit Windows) faults if the move demands alignment: the kernels run from
// both phases of the stack modulo 32.
TEST_P(FastKernel, MatchesTheLoopOfRecordAtBothStackPhases) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the address sanitizer lays out the stack in 32-byte slots of its own";
#endif
    const Stereo in = noise(4099, 53);
    for (uintptr_t phase : {uintptr_t(0), uintptr_t(16)}) {
        bool reached = false;
        for (size_t pad = 0; pad <= 64 && !reached; pad += 16)
            reached = callAtStackPhase(pad, phase, [&] {
                for (const Settings& s : {kCases[0], kCases[3], kCases[4]})
                    EXPECT_EQ(compare(s, in, {4096, 3}, false), -1) << "stack phase " << phase;
            });
        EXPECT_TRUE(reached) << "no call at stack phase " << phase;
    }
}

INSTANTIATE_TEST_SUITE_P(Kernels, FastKernel,
                         testing::Values(Implementation::sse, Implementation::avx2,
                                         Implementation::neon),
                         [](const testing::TestParamInfo<Implementation>& info) {
                             return nameOf(info.param);
                         });

// The kernel process runs is one of these, so what holds for them holds for
// it; and it is the one this build picks.
TEST(TremoloCore, ProcessRunsTheFastestKernel) {
#if defined(DARURIV_EXPECT_SSE)
    EXPECT_EQ(fastestImplementation(), Implementation::sse);
#elif defined(__aarch64__)
    EXPECT_EQ(fastestImplementation(), Implementation::neon);
#else
    EXPECT_EQ(fastestImplementation(),
              fastKernel(Implementation::avx2) ? Implementation::avx2 : Implementation::sse);
#endif
    const Stereo in = noise(3001, 59);
    TremoloCore chosen, record;
    apply(kCases[0], chosen), apply(kCases[0], record);
    Stereo out = in;
    const float* inputs[2] = {in.left.data(), in.right.data()};
    float* outputs[2] = {out.left.data(), out.right.data()};
    chosen.process(inputs, outputs, int32_t(in.left.size()));
    EXPECT_EQ(firstDifference(out, run(Implementation::loopOfRecord, record, in, {3001}, false)),
              -1);
}

} // namespace
