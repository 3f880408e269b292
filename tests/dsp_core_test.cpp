// The audio core on its own, as the LV2 plug-in runs it, against the literal
// model: built once with the kernel this processor picks and once with the
// SSE kernel only.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "dsp/tremolo_core.h"
#include "tests/reference_dsp.h"

namespace {

struct Settings {
    float depth, speed, panner, pannerSpeed, mix;
    int32_t mode;
};

void apply(const Settings& s, TremoloCore& core, ReferenceTremolo& model) {
    core.parameters.tremoloDepth.store(s.depth), core.parameters.tremoloSpeed.store(s.speed);
    core.parameters.stereoPanner.store(s.panner), core.parameters.pannerSpeed.store(s.pannerSpeed);
    core.parameters.mix.store(s.mix), core.parameters.sampleRateMode.store(s.mode);
    model.tremoloDepth = s.depth, model.tremoloSpeed = s.speed, model.stereoPanner = s.panner;
    model.pannerSpeed = s.pannerSpeed, model.mix = s.mix, model.sampleRateMode = s.mode;
}

struct Stereo {
    std::vector<float> left, right;
};

Stereo noise(size_t n, uint32_t seed) {
    Stereo s{std::vector<float>(n), std::vector<float>(n)};
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> d(-1.0f, 1.0f);
    for (size_t i = 0; i < n; ++i)
        s.left[i] = d(rng), s.right[i] = d(rng);
    return s;
}

// The core over the input in blocks of the given sizes (cycled), in place or
// into other buffers.
Stereo run(TremoloCore& core, const Stereo& in, const std::vector<int32_t>& blocks, bool inPlace) {
    const size_t frames = in.left.size();
    Stereo out = inPlace ? in
                         : Stereo{std::vector<float>(frames, 12345.0f),
                                  std::vector<float>(frames, 12345.0f)};
    size_t pos = 0;
    for (size_t b = 0; pos < frames; ++b) {
        const size_t n = std::min(size_t(blocks[b % blocks.size()]), frames - pos);
        const float* inputs[2] = {in.left.data() + pos, in.right.data() + pos};
        float* outputs[2] = {out.left.data() + pos, out.right.data() + pos};
        if (inPlace) inputs[0] = outputs[0], inputs[1] = outputs[1];
        core.process(inputs, outputs, int32_t(n));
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

bool same(const Stereo& a, const Stereo& b) {
    const size_t bytes = a.left.size() * sizeof(float);
    return a.left.size() == b.left.size() &&
           std::memcmp(a.left.data(), b.left.data(), bytes) == 0 &&
           std::memcmp(a.right.data(), b.right.data(), bytes) == 0;
}

const Settings kCases[] = {
    {0.77999f, 0.5f, 1.0f, 0.495f, 0.545f, 7}, // "Warble"
    {1, 1, 1, 1, 1, 8},
    {0.5f, 0.3f, 0.7f, 0.2f, 0.5f, 10},
    {0.634999f, 0.174999f, 0, 0, 1, 9}, // tremolo only
    {0, 0.9f, 0.9f, 0.8f, 0.75f, 0},    // panner only, an odd mode
};

TEST(TremoloCore, MatchesTheModelInAnyBlocking) {
    const std::vector<std::vector<int32_t>> blockings = {{4096}, {1}, {3, 5, 7}, {777, 64}};
    const Stereo in = noise(20011, 41);
    for (const Settings& s : kCases)
        for (size_t b = 0; b < blockings.size(); ++b) {
            TremoloCore core;
            ReferenceTremolo model;
            apply(s, core, model);
            EXPECT_TRUE(same(run(core, in, blockings[b], b % 2 == 1), expected(model, in)))
                << "speed " << s.speed << " mode " << s.mode << " blocking " << b;
        }
}

// What an LV2 host's second activation asks for: the oscillators start again,
// the values stay as they are set.
TEST(TremoloCore, RestartStartsBothOscillatorsAgain) {
    const Stereo in = noise(7001, 43);
    TremoloCore core;
    ReferenceTremolo model;
    apply(kCases[0], core, model);
    const Stereo first = run(core, in, {512}, false);
    ASSERT_TRUE(same(first, expected(model, in)));
    run(core, in, {333}, true); // somewhere else in both periods
    core.restart();
    EXPECT_TRUE(same(run(core, in, {1000}, false), first));
}

} // namespace
