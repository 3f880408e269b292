// Daruriv.clap's audio against the VST module's, bit for bit: value events
// at random frames in blocks of 1 to 4096 frames, in place and out of place,
// at several sample rates, against the VST module split into sub-blocks at
// the same frames with setParameter between them. Then the lifecycle, loads
// while processing, no allocation in the audio calls, and the audio thread
// running while the main thread loads states and presets.
// usage: clap_processing_host_test DARURIV_CLAP VST_MODULE
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <random>
#include <thread>
#include <vector>

#include "tests/support/clap_host.h"
#include "tests/support/host.h"
#include "tests/support/stereo_signal.h"

#ifndef _WIN32
#include "tests/support/allocation_counter.h"
#endif

namespace {

constexpr clap_id kMix = 4, kRateMode = 5, kCount = 6;

// A stereo signal's two channels from a frame on, as a host passes them.
float* const* channelsAt(Stereo& s, size_t pos, float* (&p)[2]) {
    p[0] = &s.left[pos];
    p[1] = &s.right[pos];
    return p;
}

struct Change {
    uint32_t frame;
    clap_id id;
    float value;
};

// A value a host may send: a knob anywhere in 0..1, a rate mode 7..10; the
// depths and speeds are sometimes 0, which turns a path off.
float randomValue(std::mt19937& rng, clap_id id) {
    if (id == kRateMode) return float(7 + rng() % 4);
    if (rng() % 6 == 0) return 0.0f;
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(rng);
}

// The VST module run as the plug-in's reference: a block split at the
// frames of its changes, each change set between the parts.
class VstReference {
public:
    VstReference() : effect(host.create()) {}
    ~VstReference() { host.destroy(effect); }
    void set(clap_id id, float value) { effect->setParameter(effect, int32_t(id), value); }
    void run(Stereo& in, Stereo& out, size_t pos, uint32_t frames,
             const std::vector<Change>& changes) {
        uint32_t done = 0;
        for (const Change& c : changes) {
            part(in, out, pos + done, c.frame - done);
            done = c.frame;
            set(c.id, c.value);
        }
        part(in, out, pos + done, frames - done);
    }

    TestHost host;
    AEffect* effect;

private:
    void part(Stereo& in, Stereo& out, size_t pos, uint32_t frames) {
        if (frames == 0) return;
        float *i[2], *o[2];
        effect->processReplacing(effect, const_cast<float**>(channelsAt(in, pos, i)),
                                 const_cast<float**>(channelsAt(out, pos, o)), int32_t(frames));
    }
};

class ClapProcessing : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(module.ready()) << "cannot load " << clapPath();
        ASSERT_NE(clap.plugin, nullptr);
        ASSERT_NE(vst.effect, nullptr) << "cannot load " << modulePath();
    }

    std::vector<Change> randomChanges(std::mt19937& rng, uint32_t frames) {
        std::vector<Change> changes(rng() % 5);
        for (Change& c : changes) {
            c.frame = frames ? uint32_t(rng() % (frames + 1)) : 0; // the end included
            c.id = clap_id(rng() % kCount);
            c.value = randomValue(rng, c.id);
        }
        std::stable_sort(changes.begin(), changes.end(),
                         [](const Change& a, const Change& b) { return a.frame < b.frame; });
        return changes;
    }

    uint32_t randomBlock(std::mt19937& rng) {
        const uint32_t sizes[] = {1, 2, 3, 4, 5, 7, 31, 64, 100, 511, 1000, 4095, 4096};
        return rng() % 3 ? sizes[rng() % (sizeof sizes / sizeof sizes[0])]
                         : 1 + uint32_t(rng() % 4096);
    }

    // New instances of both over the same input; the CLAP instance gets the
    // changes as events.
    void compare(double rate, bool inPlace, uint32_t seed, size_t length = 60000) {
        SCOPED_TRACE(testing::Message()
                     << "rate " << rate << (inPlace ? " in place" : "") << " seed " << seed);
        ClapInstance clap(module, host);
        VstReference vst;
        ASSERT_TRUE(clap.activate(rate, 4096));
        ASSERT_TRUE(clap.startProcessing());
        Stereo in = noise(length, seed), expected(length);
        Stereo got = inPlace ? in : Stereo(length, -7.0f);
        std::mt19937 rng(seed);
        for (size_t pos = 0; pos < length;) {
            const uint32_t frames = uint32_t(std::min<size_t>(randomBlock(rng), length - pos));
            const std::vector<Change> changes = randomChanges(rng, frames);
            vst.run(in, expected, pos, frames, changes);
            EventList events;
            for (const Change& c : changes)
                events.add(c.frame, c.id, double(c.value));
            float *i[2], *o[2];
            ASSERT_EQ(clap.process(inPlace ? channelsAt(got, pos, i) : channelsAt(in, pos, i),
                                   channelsAt(got, pos, o), frames, events),
                      kClapProcessContinue);
            pos += frames;
        }
        const long at = firstDifference(expected, got);
        EXPECT_EQ(at, -1) << "first difference at frame " << at;
        clap.stopProcessing();
    }

    ClapModule module;
    RecordingHost host;
    ClapInstance clap{module, host};
    VstReference vst;
};

