// Daruriv.clap as a CLAP host sees it, through clap_entry alone: the
// factory and descriptor, ports, parameters (against the VST module's) and
// their texts in percent and Hz, state records and the factory presets.
// usage: clap_host_test DARURIV_CLAP VST_MODULE
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/clap_host.h"
#include "tests/support/expected_parameters.h"
#include "tests/support/host.h"

namespace {

// The parameter ids, which are the VST indices.
constexpr clap_id kTremoloDepth = 0, kTremoloSpeed = 1, kStereoPanner = 2, kMix = 4, kRateMode = 5,
                  kCount = 6;

// Every parameter's default, from the tests' contract.
std::vector<double> defaults() {
    // The result is used by index and compared whole with values(), so expectedParameters() has to
    // list the parameters in id order; a table in another order would pair a default with the
    // wrong knob.
    std::vector<double> values;
    for (const ExpectedParameter& p : expectedParameters())
        values.push_back(double(p.defaultValue));
    return values;
}

// Factory program 0 with the rate mode 7, as saved on any system.
const std::vector<uint8_t> kDefaultRecord = {
    0x44, 0x52, 0x56, 0x53, 0x01, 0x00, 0x00, 0x00, 0x4b, 0x8f, 0x22, 0x3f, 0xf0, 0x32, 0x33, 0x3e,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x3f, 0x07, 0x00, 0x00, 0x00};

// A record as the first release wrote it, each value unlike its default:
// 0.25, 0.5, 0.75, 0.125, 0.375 and the rate mode 9. Never change it: every
// later build must load it.
const std::vector<uint8_t> kVersion1Record = {
    0x44, 0x52, 0x56, 0x53, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x3e, 0x00, 0x00, 0x00, 0x3f,
    0x00, 0x00, 0x40, 0x3f, 0x00, 0x00, 0x00, 0x3e, 0x00, 0x00, 0xc0, 0x3e, 0x09, 0x00, 0x00, 0x00};

// The fixture opens the module, a recording host and one initialised instance for each test, so no
// value, rate or rescan carries over from one test to the next. Tests that need a second state or
// rate build their own ClapInstance from the same module and host.
class ClapHost : public ::testing::Test {
protected:
    // The members are built before SetUp runs, so these checks come after the module has been
    // opened and the instance made. A failed ASSERT here keeps the test body from running, which
    // is why the tests use module.factory, instance.plugin and instance.params without looking
    // again. The order goes from cause to effect: the first message names what went wrong
    // earliest.
    void SetUp() override {
        ASSERT_TRUE(module.module.loaded()) << module.module.error();
        ASSERT_NE(module.entry, nullptr) << "no clap_entry in " << clapPath();
        ASSERT_TRUE(module.ready());
        ASSERT_NE(instance.plugin, nullptr);
        ASSERT_NE(instance.params, nullptr);
    }

    // The values come in id order, so a literal compared with them reads depth, tremolo speed,
    // panner, panner speed, mix, rate mode.
    std::vector<double> values(ClapInstance& of) {
        std::vector<double> v;
        for (clap_id id = 0; id < kCount; ++id)
            v.push_back(of.value(id));
        return v;
    }
    std::vector<double> values() { return values(instance); }

    // Non-default values in every parameter, set while inactive.
    void setOdd(ClapInstance& of) {
        EventList e;
        // The fractions are exact in binary, so they pass through a 32-bit float unchanged and can
        // be compared with == after a save and load. All are in range, so nothing is held or
        // truncated on the way in.
        const double odd[kCount] = {0.25, 0.5, 0.75, 0.125, 0.375, 9};
        for (clap_id id = 0; id < kCount; ++id)
            e.add(0, id, odd[id]);
        of.flush(e);
    }

    // chunk is the most the stream takes in one write; the default sets no real limit. A failed
    // save is an EXPECT because ASSERT cannot be used in a function that returns a value.
    std::vector<uint8_t> save(ClapInstance& of, uint64_t chunk = UINT64_MAX) {
        MemoryOStream out(chunk);
        EXPECT_TRUE(of.state->save(of.plugin, out.get()));
        return out.bytes;
    }
    // Returns the plug-in's answer unchecked, since some tests want a refusal. failAt is the byte
    // position at which the stream starts to answer with an error; -1 means it never does.
    bool load(ClapInstance& into, const std::vector<uint8_t>& bytes, uint64_t chunk = UINT64_MAX,
              int64_t failAt = -1) {
        MemoryIStream in(bytes, chunk, failAt);
        return into.state->load(into.plugin, in.get());
    }

    std::string text(clap_id id, double value, uint32_t capacity = 64) {
        char buffer[256];
        // Filled with a visible character so that the end of the text has to be written by
        // value_to_text itself and is not there by luck.
        std::memset(buffer, 'x', sizeof buffer);
        // The plug-in is told capacity, not the real 256 bytes, so a test can offer it too little
        // room; capacity must stay within the buffer.
        if (!instance.params->value_to_text(instance.plugin, id, value, buffer, capacity))
            return "(refused)";
        return buffer;
    }

