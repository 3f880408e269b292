// The audio path through the AEffect record, against the literal model.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "tests/support/effect_fixture.h"
#include "tests/support/flush_mode.h"
#include "tests/support/reference_dsp.h"
#include "tests/support/stereo_signal.h"

namespace {

Stereo slice(const Stereo& s, size_t from, size_t n) {
    Stereo out(n);
    std::copy_n(s.left.begin() + long(from), n, out.left.begin());
    std::copy_n(s.right.begin() + long(from), n, out.right.begin());
    return out;
}

struct Settings {
    float depth, speed, panner, pannerSpeed, mix, mode;
};

class Processing : public EffectFixture {
protected:
    // A fresh instance and a fresh model, both at the start of their oscillators.
    void restart() {
        renew();
        model = ReferenceTremolo();
    }
    void apply(const Settings& s) {
        set(0, s.depth), set(1, s.speed), set(2, s.panner), set(3, s.pannerSpeed), set(4, s.mix);
        set(5, s.mode);
        model.tremoloDepth = s.depth, model.tremoloSpeed = s.speed, model.stereoPanner = s.panner;
        model.pannerSpeed = s.pannerSpeed, model.mix = s.mix;
        model.sampleRateMode = int32_t(s.mode);
    }

    // Runs the module over the input in blocks of the given sizes (cycled),
    // out of place or in place.
    Stereo run(const Stereo& in, const std::vector<int32_t>& blocks, bool inPlace = false) {
        Stereo out = inPlace ? in : Stereo(in.size(), 12345.0f);
        size_t pos = 0;
        for (size_t b = 0; pos < in.size(); ++b) {
            int32_t n = blocks[b % blocks.size()];
            if (pos + size_t(n) > in.size()) n = int32_t(in.size() - pos);
            float* inputs[2] = {const_cast<float*>(in.left.data() + pos),
                                const_cast<float*>(in.right.data() + pos)};
            float* outputs[2] = {out.left.data() + pos, out.right.data() + pos};
            if (inPlace) inputs[0] = outputs[0], inputs[1] = outputs[1];
            effect->processReplacing(effect, inputs, outputs, n);
            pos += size_t(n);
        }
        return out;
    }

    Stereo expected(const Stereo& in) {
        Stereo out(in.size());
        model.process(in.left.data(), in.right.data(), out.left.data(), out.right.data(),
                      int32_t(in.size()));
        return out;
    }