TEST_F(ClapProcessing, ValueEventsTakeEffectAtTheirFrame) {
    uint32_t seed = 1;
    for (double rate : {44100.0, 48000.0, 96000.0})
        for (bool inPlace : {false, true}) {
            compare(rate, inPlace, seed++);
            if (HasFatalFailure()) return;
        }
}

TEST_F(ClapProcessing, BlocksOfOneFrame) {
    std::mt19937 rng(9);
    ASSERT_TRUE(clap.activate(48000.0, 1));
    ASSERT_TRUE(clap.startProcessing());
    Stereo in = noise(3000, 9), expected(3000), got(3000);
    for (size_t pos = 0; pos < in.size(); ++pos) {
        EventList events;
        if (rng() % 3 == 0) {
            const clap_id id = clap_id(rng() % kCount);
            const float v = randomValue(rng, id);
            vst.set(id, v);
            events.add(0, id, double(v));
        }
        vst.run(in, expected, pos, 1, {});
        float *i[2], *o[2];
        clap.process(channelsAt(in, pos, i), channelsAt(got, pos, o), 1, events);
    }
    EXPECT_EQ(firstDifference(expected, got), -1);
}

// Events out of order or beyond the block, and blocks of no frames, change
// values without taking the frames back.
TEST_F(ClapProcessing, EventsBeyondTheBlockAndEmptyBlocks) {
    ASSERT_TRUE(clap.activate());
    ASSERT_TRUE(clap.startProcessing());
    Stereo in = noise(256, 3), expected(256), got(256);
    EventList events;
    events.add(100, kMix, 0.5);
    events.add(50, 0, 1.0);  // before the last: applied at frame 100
    events.add(999, 1, 0.9); // beyond: applied at the end
    float *i[2], *o[2];
    clap.process(channelsAt(in, 0, i), channelsAt(got, 0, o), 128, events);
    vst.run(in, expected, 0, 128, {{100, kMix, 0.5f}, {100, 0, 1.0f}, {128, 1, 0.9f}});
    EventList empty;
    empty.add(0, 2, 1.0);
    empty.add(0, 3, 0.7);
    EXPECT_EQ(clap.process(channelsAt(in, 128, i), channelsAt(got, 128, o), 0, empty),
              kClapProcessContinue);
    vst.set(2, 1.0f);
    vst.set(3, 0.7f);
    clap.process(channelsAt(in, 128, i), channelsAt(got, 128, o), 128);
    vst.run(in, expected, 128, 128, {});
    EXPECT_EQ(firstDifference(expected, got), -1);
    EXPECT_EQ(clap.value(2), 1.0);
}

TEST_F(ClapProcessing, MissingBuffersAreAnErrorAndValuesStillApply) {
    ASSERT_TRUE(clap.activate());
    ASSERT_TRUE(clap.startProcessing());
    EventList events;
    events.add(3, kMix, 0.25);
    clap_process p{};
    p.frames_count = 16;
    p.in_events = events.get();
    EXPECT_EQ(clap.plugin->process(clap.plugin, &p), kClapProcessError);
    EXPECT_EQ(clap.value(kMix), 0.25);
}

// Stopping and starting keeps the oscillators where they were, as switching
// the VST module off and on does; reset and a new activation restart them.
TEST_F(ClapProcessing, LifecycleContinuesOrRestartsTheModulation) {
    const float values[kCount] = {1.0f, 0.9f, 1.0f, 0.8f, 1.0f, 8.0f};
    EventList all;
    for (clap_id id = 0; id < kCount; ++id) {
        all.add(0, id, double(values[id]));
        vst.set(id, values[id]);
    }
    clap.flush(all);
    Stereo in = noise(4000, 5), expected(4000), got(4000);
    float *i[2], *o[2];
    ASSERT_TRUE(clap.activate());
    ASSERT_TRUE(clap.startProcessing());
    clap.process(channelsAt(in, 0, i), channelsAt(got, 0, o), 1000);
    clap.stopProcessing();
    ASSERT_TRUE(clap.startProcessing());
    clap.process(channelsAt(in, 1000, i), channelsAt(got, 1000, o), 1000);
    vst.run(in, expected, 0, 2000, {});
    EXPECT_EQ(firstDifference(expected, got), -1) << "after stop and start";

    VstReference fresh;
    for (clap_id id = 0; id < kCount; ++id)
        fresh.set(id, values[id]);
    clap.plugin->reset(clap.plugin);
    clap.process(channelsAt(in, 2000, i), channelsAt(got, 2000, o), 1000);
    fresh.run(in, expected, 2000, 1000, {});
    clap.stopProcessing();
    clap.deactivate();
    ASSERT_TRUE(clap.activate());
    ASSERT_TRUE(clap.startProcessing());
    clap.process(channelsAt(in, 3000, i), channelsAt(got, 3000, o), 1000);
    VstReference again;
    for (clap_id id = 0; id < kCount; ++id)
        again.set(id, values[id]);
    again.run(in, expected, 3000, 1000, {});
    EXPECT_EQ(firstDifference(expected, got), -1) << "after reset or a new activation";
}