    ClapModule module;
    RecordingHost host;
    ClapInstance instance{module, host};
};

TEST_F(ClapHost, EntryFactoryAndDescriptor) {
    EXPECT_EQ(module.entry->clap_version.major, 1u);
    EXPECT_GE(module.entry->clap_version.minor, 2u);
    ASSERT_NE(module.factory, nullptr);
    // An unknown factory id must give null, which is how a host finds out that a factory is not
    // offered.
    EXPECT_EQ(module.entry->get_factory("clap.no-such-factory"), nullptr);
    EXPECT_EQ(module.factory->get_plugin_count(module.factory), 1u);
    // The count is 1, so index 1 is the first one past the end.
    EXPECT_EQ(module.factory->get_plugin_descriptor(module.factory, 1), nullptr);

    const clap_plugin_descriptor* d = module.factory->get_plugin_descriptor(module.factory, 0);
    ASSERT_NE(d, nullptr);
    // The same pointer, not just equal text: the instance refers to the very descriptor the
    // factory hands out.
    EXPECT_EQ(d, instance.plugin->desc);
    EXPECT_STREQ(d->id, "com.zodovud.daruriv");
    EXPECT_STREQ(d->name, "Daruriv 64");
    EXPECT_STREQ(d->vendor, "Zodovud Music");
    EXPECT_STREQ(d->version, DARURIV_VERSION);
    ASSERT_NE(d->description, nullptr);
    EXPECT_GT(std::strlen(d->description), 0u);
    // The description must be a single line.
    EXPECT_EQ(std::strchr(d->description, '\n'), nullptr);
    std::vector<std::string> features;
    // The features are a list of C strings closed by a null pointer, so the loop needs no count.
    // The comparison below also fixes their order.
    for (const char* const* f = d->features; *f; ++f)
        features.push_back(*f);
    EXPECT_EQ(features, (std::vector<std::string>{"audio-effect", "tremolo", "stereo"}));

    // Only its own id, and only for a host that says what it is.
    EXPECT_EQ(module.factory->create_plugin(module.factory, host.get(), "com.zodovud.other"),
              nullptr);
    // The id is right here, so the null host alone is the cause of the refusal.
    EXPECT_EQ(module.factory->create_plugin(module.factory, nullptr, d->id), nullptr);
    EXPECT_EQ(instance.plugin->get_extension(instance.plugin, "clap.no-such-extension"), nullptr);
}

TEST_F(ClapHost, TheHostIsNotCalledBeforeInit) {
    RecordingHost fresh;
    // Created by hand and not through ClapInstance, so that the test can look at the host between
    // create_plugin and init. CLAP lets a plug-in use its host from init on; a query made while
    // creating would show up in extensionsAsked.
    const clap_plugin* p =
        module.factory->create_plugin(module.factory, fresh.get(), "com.zodovud.daruriv");
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(fresh.extensionsAsked.empty());
    EXPECT_TRUE(p->init(p));
    // A raw plug-in belongs to whoever created it, so the test destroys it itself, while its host
    // still exists.
    p->destroy(p);

    // A host that offers no extension still gets a working instance.
    RecordingHost bare;
    // Has to be set before the instance is made, as init is when a plug-in looks up the host's
    // extensions.
    bare.offerExtensions = false;
    ClapInstance plain(module, bare);
    ASSERT_NE(plain.plugin, nullptr);
    // The 1 is CLAP's kind for presets inside the plug-in, with no path. Loading normally reports
    // back to the host; with no extension to report through, the program must still be applied,
    // which the panner at 1.0 shows.
    ASSERT_TRUE(plain.presetLoad->from_location(plain.plugin, 1, nullptr, "2"));
    EXPECT_EQ(plain.value(kStereoPanner), 1.0);
}

TEST_F(ClapHost, OneStereoPortEachWayInPlace) {
    ASSERT_NE(instance.ports, nullptr);
    for (bool input : {true, false}) {
        SCOPED_TRACE(input ? "input" : "output");
        EXPECT_EQ(instance.ports->count(instance.plugin, input), 1u);
        clap_audio_port_info info{};
        // Index 1 is refused in both directions, in line with the count of 1.
        EXPECT_FALSE(instance.ports->get(instance.plugin, 1, input, &info));
        ASSERT_TRUE(instance.ports->get(instance.plugin, 0, input, &info));
        EXPECT_EQ(info.channel_count, 2u);
        EXPECT_EQ(info.flags, kClapAudioPortIsMain); // no 64-bit flags
        EXPECT_STREQ(info.port_type, "stereo");
        EXPECT_GT(std::strlen(info.name), 0u);
    }
    clap_audio_port_info in{}, out{};
    instance.ports->get(instance.plugin, 0, true, &in);
    instance.ports->get(instance.plugin, 0, false, &out);
    // The output names the input's id as its pair, which tells the host that it may pass one
    // buffer for both.
    EXPECT_EQ(out.in_place_pair, in.id);
}

TEST_F(ClapHost, ParameterInfoMatchesTheVstModule) {
    // The VST module is loaded next to the CLAP one, so names and defaults are compared between
    // the two binaries as well as with the table.
    TestHost vst;
    ASSERT_TRUE(vst.module.loaded()) << modulePath();
    AEffect* effect = vst.create();
    ASSERT_NE(effect, nullptr);
    ASSERT_EQ(instance.params->count(instance.plugin), expectedParameters().size());
    for (const ExpectedParameter& expected : expectedParameters()) {
        // One number serves as CLAP index, CLAP id and VST index. get_info takes an index while
        // get_value and value_to_text take an id, so the calls below agree only as long as the
        // three are the same.
        const uint32_t i = expected.id;
        SCOPED_TRACE(i);
        clap_param_info info{};
        ASSERT_TRUE(instance.params->get_info(instance.plugin, i, &info));
        EXPECT_EQ(info.id, i); // the VST index: hosts store automation by it
        EXPECT_EQ(info.name, expected.name);
        EXPECT_EQ(vst.text(effect, effGetParamName, int32_t(i)), info.name);
        EXPECT_STREQ(info.module, "");
        const uint32_t stepped = kClapParamIsStepped | kClapParamIsEnum;
        // Compared as a whole, so an extra flag fails as well as a missing one. The rate mode
        // alone is stepped and an enum.
        EXPECT_EQ(info.flags, kClapParamIsAutomatable | (i == kRateMode ? stepped : 0u));
        EXPECT_EQ(info.min_value, expected.minimum);
        EXPECT_EQ(info.max_value, expected.maximum);
        EXPECT_EQ(info.default_value, double(expected.defaultValue));
        // Nothing has been set on the effect since it was created, so getParameter gives its
        // starting value. It returns a float, and widening a float to double is exact, so == is
        // right here.
        EXPECT_EQ(info.default_value, double(effect->getParameter(effect, int32_t(i))));
        EXPECT_EQ(instance.value(i), double(expected.defaultValue));
        EXPECT_EQ(text(i, info.default_value), expected.clapDefaultText);
    }
    clap_param_info info{};
    // kCount is one past the last parameter; both lookups must refuse it.
    EXPECT_FALSE(instance.params->get_info(instance.plugin, kCount, &info));
    double v = 0;
    EXPECT_FALSE(instance.params->get_value(instance.plugin, kCount, &v));
    vst.destroy(effect);
}

// A musician's texts: amounts in percent, speeds in Hz at the rate the host
// activated the instance at and the lamp lit, or at the lamp's own rate
// before any activation.
struct RateCase {
    double rate; // 0: never activated
    // The lit lamp, 7 to 10 for 44.1, 48, 88.2 and 96 kHz.
    int mode;
};

// Makes a new instance for each call, because an instance keeps its rate after it is deactivated
// and could not go back to the state before any activation. Failures come back as texts in
// brackets, so they show up in the caller's comparison.
std::string textAt(ClapModule& module, RecordingHost& host, const RateCase& at, clap_id id,
                   double value) {
    ClapInstance instance(module, host);
    EventList lamp;
    lamp.add(0, kRateMode, at.mode);
    instance.flush(lamp);
    // Rate 0 skips activation, which leaves the speeds to be written at the lamp's own rate.
    if (at.rate > 0 && !instance.activate(at.rate)) return "(not activated)";
    char buffer[64];
    if (!instance.params->value_to_text(instance.plugin, id, value, buffer, sizeof buffer))
        return "(refused)";
    return buffer;
}

TEST_F(ClapHost, KnobTextsInPercentAndHertz) {
    constexpr clap_id kPannerSpeed = 3;
    struct Case {
        clap_id id;
        double value;
        RateCase at;
        const char* text;
    };
    // Percent has at most one decimal, and a zero there is dropped: 0.62999 is 62.999, written "63
    // %". Hertz has three significant digits. Full tremolo speed at lamp 7 is 10 * rate / 18002,
    // so 24.497 at 44100 gives "24.5 Hz" and 26.66 at 48000 gives "26.7 Hz". The panner runs at
    // half that, 12.2 Hz. Lamp 8 at 44100 slows it by 44.1/48: a speed of 0.1 gives 2.25 Hz.
    const Case cases[] = {
        {kMix, 1.0, {0, 7}, "100 %"},
        {kTremoloDepth, 0.634999f, {0, 7}, "63.5 %"},
        {kStereoPanner, 0.5, {48000, 8}, "50 %"},
        {kMix, 0.545f, {0, 7}, "54.5 %"},
        {kMix, 0.62999f, {0, 7}, "63 %"},
        {kTremoloDepth, 0.0, {0, 7}, "0 %"},
        {kTremoloDepth, 1e-30, {0, 7}, "0 %"},
        {kMix, 0.999999, {0, 7}, "100 %"},
        {kMix, 1.5, {0, 7}, "100 %"}, // as the instance would hold it
        {kMix, -0.25, {0, 7}, "0 %"},
        // The lamp's own rate before activation.
        {kTremoloSpeed, 0.174999f, {0, 7}, "4.29 Hz"},
        {kTremoloSpeed, 1.0, {0, 7}, "24.5 Hz"},
        {kTremoloSpeed, 1.0, {0, 8}, "24.5 Hz"},
        {kPannerSpeed, 1.0, {0, 10}, "12.2 Hz"},
        {kTremoloSpeed, 0.054999f, {0, 7}, "1.35 Hz"},
        {kPannerSpeed, 0.75, {0, 7}, "9.19 Hz"},
        {kTremoloSpeed, 0.01, {0, 7}, "0.245 Hz"},
        {kTremoloSpeed, 0.001, {0, 7}, "0.0245 Hz"},
        {kTremoloSpeed, 0.0, {0, 7}, "0 Hz"},
        // At the host's rate: the matching lamp keeps 44.1 kHz's rates, a
        // wrong one runs fast or slow.
        {kTremoloSpeed, 1.0, {48000, 8}, "24.5 Hz"},
        {kTremoloSpeed, 1.0, {48000, 7}, "26.7 Hz"},
        {kTremoloSpeed, 1.0, {96000, 10}, "24.5 Hz"},
        {kTremoloSpeed, 1.0, {96000, 7}, "53.3 Hz"},
        {kTremoloSpeed, 0.5, {88200, 9}, "12.2 Hz"},
        {kPannerSpeed, 1.0, {192000, 7}, "53.3 Hz"},
        {kTremoloSpeed, 0.1, {44100, 8}, "2.25 Hz"},
    };
    // A case does not depend on the ones before it, as textAt starts from a new instance; cases
    // can be added or moved freely.
    for (const Case& c : cases)
        EXPECT_EQ(textAt(module, host, c.at, c.id, c.value), c.text)
            << "parameter " << c.id << " at " << c.value << ", " << c.at.rate << " Hz, mode "
            << c.at.mode;
    EXPECT_EQ(text(kMix, 0.5, 4), "(refused)"); // "50 %" and its end need 5
    EXPECT_EQ(text(kMix, 0.5, 5), "50 %");
    // NaN has no nearest value in range, so it is refused, while 1.5 and -0.25 above are held at
    // the ends.
    EXPECT_EQ(text(kMix, NAN), "(refused)");
}

TEST_F(ClapHost, RateModeTexts) {
    // Indexed by mode - 7, so the order must follow the modes.
    const char* const names[] = {"44.1 kHz", "48 kHz", "88.2 kHz", "96 kHz"};
    for (int mode = 7; mode <= 10; ++mode) {
        EXPECT_EQ(text(kRateMode, mode), names[mode - 7]);
        EXPECT_EQ(text(kRateMode, mode + 0.75), names[mode - 7]); // stepped: truncated
    }
    // Unlike the knobs, the rate mode is not held in range for its text: 6 and 11, the neighbours
    // of the valid 7 to 10, are refused.
    EXPECT_EQ(text(kRateMode, 6), "(refused)");
    EXPECT_EQ(text(kRateMode, 11), "(refused)");
    EXPECT_EQ(text(kRateMode, NAN), "(refused)");
    EXPECT_EQ(text(kCount, 0.5), "(refused)");
    // "48 kHz" is 6 characters, and the terminating zero makes 7.
    EXPECT_EQ(text(kRateMode, 8, 7), "48 kHz"); // just fits
    EXPECT_EQ(text(kRateMode, 8, 6), "(refused)");
}

TEST_F(ClapHost, TextsReadBack) {
    // Every text the plug-in writes reads back as a value of the same text,
    // at each rate and lamp.
    const RateCase settings[] = {{0, 7}, {0, 10}, {48000, 8}, {48000, 7}, {96000, 10}, {22050, 9}};
    // The small and near-full values are there for rounding. 0.999999 writes "100 %", which reads
    // back as 1.0 and writes "100 %" again, so the text survives although the value does not.
    const std::vector<double> knobs = {0.0, 1e-4,  0.01,     0.25, double(0.634999f),
                                       0.7, 0.999, 0.999999, 1.0};
    const std::vector<double> modes = {7.0, 8.0, 9.0, 10.0};
    for (const RateCase& at : settings) {
        // Hides the fixture's instance within the loop; the lambda below writes through this one,
        // at this setting's rate and lamp.
        ClapInstance instance(module, host);
        EventList lamp;
        lamp.add(0, kRateMode, at.mode);
        instance.flush(lamp);
        if (at.rate > 0) {
            ASSERT_TRUE(instance.activate(at.rate));
        }
        auto write = [&](clap_id id, double v) {
            // Starts as a text that is not a value, so a write that refuses and leaves the buffer
            // alone fails at the read below with a telling message.
            char buffer[64] = "(refused)";
            instance.params->value_to_text(instance.plugin, id, v, buffer, sizeof buffer);
            return std::string(buffer);
        };
        for (clap_id id = 0; id < kCount; ++id)
            for (double v : id == kRateMode ? modes : knobs) {
                const std::string t = write(id, v);
                double back = -1;
                // ASSERT, because after a refusal there is no value in back to write again.
                ASSERT_TRUE(instance.params->text_to_value(instance.plugin, id, t.c_str(), &back))
                    << t << " at " << at.rate << " Hz, mode " << at.mode;
                // Texts are compared, not values, since a text is rounded and need not give back
                // the exact number.
                EXPECT_EQ(write(id, back), t) << v << " at " << at.rate << " Hz, mode " << at.mode;
            }
    }

    // Reads through the fixture's instance, which was never activated and still has lamp 7, so the
    // Hz cases below are those of 44.1 kHz.
    auto read = [&](clap_id id, const char* t, double& v) {
        return instance.params->text_to_value(instance.plugin, id, t, &v);
    };
    constexpr clap_id kPannerSpeed = 3;
    // About 24.497 Hz. "4.3 Hz" is therefore a speed of 4.3 / 24.497, about 0.1755, and on the
    // panner, at half the rate, "6.1 HZ" is about 0.498.
    const double hertz = 10.0 * 44100.0 / 18002.0; // speed 1 at lamp 44.1 kHz
    struct Case {
        clap_id id;
        const char* text;
        double value; // NAN: refused
    };
    // A bare number is the value itself and a unit scales it: "0.5" and "50 %" are both 0.5 for
    // the mix, but "48" is no rate mode while "48 kHz" is 8. A little over the end is accepted
    // only if it would be written as the end: 100.04 rounds to "100 %", 100.06 to 100.1. Likewise
    // 24.5 Hz gives 1.0001, held at 1, while 25 Hz gives 1.02 and is refused.
    const Case cases[] = {
        // Plain numbers are the value itself.
        {kMix, "0.25", 0.25},
        {kMix, " 1 ", 1.0},
        {kMix, ".5", 0.5},
        {kMix, "1.5", NAN},
        {kMix, "-0.1", NAN},
        // A unit, with or without the space, in either case.
        {kMix, "50 %", 0.5},
        {kMix, "50%", 0.5},
        {kMix, " 50 % ", 0.5},
        {kMix, "63.5 percent", 0.635},
        {kTremoloDepth, "0 %", 0.0},
        {kStereoPanner, "100%", 1.0},
        {kMix, "100.04 %", 1.0}, // within a text's rounding of the end: held there
        {kMix, "100.06 %", NAN},
        {kMix, "100.1 %", NAN},
        {kMix, "-0.1 %", NAN},
        {kTremoloSpeed, "4.3 Hz", 4.3 / hertz},
        {kTremoloSpeed, "4.3Hz", 4.3 / hertz},
        {kTremoloSpeed, "4.3 hz", 4.3 / hertz},
        {kPannerSpeed, "6.1 HZ", 6.1 / (hertz / 2)},
        {kTremoloSpeed, "24.5 Hz", 1.0}, // speed 1's own text
        {kTremoloSpeed, "25 Hz", NAN},
        {kTremoloSpeed, "0.5", 0.5},
        // Not this knob's unit, or not a number.
        {kMix, "0.5 Hz", NAN},
        {kTremoloSpeed, "50 %", NAN},
        {kMix, "0.5 percentx", NAN},
        {kMix, "50 % %", NAN},
        {kMix, "%", NAN},
        {kMix, "", NAN},
        {kMix, "abc", NAN},
        {kMix, "1e-3", NAN},
        {kMix, "0,5", NAN},
        {kMix, "0.5.1", NAN},
        {kRateMode, "48 kHz", 8},
        {kRateMode, "96 kHz", 10},
        {kRateMode, "7", 7},
        {kRateMode, "10", 10},
        {kRateMode, "6", NAN},
        {kRateMode, "11", NAN},
        {kRateMode, "8.5", NAN},
        {kRateMode, "48", NAN},
        {kRateMode, "48 kHz x", NAN},
        {kRateMode, "kHz", NAN},
        // Beyond 32 bits: 2^32 + 7 and its like must not wrap round to a mode.
        {kRateMode, "4294967303", NAN},
        {kRateMode, "-4294967289", NAN},
        {kRateMode, "18446744073709551623", NAN},
        {kRateMode, "2147483655", NAN},
        {kCount, "0.5", NAN},
    };
    for (const Case& c : cases) {
        // No case expects -1, so a call that answers true without writing a value is caught.
        double v = -1;
        const bool ok = read(c.id, c.text, v);
        EXPECT_EQ(ok, !std::isnan(c.value)) << c.id << " '" << c.text << "'";
        // The value is compared only where the text was both accepted and meant to be; a wrong
        // acceptance or refusal is already reported above.
        if (ok && !std::isnan(c.value)) {
            // The plug-in may divide in another order than the table does, so the last bits of a
            // speed can differ.
            EXPECT_NEAR(v, c.value, 1e-12) << c.text;
        }
    }
    double v = 0;
    // A null text must be answered with a refusal, not read.
    EXPECT_FALSE(read(kMix, nullptr, v));
}

// The speeds' texts follow the rate and the lit lamp, so the host is told to
// rescan them when either changes: at an activation at another rate, a state
// of another lamp, or a host's event on the lamp (through the main thread).
TEST_F(ClapHost, TextsAreRescannedWhenTheRateOrTheLampChanges) {
    auto textRescans = [&] {
        // Counts the entries that are exactly the text flag, so rescans for changed values do not
        // disturb the numbers below.
        return std::count(host.rescans.begin(), host.rescans.end(), kClapParamRescanText);
    };
    // The lamp is still 7 here, so activating at 48 kHz changes the speeds' texts from those at
    // 44.1 kHz.
    ASSERT_TRUE(instance.activate(48000.0));
    EXPECT_EQ(textRescans(), 1) << "a first rate";
    // CLAP allows activate only on an inactive plug-in, so a second activation needs this first.
    instance.deactivate();
    ASSERT_TRUE(instance.activate(48000.0));
    EXPECT_EQ(textRescans(), 1) << "the same rate again";
    instance.deactivate();

    setOdd(instance); // lamp 9, by a host's events in a flush
    // A rescan may be asked for only on the main thread, while parameter events can arrive on the
    // audio thread. The plug-in therefore requests a callback, and the test plays the host's part
    // by calling on_main_thread.
    EXPECT_GT(host.callbackRequests, 0);
    instance.plugin->on_main_thread(instance.plugin);
    EXPECT_EQ(textRescans(), 2) << "a host's event on the lamp";
    // A second callback with no change in between must not repeat the rescan: the first one uses
    // up the pending change.
    instance.plugin->on_main_thread(instance.plugin);
    EXPECT_EQ(textRescans(), 2) << "nothing new";
    // A state is loaded on the main thread, so the rescan is expected at once, without a callback.
    // The lamp goes from 9 to 7.
    EXPECT_TRUE(load(instance, kDefaultRecord));
    EXPECT_EQ(textRescans(), 3) << "a state of lamp 7";
    // The load succeeds again, but the lamp stays at 7 and no text changes.
    EXPECT_TRUE(load(instance, kDefaultRecord));
    EXPECT_EQ(textRescans(), 3) << "the same lamp again";
}

TEST_F(ClapHost, FlushSetsValuesWhileInactive) {
    EventList e;
    e.add(0, kMix, 0.25);
    e.add(0, kRateMode, 9.9);     // stepped: truncated
    e.add(0, kTremoloSpeed, 1.5); // held in range
    e.add(0, kTremoloDepth, NAN); // ignored
    e.add(0, kCount, 0.5);        // no such parameter
    instance.flush(e);
    EXPECT_EQ(instance.value(kMix), 0.25);
    EXPECT_EQ(instance.value(kRateMode), 9.0);
    EXPECT_EQ(instance.value(kTremoloSpeed), 1.0);
    // The value from before the flush, which for a new instance is the default.
    EXPECT_EQ(instance.value(kTremoloDepth), defaults()[kTremoloDepth]);
    // The host's own changes are not sent back to it as output events.
    EXPECT_TRUE(instance.output.events.empty());
}

TEST_F(ClapHost, StateIsTheSameRecordOnEverySystem) {
    ASSERT_NE(instance.state, nullptr);
    // Byte for byte, so a change of layout, byte order or default fails here.
    EXPECT_EQ(save(instance), kDefaultRecord);
    EXPECT_EQ(save(instance, 1), kDefaultRecord); // a stream that takes a byte at a time

    setOdd(instance);
    // The 32 bytes are not a multiple of 3, so the last write is a short one of 2. The plug-in has
    // to go on from wherever the stream stopped.
    const std::vector<uint8_t> odd = save(instance, 3);
    ClapInstance other(module, host);
    EXPECT_TRUE(load(other, odd, 1));
    // The second instance, loaded one byte at a time, must match the one that was saved.
    EXPECT_EQ(values(other), values());
    EXPECT_TRUE(load(other, kDefaultRecord, 5));
    EXPECT_EQ(values(other), defaults());
    // A stream whose end answers -1 rather than 0, once the record is read.
    EXPECT_TRUE(load(other, odd, 7, int64_t(odd.size())));
    // In the load just above, the error starts at the record's size, so all its bytes have arrived
    // first and the answer counts as the end. The same error in the middle of a record is refused,
    // as the read error at byte 8 in StateLoadRefusesWhatIsNotARecord shows.
    EXPECT_EQ(values(other), values());
}

TEST_F(ClapHost, AStateOfTheFirstReleaseLoads) {
    ASSERT_TRUE(load(instance, kVersion1Record));
    // Literals and not setOdd's array, so the expectation stays tied to the fixed record above.
    EXPECT_EQ(values(), (std::vector<double>{0.25, 0.5, 0.75, 0.125, 0.375, 9.0}));
}

TEST_F(ClapHost, StateLoadRefusesWhatIsNotARecord) {
    // Values unlike the record's, so that a refused load which had already set some of them would
    // be noticed.
    setOdd(instance);
    const std::vector<double> before = values();
    // Checks two things each time: the load says no, and no value has moved. A record therefore
    // has to be checked in full before any of it is applied. Chunks of 7 split the 32 bytes across
    // field borders.
    auto refused = [&](std::vector<uint8_t> bytes, const char* why, int64_t failAt = -1) {
        EXPECT_FALSE(load(instance, bytes, 7, failAt)) << why;
        EXPECT_EQ(values(), before) << why;
    };
    // Covers every short length from the empty stream up to 31 bytes.
    for (size_t n = 0; n < kDefaultRecord.size(); ++n)
        refused(std::vector<uint8_t>(kDefaultRecord.begin(), kDefaultRecord.begin() + long(n)),
                "truncated");
    std::vector<uint8_t> longer = kDefaultRecord;
    longer.push_back(0);
    refused(longer, "one byte too long");
    longer.insert(longer.end(), kDefaultRecord.begin(), kDefaultRecord.end());
    refused(longer, "two records");
    // The stream fails at byte 8, after the mark and the version and before the first value.
    refused(kDefaultRecord, "read error", 8);

    // Overwrites bytes of a good record in place, so its length stays right and the patched field
    // is the one reason for a refusal. The patch must fit within the 32 bytes. The offsets used
    // below are 0 for the mark, 4 for the version, 8 for the depth, 24 for the mix and 28 for the
    // rate mode.
    auto with = [&](size_t at, std::vector<uint8_t> bytes) {
        std::vector<uint8_t> r = kDefaultRecord;
        std::copy(bytes.begin(), bytes.end(), r.begin() + long(at));
        return r;
    };
    refused(with(0, {'D', 'R', 'V', 'T'}), "another mark");
    refused(with(4, {2}), "a later version");
    refused(with(4, {0}), "version 0");
    refused(with(8, {0x00, 0x00, 0xc0, 0x7f}), "a NaN depth");
    refused(with(24, {0x00, 0x00, 0xc0, 0x3f}), "mix 1.5");
    refused(with(8, {0x00, 0x00, 0x80, 0xbf}), "depth -1");
    // A value out of range is refused in a record, where a host's event would be held at the
    // limit. 6 and 11 are the nearest wrong modes on either side.
    refused(with(28, {6}), "rate mode 6");
    refused(with(28, {11}), "rate mode 11");
    // The unpatched record loads, so the refusals above came from the patches and have not left
    // the instance unusable.
    EXPECT_TRUE(load(instance, kDefaultRecord));
}

// The factory programs for a preset browser: one location, the plug-in.
struct Indexer {
    clap_preset_discovery_indexer record;
    std::vector<clap_preset_discovery_location> locations;
    std::vector<std::string> locationNames;