    ReferenceTremolo model;
};

TEST_F(Processing, FactoryProgramsMatchTheModelInAnyBlocking) {
    const std::vector<std::vector<int32_t>> blockings = {{4096}, {1}, {3, 5, 7}, {2, 64, 13}};
    const Stereo in = noise(30000, 7);
    for (int32_t program = 0; program < 10; ++program) {
        for (size_t b = 0; b < blockings.size(); ++b) {
            restart();
            dispatch(effSetProgram, 0, program);
            apply({get(0), get(1), get(2), get(3), get(4), 7.0f});
            const bool inPlace = b % 2 == 1;
            EXPECT_EQ(firstDifference(run(in, blockings[b], inPlace), expected(in)), -1)
                << "program " << program << " blocking " << b;
        }
    }
}

TEST_F(Processing, RateModesAndEdgeSettingsMatchTheModel) {
    const Settings cases[] = {
        {1, 1, 1, 1, 1, 7},
        {1, 1, 1, 1, 1, 8},
        {1, 1, 1, 1, 1, 9},
        {1, 1, 1, 1, 1, 10},
        {0.5f, 0.3f, 0.7f, 0.2f, 0.5f, 0},
        {0.5f, 0.3f, 0.7f, 0.2f, 0.5f, 1},
        {0.5f, 0.3f, 0.7f, 0.2f, 0.5f, 6},
        {0.5f, 0.3f, 0.7f, 0.2f, 0.5f, 11},
        {1.7f, 0.9f, 1.6f, 0.8f, 1, 7},
        {0.3f, 0.9f, 0, 0.8f, 0.25f, 7},
        {0, 0.9f, 0.9f, 0.8f, 0.75f, 7},
        {1, 0.5f, 1, 0.5f, 1.5f, 7},
        {1, 0.5f, 1, 0.5f, -0.5f, 7},
    };
    const Stereo in = noise(20011, 3);
    for (const Settings& s : cases) {
        restart();
        apply(s);
        EXPECT_EQ(firstDifference(run(in, {1000, 17}), expected(in)), -1)
            << s.depth << " " << s.speed << " " << s.panner << " " << s.pannerSpeed << " " << s.mix
            << " mode " << s.mode;
    }
}

TEST_F(Processing, OddModesSoundLikeMode7) {
    const Stereo in = noise(5000, 11);
    apply({1, 0.8f, 1, 0.6f, 0.9f, 7});
    const Stereo reference = run(in, {512});
    for (float mode : {0.0f, 1.0f, 6.0f, 11.0f, -5.0f}) {
        restart();
        apply({1, 0.8f, 1, 0.6f, 0.9f, mode});
        EXPECT_EQ(firstDifference(run(in, {512}), reference), -1) << "mode " << mode;
    }
}

TEST_F(Processing, TremoloTableThroughTheOutput) {
    // Depth 1, mix 1 and one entry per frame: a constant 1.0 comes out as the table.
    apply({1, 0.1f, 0, 0, 1, 7});
    const Stereo out = run(Stereo(18002, 1.0f), {4096});
    int ones = 0;
    for (size_t k = 0; k < out.size(); ++k) {
        ASSERT_GE(out.left[k], 0.0f) << k;
        ASSERT_TRUE(sameBits(out.left[k], out.right[k]));
        if (out.left[k] == 1.0f) {
            ++ones;
            EXPECT_TRUE(k >= 8999 && k <= 9001) << k;
        }
    }
    EXPECT_EQ(ones, 3);
    EXPECT_EQ(out.left[0], 0.0f);
    EXPECT_NEAR(out.left[18001], 0.000168f, 0.000005f);
    // The phase has wrapped: the next frame reads entry 0 again.
    EXPECT_EQ(run(Stereo(1, 1.0f), {1}).left[0], 0.0f);
}

TEST_F(Processing, PannerTableThroughTheOutput) {
    apply({0, 0, 1, 0.1f, 1, 7});
    const Stereo out = run(Stereo(36004, 1.0f), {4096});
    std::vector<size_t> leftSilent, rightSilent;
    for (size_t k = 0; k < out.size(); ++k) {
        if (out.left[k] == 0.0f) leftSilent.push_back(k);
        if (out.right[k] == 0.0f) rightSilent.push_back(k);
        // Only one side is ever attenuated.
        ASSERT_TRUE(out.left[k] == 1.0f || out.right[k] == 1.0f) << k;
        if (k >= 18002 && k <= 35995) {
            EXPECT_LT(out.right[k], 1.0f) << k;
        }
        if (k >= 35996) {
            EXPECT_LT(out.left[k], 1.0f) << k;
        }
    }
    EXPECT_EQ(leftSilent, (std::vector<size_t>{8999, 9000, 9001}));
    EXPECT_EQ(rightSilent, (std::vector<size_t>{27004, 27005, 27006}));
    EXPECT_EQ(out.left[0], 1.0f);
    EXPECT_EQ(out.right[0], 1.0f);
}

TEST_F(Processing, FirstFramesAfterConstruction) {
    apply({1, 0.5f, 0, 0, 1, 7});
    const Stereo out = run(Stereo(3, 1.0f), {3});
    EXPECT_EQ(out.left[0], 0.0f);
    EXPECT_EQ(out.right[0], 0.0f);
    EXPECT_EQ(out.left[1], model.tremoloTable[5]);
    EXPECT_EQ(out.left[2], model.tremoloTable[10]);
}

TEST_F(Processing, ZeroMixPassesInputBitForBitWhilePhasesRun) {
    const Stereo in = noise(3000, 5);
    apply({1, 0.7f, 1, 0.7f, 0, 7});
    EXPECT_EQ(firstDifference(run(in, {256}), in), -1);
    expected(in); // the model's oscillators run the same frames
    // With mix 1 the output follows the model from where both oscillators are.
    set(4, 1.0f);
    model.mix = 1.0f;
    EXPECT_EQ(firstDifference(run(in, {256}), expected(in)), -1);
}

TEST_F(Processing, PathsOffLeaveTheSignalAlone) {
    const Stereo in = noise(2000, 9);
    const Settings off[] = {
        {0.8f, 0, 0.9f, 0, 1, 7},   // depth and amount without speed
        {0, 0.5f, 0, 0.5f, 1, 7},   // speed without depth
        {-1, 0.5f, -1, 0.5f, 1, 7}, // negative amounts
        {std::nanf(""), 0.5f, std::nanf(""), 0.5f, 1, 7},
        {0.8f, -0.5f, 0.8f, std::nanf(""), 1, 7},
    };
    for (const Settings& s : off) {
        apply(s);
        EXPECT_EQ(firstDifference(run(in, {100}), in), -1);
        EXPECT_EQ(firstDifference(run(in, {100}, true), in), -1);
    }
}

// One stream, and the same stream interrupted by empty blocks and by requests
// that must not disturb the oscillators: processed before any resume, while
// suspended, and after sample rates and block sizes no host should send.
TEST_F(Processing, EmptyBlocksAndHostStateChangeNothing) {
    const Stereo in = noise(6000, 13);
    apply({0.9f, 0.6f, 0.8f, 0.4f, 0.7f, 7});
    const Stereo straight = expected(in);

    const Stereo head = run(slice(in, 0, 2000), {2000});
    float* none[2] = {nullptr, nullptr};
    effect->processReplacing(effect, none, none, 0);
    effect->processReplacing(effect, none, none, -5);
    dispatch(effMainsChanged, 0, 0);
    const Stereo suspended = run(slice(in, 2000, 2000), {2000});
    for (float rate : {96000.0f, 0.0f, -1.0f, 1.0f, 8000.0f, 768000.0f, 1e9f, std::nanf("")})
        dispatch(effSetSampleRate, 0, 0, nullptr, rate);
    for (intptr_t size : {intptr_t(77), intptr_t(0), intptr_t(-1), intptr_t(INT32_MIN)})
        dispatch(effSetBlockSize, 0, size);
    dispatch(effMainsChanged, 0, 1);
    const Stereo tail = run(slice(in, 4000, 2000), {2000});

    EXPECT_EQ(firstDifference(head, slice(straight, 0, 2000)), -1);
    EXPECT_EQ(firstDifference(suspended, slice(straight, 2000, 2000)), -1);
    EXPECT_EQ(firstDifference(tail, slice(straight, 4000, 2000)), -1);
}

TEST_F(Processing, ProgramChangesDoNotResetTheOscillators) {
    const Stereo in = noise(6000, 17);
    apply({1, 0.5f, 1, 0.5f, 1, 7});
    Stereo out = run(in, {700});
    Stereo ref = expected(in);
    EXPECT_EQ(firstDifference(out, ref), -1);
    dispatch(effSetProgram, 0, 2);
    model.tremoloDepth = 0.77999f, model.tremoloSpeed = 0.5f, model.stereoPanner = 1.0f;
    model.pannerSpeed = 0.495f, model.mix = 0.545f;
    EXPECT_EQ(firstDifference(run(in, {333}), expected(in)), -1);
}

// Hostile values that a host may send: the output stays finite and within what
// the gains allow, and no table is read out of bounds (the sanitizer build and
// the bounds of the output catch that).
TEST_F(Processing, HostileSpeedsStayInsideTheTables) {
    const float inf = 1.0f / 0.0f;
    const float hostile[] = {1800.2f, 1800.3f,       3600.4f, 5000.0f, 1e6f, 3e38f,
                             inf,     std::nanf(""), -1e30f,  1e-42f,  2.0f};
    const Stereo in = noise(4099, 21);
    for (float speed : hostile) {
        for (float mode : {7.0f, 10.0f, 0.0f}) {
            apply({1, speed, 1, speed, 1, mode});
            const Stereo out = run(in, {4096, 3});
            for (size_t i = 0; i < out.size(); ++i) {
                ASSERT_TRUE(std::isfinite(out.left[i]) && std::isfinite(out.right[i]))
                    << "speed " << speed << " frame " << i;
                ASSERT_LE(std::fabs(out.left[i]), std::fabs(in.left[i])) << speed;
                ASSERT_LE(std::fabs(out.right[i]), std::fabs(in.right[i])) << speed;
            }
        }
    }
}

TEST_F(Processing, IncrementsOfAWholeTableWrapToTheStart) {
    // Speed 1800.2 gives an increment of exactly 18002 entries: every frame
    // reads entry 0, which is silence at depth 1.
    apply({1, 1800.2f, 0, 0, 1, 7});
    ASSERT_EQ(1800.2f * 10.0f, 18002.0f);
    const Stereo out = run(Stereo(64, 1.0f), {64});
    for (size_t i = 0; i < out.size(); ++i)
        EXPECT_EQ(out.left[i], 0.0f) << i;
    // A speed just past a whole table lands where wrapping frame by frame would.
    apply({1, 1800.3f, 0, 0, 1, 7});
    const Stereo past = run(Stereo(8, 1.0f), {8});
    EXPECT_EQ(past.left[1], model.tremoloTable[1]);
}

// Speeds, rate modes and block sizes that change from block to block: the
// oscillators go on from where the last block left them, whatever the next
// increment; every block matches the model.
TEST_F(Processing, ChangesBetweenBlocksMatchTheModel) {
    const float speeds[] = {0.5f, 0.174999f, 1.0f, 0.0001f, 1e-30f, 1e-44f, 0.37f, 0.999999f};
    std::mt19937 rng(23);
    const Stereo in = noise(700, 29);
    apply({0.9f, 0.5f, 0.8f, 0.5f, 0.7f, 7});
    for (int block = 0; block < 400; ++block) {
        const float tSpeed = block % 3 ? speeds[rng() % 8] : float(rng() % 1000) / 999.0f;
        const float pSpeed = block % 5 ? speeds[rng() % 8] : float(rng() % 1000) / 999.0f;
        apply({0.9f, tSpeed, 0.8f, pSpeed, 0.7f, float(7 + rng() % 4)});
        const Stereo part = slice(in, 0, 1 + rng() % 700);
        ASSERT_EQ(firstDifference(run(part, {int32_t(part.size())}), expected(part)), -1)
            << "block " << block << " speeds " << tSpeed << " " << pSpeed;
    }
}

// A host may process with the processor flushing subnormals to zero; tiny
// speeds then step the phases differently, and the module follows.
TEST_F(Processing, FlushedSubnormalsMatchTheModel) {
    FlushMode flushed(kFlushBoth);
    const Settings cases[] = {
        {1, 1e-44f, 1, 3e-39f, 1, 7},
        {1, 1e-39f, 1, 1e-44f, 0.5f, 10},
        {1, 2e-38f, 1, 1e-40f, 1, 8},
        {0.6f, 0.5f, 0.9f, 0.25f, 0.75f, 9},
    };
    const Stereo in = noise(5000, 31);
    for (const Settings& s : cases) {
        restart();
        apply(s);
        Stereo out = run(in, {1000, 7, 64});
        Stereo want = expected(in);
        EXPECT_EQ(firstDifference(out, want), -1) << s.speed << " " << s.pannerSpeed;
    }
}

// Two instances made on two threads at the same moment, as a host that loads
// a session may do: each has the tables the model has.
TEST(ProcessingThreads, InstancesMadeOnTwoThreadsAtOnce) {
    LoadedModule module(modulePath());
    ASSERT_TRUE(module.loaded()) << "cannot load " << modulePath();
    const VstPluginMainProc entry = vstEntry(module);
    ASSERT_NE(entry, nullptr);
    const Stereo in = noise(36004 / 3, 37);
    std::atomic<int> waiting{2};
    Stereo outs[2] = {Stereo(in.size()), Stereo(in.size())};
    auto instance = [&](Stereo& out) {
        auto quiet = [](AEffect*, int32_t opcode, int32_t, intptr_t, void*, float) -> intptr_t {
            return opcode == audioMasterVersion ? 2400 : 0;
        };
        waiting.fetch_sub(1);
        while (waiting.load() > 0) {
        }
        AEffect* effect = entry(quiet);
        if (!effect) return;
        const float settings[] = {1, 1.0f / 3.0f, 1, 1.0f / 3.0f, 1, 7};
        for (int32_t i = 0; i < 6; ++i)
            effect->setParameter(effect, i, settings[i]);
        float* inputs[2] = {const_cast<float*>(in.left.data()),
                            const_cast<float*>(in.right.data())};
        float* outputs[2] = {out.left.data(), out.right.data()};
        effect->processReplacing(effect, inputs, outputs, int32_t(in.size()));
        effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
    };
    std::thread other(instance, std::ref(outs[1]));
    instance(outs[0]);
    other.join();

    ReferenceTremolo model;
    model.tremoloDepth = 1, model.tremoloSpeed = 1.0f / 3.0f, model.stereoPanner = 1;
    model.pannerSpeed = 1.0f / 3.0f, model.mix = 1;
    Stereo want(in.size());
    model.process(in.left.data(), in.right.data(), want.left.data(), want.right.data(),
                  int32_t(in.size()));
    EXPECT_EQ(firstDifference(outs[0], want), -1);
    EXPECT_EQ(firstDifference(outs[1], want), -1);
}

// One fixed scenario whose output must be the same bits in every build of the
// module: it matches the model here, and the digest the Linux build gives.
TEST_F(Processing, OutputIsTheSameInEveryBuild) {
    const Stereo in = noise(8192, 99);
    // FNV-1a over the bits of every output sample, all ten programs in turn.
    auto digestOf = [&](auto process) {
        uint64_t digest = 1469598103934665603ull;
        for (int32_t program = 0; program < 10; ++program) {
            dispatch(effSetProgram, 0, program);
            apply({get(0), get(1), get(2), get(3), get(4), float(7 + program % 4)});
            const Stereo out = process();
            for (size_t i = 0; i < out.size(); ++i)
                for (float v : {out.left[i], out.right[i]}) {
                    uint32_t bits;
                    std::memcpy(&bits, &v, 4);
                    digest = (digest ^ bits) * 1099511628211ull;
                }
        }
        return digest;
    };
    const uint64_t module = digestOf([&] { return run(in, {512}); });
    restart();
    const uint64_t reference = digestOf([&] {
        Stereo out(in.size());
        for (size_t pos = 0; pos < in.size(); pos += 512)
            model.process(in.left.data() + pos, in.right.data() + pos, out.left.data() + pos,
                          out.right.data() + pos, 512);
        return out;
    });
    EXPECT_EQ(module, reference);
    EXPECT_EQ(module, 16415929565487249492ull) << "the output differs from the Linux build";
}

} // namespace