// A state or a preset loaded while processing is in force from the next
// block, from its first frame; the host reads the new values at once.
TEST_F(ClapProcessing, LoadsWhileProcessingTakeEffectFromTheNextBlock) {
    ASSERT_TRUE(clap.activate());
    ASSERT_TRUE(clap.startProcessing());
    Stereo in = noise(3000, 7), expected(3000), got(3000);
    float *i[2], *o[2];
    clap.process(channelsAt(in, 0, i), channelsAt(got, 0, o), 1000);
    vst.run(in, expected, 0, 1000, {});

    ASSERT_TRUE(clap.presetLoad->from_location(clap.plugin, kClapPresetDiscoveryLocationPlugin,
                                               nullptr, "2"));
    EXPECT_EQ(clap.value(kMix), double(0.545f));
    const float warble[] = {0.77999f, 0.5f, 1.0f, 0.495f, 0.545f};
    for (clap_id id = 0; id < 5; ++id)
        vst.set(id, warble[id]);
    clap.process(channelsAt(in, 1000, i), channelsAt(got, 1000, o), 1000);
    vst.run(in, expected, 1000, 1000, {});

    MemoryOStream saved;
    ClapInstance other(module, host);
    EventList e;
    e.add(0, kRateMode, 10);
    e.add(0, 0, 0.3);
    other.flush(e);
    ASSERT_TRUE(other.state->save(other.plugin, saved.get()));
    MemoryIStream record(saved.bytes);
    ASSERT_TRUE(clap.state->load(clap.plugin, record.get()));
    EXPECT_EQ(clap.value(kRateMode), 10.0);
    for (clap_id id = 0; id < kCount; ++id)
        vst.set(id, float(other.value(id)));
    clap.process(channelsAt(in, 2000, i), channelsAt(got, 2000, o), 1000);
    vst.run(in, expected, 2000, 1000, {});
    EXPECT_EQ(firstDifference(expected, got), -1);
}

#ifndef _WIN32
TEST_F(ClapProcessing, TheAudioCallsAllocateNothing) {
    ASSERT_TRUE(clap.activate(48000.0, 4096));
    Stereo in = noise(4096, 2), out(4096);
    EventList events;
    for (uint32_t f = 0; f < 4096; f += 97)
        events.add(f, clap_id(f % kCount), f % kCount == kRateMode ? 9.0 : 0.5);
    MemoryIStream warm({});
    ASSERT_TRUE(clap.presetLoad->from_location(clap.plugin, 1, nullptr, "4")); // values waiting
    float *i[2], *o[2];
    gCountAllocations = true;
    clap.startProcessing();
    clap.process(channelsAt(in, 0, i), channelsAt(out, 0, o), 4096, events);
    clap.plugin->reset(clap.plugin);
    clap.process(channelsAt(in, 0, i), channelsAt(in, 0, o), 4096, events);
    clap.flush(events);
    clap.stopProcessing();
    gCountAllocations = false;
    EXPECT_EQ(gAllocations.load(), 0);
}
#endif

// The main thread loads states and presets while the audio thread processes
// with events: no value is torn and nothing is lost (ThreadSanitizer's run).
TEST_F(ClapProcessing, ConcurrencyOfLoadsAndProcessing) {
    EventList half; // the mix the audio thread's events set too
    half.add(0, kMix, 0.5);
    clap.flush(half);
    ASSERT_TRUE(clap.activate(48000.0, 256));
    ASSERT_TRUE(clap.startProcessing());
    std::atomic<bool> stop{false};
    std::thread audio([&] {
        Stereo in = noise(256, 4), out(256);
        std::mt19937 rng(4);
        float *i[2], *o[2];
        while (!stop.load()) {
            EventList events;
            events.add(uint32_t(rng() % 256), kMix, 0.5);
            clap.process(channelsAt(in, 0, i), channelsAt(out, 0, o), 256, events);
        }
    });
    MemoryOStream saved;
    ASSERT_TRUE(clap.state->save(clap.plugin, saved.get()));
    for (int n = 0; n < 500; ++n) {
        const std::string key = std::to_string(n % 10);
        clap.presetLoad->from_location(clap.plugin, 1, nullptr, key.c_str());
        MemoryIStream record(saved.bytes);
        clap.state->load(clap.plugin, record.get());
        for (clap_id id = 0; id < kCount; ++id)
            clap.value(id);
    }
    stop = true;
    audio.join();
    clap.stopProcessing();
    clap.deactivate();
    // What was loaded last is in force once the audio has stopped, value by
    // value, so that a failure says which.
    ClapInstance loaded(module, host);
    MemoryIStream again(saved.bytes);
    ASSERT_TRUE(loaded.state->load(loaded.plugin, again.get()));
    for (clap_id id = 0; id < kCount; ++id)
        EXPECT_EQ(clap.value(id), loaded.value(id)) << "parameter " << id << " is not as loaded";
}

} // namespace