    Indexer() {
        // The record carries a pointer to this object, so an Indexer must stay where it was built;
        // a copy would still report to the first one. Of the callbacks only declare_location is
        // set, so the provider can use no other.
        record = {kClapVersion, "tests", "", "", "", this, nullptr, declare, nullptr, nullptr};
    }
    static bool declare(const clap_preset_discovery_indexer* i,
                        const clap_preset_discovery_location* location) {
        auto& self = *static_cast<Indexer*>(i->indexer_data);
        // Copies the struct but not the strings it points to, so the name is copied apart. The
        // test looks at the stored location pointer only to see that it is null.
        self.locations.push_back(*location);
        self.locationNames.emplace_back(location->name ? location->name : "");
        return true;
    }
};

// Collects what get_metadata reports. The C record holds a pointer back to this object, so like
// Indexer it must not be copied or moved once built.
struct Receiver {
    // Cleared to zero, so callbacks other than the two set below are null.
    clap_preset_discovery_metadata_receiver record{};
    std::vector<std::pair<std::string, std::string>> presets; // name, load key
    std::vector<std::string> pluginIds;
    // Far above the number of programs, so by default nothing is cut short.
    size_t stopAfter = 1000;

    Receiver() {
        record.receiver_data = this;
        record.begin_preset = begin;
        record.add_plugin_id = pluginId;
    }
    static Receiver& of(const clap_preset_discovery_metadata_receiver* r) {
        return *static_cast<Receiver*>(r->receiver_data);
    }
    static bool begin(const clap_preset_discovery_metadata_receiver* r, const char* name,
                      const char* key) {
        Receiver& self = of(r);
        // Returning false tells the provider to stop. With stopAfter at 3, three presets are
        // stored and the fourth call gets the false.
        if (self.presets.size() == self.stopAfter) return false;
        self.presets.emplace_back(name, key);
        return true;
    }
    static void pluginId(const clap_preset_discovery_metadata_receiver* r,
                         const clap_universal_plugin_id* id) {
        // Kept as "abi:id", so one comparison checks both parts.
        of(r).pluginIds.push_back(std::string(id->abi) + ":" + id->id);
    }
};

TEST_F(ClapHost, FactoryProgramsAreDiscovered) {
    const auto* factory = static_cast<const clap_preset_discovery_factory*>(
        module.entry->get_factory(kClapPresetDiscoveryFactoryId));
    ASSERT_NE(factory, nullptr);
    // The compatibility id must lead to the same factory object, for hosts that know only that
    // one.
    EXPECT_EQ(module.entry->get_factory(kClapPresetDiscoveryFactoryIdCompat), factory);
    ASSERT_EQ(factory->count(factory), 1u);
    EXPECT_EQ(factory->get_descriptor(factory, 1), nullptr);
    const clap_preset_discovery_provider_descriptor* d = factory->get_descriptor(factory, 0);
    ASSERT_NE(d, nullptr);
    EXPECT_STREQ(d->vendor, "Zodovud Music");

    Indexer indexer;
    // The provider is made only for its own id, as with create_plugin.
    EXPECT_EQ(factory->create(factory, &indexer.record, "no.such.provider"), nullptr);
    const clap_preset_discovery_provider* provider =
        factory->create(factory, &indexer.record, d->id);
    ASSERT_NE(provider, nullptr);
    EXPECT_TRUE(indexer.locations.empty()); // not before init
    ASSERT_TRUE(provider->init(provider));
    ASSERT_EQ(indexer.locations.size(), 1u);
    EXPECT_EQ(indexer.locations[0].kind, kClapPresetDiscoveryLocationPlugin);
    EXPECT_EQ(indexer.locations[0].flags, kClapPresetDiscoveryIsFactoryContent);
    // Presets inside the plug-in have no path, so the location is null.
    EXPECT_EQ(indexer.locations[0].location, nullptr);
    EXPECT_FALSE(indexer.locationNames[0].empty());

    Receiver all;
    ASSERT_TRUE(
        provider->get_metadata(provider, kClapPresetDiscoveryLocationPlugin, nullptr, &all.record));
    // In program order: the position is the load key that from_location takes, so a changed order
    // would make stored keys load another program.
    const char* const names[] = {"Wurli Classic", "Waves",         "Warble", "SlowHand",
                                 "Undulate",      "The Gentleman", "Ghosts", "New Morning",
                                 "Mystery Spot",  "Rotary"};
    // ASSERT, as the loop below indexes up to 9.
    ASSERT_EQ(all.presets.size(), 10u);
    for (size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(all.presets[i].first, names[i]);
        EXPECT_EQ(all.presets[i].second, std::to_string(i));
        EXPECT_EQ(all.pluginIds[i], "clap:com.zodovud.daruriv");
    }
    Receiver few;
    few.stopAfter = 3;
    // Being stopped by the receiver is no failure, so the answer is still true.
    EXPECT_TRUE(
        provider->get_metadata(provider, kClapPresetDiscoveryLocationPlugin, nullptr, &few.record));
    EXPECT_EQ(few.presets.size(), 3u);
    Receiver none;
    // A file location is not one the provider declared; it is refused without a preset being
    // reported.
    EXPECT_FALSE(
        provider->get_metadata(provider, kClapPresetDiscoveryLocationFile, "/tmp", &none.record));
    EXPECT_TRUE(none.presets.empty());
    // The provider was created with a pointer to indexer, so it is destroyed while indexer still
    // exists.
    provider->destroy(provider);
}

TEST_F(ClapHost, PresetLoadSetsTheKnobsAndKeepsTheRateMode) {
    ASSERT_NE(instance.presetLoad, nullptr);
    // The older extension id must give the same object as the current one.
    EXPECT_EQ(instance.plugin->get_extension(instance.plugin, kClapExtPresetLoadCompat),
              instance.presetLoad);
    EventList e;
    // A lamp other than the default 7, so that a program load which reset the rate mode would
    // show.
    e.add(0, kRateMode, 9);
    instance.flush(e);
    // Drops whatever was recorded so far, so the lists and counts below hold only what the preset
    // loads caused.
    host.rescans.clear();
    ASSERT_TRUE(instance.presetLoad->from_location(
        instance.plugin, kClapPresetDiscoveryLocationPlugin, nullptr, "3"));
    // "SlowHand": depth 1, speed 0.14, no panner, mix 1.
    EXPECT_EQ(values(), (std::vector<double>{1.0, 0.14f, 0.0, 0.0, 1.0, 9.0}));
    // Values only: the lamp stays as it was, so the texts need no rescan.
    EXPECT_EQ(host.rescans, std::vector<uint32_t>{kClapParamRescanValues});
    // The host is told the key it asked for, so it can mark that preset as the current one.
    EXPECT_EQ(host.presetsLoaded, std::vector<std::string>{"3"});
    ASSERT_TRUE(instance.presetLoad->from_location(
        instance.plugin, kClapPresetDiscoveryLocationPlugin, nullptr, "9"));
    EXPECT_EQ(values(), (std::vector<double>{0.834999f, 0.63499f, 1.0, 0.63999f, 0.5, 9.0}));

    const std::vector<double> before = values();
    // A key is the program's number exactly as discovery writes it. "10" is one past the last
    // program, and "03" and "3 " are refused although a lenient number parser would take them as
    // 3.
    const char* const keys[] = {"10", "-1", "", "03", "3 ", " 3", "x", "Rotary"};
    for (const char* key : keys)
        EXPECT_FALSE(instance.presetLoad->from_location(
            instance.plugin, kClapPresetDiscoveryLocationPlugin, nullptr, key))
            << key;
    EXPECT_FALSE(instance.presetLoad->from_location(
        instance.plugin, kClapPresetDiscoveryLocationPlugin, nullptr, nullptr));
    EXPECT_FALSE(instance.presetLoad->from_location(
        instance.plugin, kClapPresetDiscoveryLocationFile, "/tmp/3", "3"));
    // The kind and key are right here, but a preset inside the plug-in takes no path.
    EXPECT_FALSE(instance.presetLoad->from_location(
        instance.plugin, kClapPresetDiscoveryLocationPlugin, "/tmp", "3"));
    EXPECT_EQ(values(), before);
    // One rescan for each of the two programs that loaded; the refusals add none.
    EXPECT_EQ(host.rescans.size(), 2u);
    // One error for each refusal: the 8 keys, the null key, the file location and the path make
    // 11.
    EXPECT_EQ(host.presetErrors.size(), 11u);
}

} // namespace
