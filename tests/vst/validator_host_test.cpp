// What plug-in validators try on a module, through the AEffect record: every
// request with extreme arguments, blocks of awkward sizes, and many instances.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "tests/support/effect_fixture.h"
#include "tests/support/stereo_signal.h"

namespace {

class Validator : public EffectFixture {};

// Requests that may answer other than 0, and what they answer here.
struct Answer {
    int32_t opcode;
    intptr_t (*rule)(int32_t index, intptr_t value, bool buffer);
};
const Answer kAnswers[] = {
    {effEditGetRect, [](int32_t, intptr_t, bool buffer) -> intptr_t { return buffer; }},
    {effIdentify, [](int32_t, intptr_t, bool) -> intptr_t { return 0x4E764566; }},
    {effCanBeAutomated, [](int32_t, intptr_t, bool) -> intptr_t { return 1; }},
    {effGetProgramNameIndexed,
     [](int32_t index, intptr_t, bool buffer) -> intptr_t { return index == 0 && buffer; }},
    {effGetPlugCategory, [](int32_t, intptr_t, bool) -> intptr_t { return kPlugCategEffect; }},
    {effGetEffectName, [](int32_t, intptr_t, bool buffer) -> intptr_t { return buffer; }},
    {effGetVendorString, [](int32_t, intptr_t, bool buffer) -> intptr_t { return buffer; }},
    {effGetProductString, [](int32_t, intptr_t, bool buffer) -> intptr_t { return buffer; }},
    {effGetVendorVersion, [](int32_t, intptr_t, bool) -> intptr_t { return 1000; }},
    {effGetVstVersion, [](int32_t, intptr_t, bool) -> intptr_t { return 2400; }},
    {effSetEditKnobMode, [](int32_t, intptr_t, bool) -> intptr_t { return 1; }},
    {effGetCurrentMidiProgram, [](int32_t, intptr_t, bool) -> intptr_t { return -1; }},
    {effSetTotalSampleToProcess, [](int32_t, intptr_t value, bool) { return value; }},
};

intptr_t expectedAnswer(int32_t opcode, int32_t index, intptr_t value, bool buffer) {
    for (const Answer& a : kAnswers)
        if (a.opcode == opcode) return a.rule(index, value, buffer);
    return 0; // effGetProgram included: only value 0 ever selects a program here
}

// Every opcode from -1 to 100 and the extremes, with extreme indices and
// values, once without a buffer and once with an ample one. effClose ends the
// instance and effEditOpen takes a window; other tests have those.
TEST_F(Validator, EveryRequestWithExtremeArguments) {
    std::vector<int32_t> opcodes = {INT32_MIN, INT32_MAX};
    for (int32_t op = -1; op <= 100; ++op)
        if (op != effClose && op != effEditOpen) opcodes.push_back(op);
    const int32_t extremes[] = {INT32_MIN, INT32_MAX, 0};
    constexpr size_t kAmple = 1024, kMostWritten = 64;
    std::vector<char> ample(kAmple);
    for (int32_t opcode : opcodes) {
        for (int32_t index : extremes) {
            for (intptr_t value : extremes) {
                // The speaker arrangement request takes a pointer in value.
                if (opcode == effGetSpeakerArrangement && value != 0) continue;
                for (bool buffer : {false, true}) {
                    std::memset(ample.data(), 'x', kAmple);
                    ample[kAmple - 1] = 0;
                    void* ptr = buffer ? ample.data() : nullptr;
                    EXPECT_EQ(dispatch(opcode, index, value, ptr, 0.0f),
                              expectedAnswer(opcode, index, value, buffer))
                        << "opcode " << opcode << " index " << index << " value " << value;
                    const std::string tail(ample.data() + kMostWritten, kAmple - kMostWritten - 1);
                    ASSERT_EQ(tail, std::string(tail.size(), 'x')) << "opcode " << opcode;
                }
            }
        }
    }
    // Still the instance it was, but for the name a host gave program 0.
    EXPECT_EQ(dispatch(effGetProgram), 0);
    EXPECT_EQ(host.text(effect, effGetProgramName), std::string(23, 'x'));
    EXPECT_EQ(host.text(effect, effGetParamDisplay, 0), "0.634998");
    EXPECT_EQ(effect->flags, 0x11);
    EXPECT_EQ(effect->numInputs, 2);
    dispatch(effSetEditKnobMode, 0, 0);
}

// Both paths running and wrapping many times, at a rate factor below 1.
class Blocks : public EffectFixture {
protected:
    void SetUp() override {
        EffectFixture::SetUp();
        configure();
    }
    void configure() {
        dispatch(effSetProgram, 0, 2);
        set(1, 0.93f), set(3, 0.71f), set(5, 8.0f);
    }