// Two states that differ in depth, amount and mix but keep the speeds and the
// rate mode, so that both oscillators run the same whichever is in force: a
// block played while the main thread loads them in turn must equal the same
// block played wholly at one of them, never some values of each.
TEST_F(ClapProcessing, ALoadTakesEffectWholeWithinOneBlock) {
    auto record = [&](const float (&values)[kCount]) {
        ClapInstance maker(module, host);
        EventList e;
        for (clap_id id = 0; id < kCount; ++id)
            e.add(0, id, values[id]);
        maker.flush(e);
        MemoryOStream saved;
        EXPECT_TRUE(maker.state->save(maker.plugin, saved.get()));
        return saved.bytes;
    };
    const float valuesA[kCount] = {0.2f, 0.3f, 0.25f, 0.6f, 0.4f, 8.0f};
    const float valuesB[kCount] = {0.9f, 0.3f, 0.8f, 0.6f, 0.7f, 8.0f};
    const std::vector<uint8_t> states[2] = {record(valuesA), record(valuesB)};

    constexpr uint32_t kFrames = 32, kBlocks = 20000;
    Stereo in = noise(kFrames, 9);
    std::vector<Stereo> played(kBlocks, Stereo(kFrames));
    MemoryIStream first(states[0]);
    ASSERT_TRUE(clap.state->load(clap.plugin, first.get()));
    ASSERT_TRUE(clap.activate(48000.0, kFrames));
    ASSERT_TRUE(clap.startProcessing());
    // The main thread loads either state at random as fast as it can. Every
    // 256th block waits for a load since the last wait, so that loads reach
    // the audio however the threads are scheduled (even on one core).
    std::atomic<uint32_t> loads{0};
    std::atomic<bool> done{false};
    std::thread audio([&] {
        float *i[2], *o[2];
        uint32_t seen = loads.load();
        for (uint32_t b = 0; b < kBlocks; ++b) {
            if (b % 256 == 0) {
                while (loads.load() == seen)
                    std::this_thread::yield();
                seen = loads.load();
            }
            clap.process(channelsAt(in, 0, i), channelsAt(played[b], 0, o), kFrames);
        }
        done = true;
    });
    std::mt19937 rng(5);
    for (uint32_t n = 1; !done.load(); ++n) {
        MemoryIStream next(states[rng() % 2]);
        if (!clap.state->load(clap.plugin, next.get())) ADD_FAILURE() << "a load was refused";
        loads = n;
    }
    audio.join();
    clap.stopProcessing();

    // Each block against the same block at A and at B, in step.
    ClapInstance atA(module, host), atB(module, host);
    ClapInstance* const refs[2] = {&atA, &atB};
    Stereo expected[2] = {Stereo(kFrames), Stereo(kFrames)};
    for (int s = 0; s < 2; ++s) {
        MemoryIStream r(states[s]);
        ASSERT_TRUE(refs[s]->state->load(refs[s]->plugin, r.get()));
        ASSERT_TRUE(refs[s]->activate(48000.0, kFrames));
        ASSERT_TRUE(refs[s]->startProcessing());
    }
    int mixed = 0, atEither[2] = {0, 0};
    for (uint32_t b = 0; b < kBlocks; ++b) {
        float *i[2], *o[2];
        bool same[2];
        for (int s = 0; s < 2; ++s) {
            refs[s]->process(channelsAt(in, 0, i), channelsAt(expected[s], 0, o), kFrames);
            same[s] = firstDifference(expected[s], played[b]) == -1;
            atEither[s] += same[s];
        }
        mixed += !same[0] && !same[1];
    }
    EXPECT_EQ(mixed, 0) << "blocks that played parts of both states, of " << kBlocks;
    EXPECT_GT(atEither[1], 0) << "the loads never reached the audio";
    for (ClapInstance* r : refs)
        r->stopProcessing();
}