    // The whole input through the instance in blocks of the given sizes
    // (cycled, cut at the end).
    Stereo run(const Stereo& in, const std::vector<int32_t>& sizes, bool inPlace) {
        Stereo out = inPlace ? in : Stereo(in.left.size(), 12345.0f);
        for (size_t pos = 0, b = 0; pos < in.left.size(); ++b) {
            const size_t n = std::min(size_t(sizes[b % sizes.size()]), in.left.size() - pos);
            float* inputs[2] = {const_cast<float*>(&in.left[pos]),
                                const_cast<float*>(&in.right[pos])};
            float* outputs[2] = {&out.left[pos], &out.right[pos]};
            effect->processReplacing(effect, inPlace ? outputs : inputs, outputs, int32_t(n));
            pos += n;
        }
        return out;
    }
};

TEST_F(Blocks, AnySizesGiveTheOutputOfOneBigBlock) {
    const size_t frames = 65536 * 2 + 2027 * 3 + 17;
    Stereo in(frames);
    std::mt19937 rng(2027);
    std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
    for (size_t i = 0; i < frames; ++i)
        in.left[i] = sample(rng), in.right[i] = sample(rng);
    std::vector<int32_t> randomSizes(997);
    std::uniform_int_distribution<int32_t> size(0, 5000);
    for (int32_t& n : randomSizes)
        n = size(rng);

    const Stereo whole = run(in, {int32_t(frames)}, false);
    const std::vector<std::vector<int32_t>> blockings = {{1},     {3},     {17},       {2027},
                                                         {65536}, {0, 17}, randomSizes};
    for (const std::vector<int32_t>& sizes : blockings) {
        for (bool inPlace : {false, true}) {
            renew();
            configure();
            EXPECT_TRUE(run(in, sizes, inPlace) == whole)
                << "blocks of " << sizes[0] << (sizes.size() > 1 ? " and more" : "")
                << (inPlace ? ", in place" : ", out of place");
        }
    }
}

// Where a host points each output: at either input buffer, or at a buffer of
// its own. Same-channel in place, crossed channels and the half-crossed ones
// must all give the output of separate buffers, bit for bit.
struct Layout {
    int left, right; // 0 the left input, 1 the right input, 2 and 3 buffers apart
};
const Layout kLayouts[] = {{1, 0}, {1, 3}, {2, 0}, {0, 1}, {0, 3}, {2, 1}};

// Both paths off, each alone, and both: every branch of the processing.
const float kPathSettings[][6] = {
    {0, 0.5f, 0, 0.5f, 1, 7},
    {0.8f, 0.6f, 0, 0.5f, 0.7f, 8},
    {0, 0.5f, 0.9f, 0.4f, 0.6f, 9},
    {0.9f, 0.6f, 0.8f, 0.4f, 0.7f, 10},
};

class Aliasing : public EffectFixture {
protected:
    // The input through a fresh instance in blocks of 1000 and 37 frames, the
    // outputs where the layout puts them; returns what the outputs hold.
    Stereo run(const float (&settings)[6], const Stereo& in, Layout layout) {
        renew();
        for (int32_t i = 0; i < 6; ++i)
            set(i, settings[i]);
        const size_t frames = in.left.size();
        std::vector<float> buffers[4] = {in.left, in.right, std::vector<float>(frames, 12345.0f),
                                         std::vector<float>(frames, 12345.0f)};
        for (size_t pos = 0, b = 0; pos < frames; ++b) {
            const size_t n = std::min<size_t>(b % 2 ? 37 : 1000, frames - pos);
            float* inputs[2] = {&buffers[0][pos], &buffers[1][pos]};
            float* outputs[2] = {&buffers[layout.left][pos], &buffers[layout.right][pos]};
            effect->processReplacing(effect, inputs, outputs, int32_t(n));
            pos += n;
        }
        Stereo out(0);
        out.left = buffers[layout.left], out.right = buffers[layout.right];
        return out;
    }
};

TEST_F(Aliasing, OutputsOnAnyInputBufferGiveTheOutputOfSeparateBuffers) {
    Stereo in(3001);
    std::mt19937 rng(16);
    std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
    for (size_t i = 0; i < in.left.size(); ++i)
        in.left[i] = sample(rng), in.right[i] = sample(rng);
    for (const auto& settings : kPathSettings) {
        const Stereo apart = run(settings, in, {2, 3});
        for (const Layout& layout : kLayouts)
            EXPECT_TRUE(run(settings, in, layout) == apart)
                << "outputs on buffers " << layout.left << " and " << layout.right << ", depth "
                << settings[0] << " amount " << settings[2];
    }
}

// A session's worth of instances, made one after another and all alive at
// once; the sanitizer build checks that each gives back what it took.
TEST(ManyInstances, OneAfterAnotherAndAllAliveAtOnce) {
    TestHost host;
    float left = 0.5f, right = -0.5f;
    float* io[2] = {&left, &right};
    for (int i = 0; i < 1000; ++i) {
        AEffect* effect = host.create();
        ASSERT_NE(effect, nullptr) << i;
        effect->processReplacing(effect, io, io, 1);
        host.destroy(effect);
    }
    std::vector<AEffect*> session(1000);
    for (size_t i = 0; i < session.size(); ++i) {
        session[i] = host.create();
        ASSERT_NE(session[i], nullptr) << i;
        host.dispatch(session[i], effSetProgram, 0, intptr_t(i % 10));
    }
    for (size_t i = 0; i < session.size(); ++i) {
        EXPECT_EQ(host.dispatch(session[i], effGetProgram), intptr_t(i % 10));
        EXPECT_EQ(host.dispatch(session[i], effClose), 1);
    }
}

} // namespace
