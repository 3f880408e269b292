// Daruriv.clap as a CLAP host sees it, through clap_entry alone: the
// factory and descriptor, ports, parameters and their texts (against the VST
// module's), state records and the factory presets.
// usage: clap_host_test DARURIV_CLAP VST_MODULE
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "tests/clap_host.h"
#include "tests/host.h"

namespace {

// The parameter ids, which are the VST indices.
constexpr clap_id kTremoloDepth = 0, kTremoloSpeed = 1, kStereoPanner = 2, kMix = 4, kRateMode = 5,
                  kCount = 6;
// Indexed by parameter id, so the order is part of the contract. Id 3, "Panner Speed", has no
// constant of its own above but is covered by the loops up to kCount.
const char* const kNames[kCount] = {"Tremolo Depth", "Tremolo Speed", "Stereo Panner",
                                    "Panner Speed",  "Mix",           "Sample Rate"};
// The f suffixes matter: the tests compare with ==, and a float widened to double is not the same
// number as the double literal. Without the suffix 0.634999 would miss the value that the plug-in
// holds as a float.
const double kDefaults[kCount] = {0.634999f, 0.174999f, 0.0, 0.0, 1.0, 7.0};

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

// Googletest builds a new fixture for each test, so values set in one test never reach the next.
// The module, the host record and the instance are members, and they exist before SetUp runs.
class ClapHost : public ::testing::Test {
protected:
    // The checks go from cause to symptom: module file, entry point, factory, instance, parameter
    // extension. The first that fails ends SetUp, and the test body is then not run, so the bodies
    // may use instance.params without checking it.
    void SetUp() override {
        ASSERT_TRUE(module.module.loaded()) << module.module.error();
        ASSERT_NE(module.entry, nullptr) << "no clap_entry in " << clapPath();
        ASSERT_TRUE(module.ready());
        ASSERT_NE(instance.plugin, nullptr);
        ASSERT_NE(instance.params, nullptr);
    }

    // Reads every parameter in id order, so that two instances, or one instance before and after a
    // call, can be compared with a single ==. The comparison is exact, with no tolerance.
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
        // Each value differs from its default, so a field that was not stored or restored shows
        // up. The knob values are sums of powers of two, which a float holds exactly, so they
        // survive the trip through a 32-bit record unchanged.
        const double odd[kCount] = {0.25, 0.5, 0.75, 0.125, 0.375, 9};
        for (clap_id id = 0; id < kCount; ++id)
            e.add(0, id, odd[id]);
        of.flush(e);
    }

    // chunk limits how much the stream takes per write, which makes the plug-in go on from where a
    // short write stopped. The check is an EXPECT because an ASSERT cannot return from a function
    // with a result; after a failure the caller gets whatever bytes were written.
    std::vector<uint8_t> save(ClapInstance& of, uint64_t chunk = UINT64_MAX) {
        MemoryOStream out(chunk);
        EXPECT_TRUE(of.state->save(of.plugin, out.get()));
        return out.bytes;
    }
    // Hands back the plug-in's own answer without checking it, since some tests want a load to
    // succeed and others want it refused. chunk limits each read, and failAt is the offset at
    // which the stream reports an error; the default of -1 means no error.
    bool load(ClapInstance& into, const std::vector<uint8_t>& bytes, uint64_t chunk = UINT64_MAX,
              int64_t failAt = -1) {
        MemoryIStream in(bytes, chunk, failAt);
        return into.state->load(into.plugin, in.get());
    }

    // Returns "(refused)" when the plug-in answers false, so one string comparison covers both
    // outcomes. capacity is what the plug-in is told, not the real buffer size, and must not
    // exceed 256.
    std::string text(clap_id id, double value, uint32_t capacity = 64) {
        char buffer[256];
        // Filling with a visible character means that the zero ending the string has to come from
        // the plug-in, not from memory that happened to be clear.
        std::memset(buffer, 'x', sizeof buffer);
        if (!instance.params->value_to_text(instance.plugin, id, value, buffer, capacity))
            return "(refused)";
        return buffer;
    }

    // The order of these three members counts: instance is built from the other two, so it must be
    // declared last. Destruction runs in reverse, so the plug-in goes while its module and host
    // still exist.
    ClapModule module;
    RecordingHost host;
    ClapInstance instance{module, host};
};

TEST_F(ClapHost, EntryFactoryAndDescriptor) {
    EXPECT_EQ(module.entry->clap_version.major, 1u);
    EXPECT_GE(module.entry->clap_version.minor, 2u);
    ASSERT_NE(module.factory, nullptr);
    EXPECT_EQ(module.entry->get_factory("clap.no-such-factory"), nullptr);
    EXPECT_EQ(module.factory->get_plugin_count(module.factory), 1u);
    // Index 1 is the first one past the single plug-in.
    EXPECT_EQ(module.factory->get_plugin_descriptor(module.factory, 1), nullptr);

    const clap_plugin_descriptor* d = module.factory->get_plugin_descriptor(module.factory, 0);
    ASSERT_NE(d, nullptr);
    // Compares pointers, not contents: the instance has to point at the very descriptor that the
    // factory hands out.
    EXPECT_EQ(d, instance.plugin->desc);
    EXPECT_STREQ(d->id, "com.zodovud.daruriv");
    EXPECT_STREQ(d->name, "Daruriv 64");
    EXPECT_STREQ(d->vendor, "Zodovud Music");
    EXPECT_STREQ(d->version, DARURIV_VERSION);
    ASSERT_NE(d->description, nullptr);
    EXPECT_GT(std::strlen(d->description), 0u);
    EXPECT_EQ(std::strchr(d->description, '\n'), nullptr);
    // The feature list has no count; it ends at a null pointer, which the loop relies on.
    std::vector<std::string> features;
    for (const char* const* f = d->features; *f; ++f)
        features.push_back(*f);
    EXPECT_EQ(features, (std::vector<std::string>{"audio-effect", "tremolo", "stereo"}));

    // Only its own id, and only for a host that says what it is.
    EXPECT_EQ(module.factory->create_plugin(module.factory, host.get(), "com.zodovud.other"),
              nullptr);
    EXPECT_EQ(module.factory->create_plugin(module.factory, nullptr, d->id), nullptr);
    EXPECT_EQ(instance.plugin->get_extension(instance.plugin, "clap.no-such-extension"), nullptr);
}

TEST_F(ClapHost, TheHostIsNotCalledBeforeInit) {
    // This instance is made by hand rather than through ClapInstance, so that the host's record
    // can be looked at between create_plugin and init. It therefore also has to be destroyed by
    // hand.
    RecordingHost fresh;
    const clap_plugin* p =
        module.factory->create_plugin(module.factory, fresh.get(), "com.zodovud.daruriv");
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(fresh.extensionsAsked.empty());
    EXPECT_TRUE(p->init(p));
    p->destroy(p);

    // A host that offers no extension still gets a working instance.
    RecordingHost bare;
    // Has to be set before the instance is made, because the plug-in may ask for the host's
    // extensions as early as init.
    bare.offerExtensions = false;
    ClapInstance plain(module, bare);
    ASSERT_NE(plain.plugin, nullptr);
    ASSERT_TRUE(plain.presetLoad->from_location(plain.plugin, 1, nullptr, "2"));
    // The panner's default is 0, so a 1 proves that the preset was applied although the host had
    // no extension to be told through.
    EXPECT_EQ(plain.value(kStereoPanner), 1.0);
}

TEST_F(ClapHost, OneStereoPortEachWayInPlace) {
    ASSERT_NE(instance.ports, nullptr);
    for (bool input : {true, false}) {
        SCOPED_TRACE(input ? "input" : "output");
        EXPECT_EQ(instance.ports->count(instance.plugin, input), 1u);
        clap_audio_port_info info{};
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
    // Pairing the output with the input port's id tells the host that it may pass one buffer for
    // both.
    EXPECT_EQ(out.in_place_pair, in.id);
}

TEST_F(ClapHost, ParameterInfoMatchesTheVstModule) {
    // The VST module serves as the reference: names and defaults are checked against the table
    // above and against a live VST effect, so the two plug-in formats cannot drift apart
    // unnoticed.
    TestHost vst;
    ASSERT_TRUE(vst.module.loaded()) << modulePath();
    AEffect* effect = vst.create();
    ASSERT_NE(effect, nullptr);
    ASSERT_EQ(instance.params->count(instance.plugin), kCount);
    for (uint32_t i = 0; i < kCount; ++i) {
        SCOPED_TRACE(i);
        clap_param_info info{};
        ASSERT_TRUE(instance.params->get_info(instance.plugin, i, &info));
        EXPECT_EQ(info.id, i); // the VST index: hosts store automation by it
        EXPECT_STREQ(info.name, kNames[i]);
        EXPECT_EQ(vst.text(effect, effGetParamName, int32_t(i)), info.name);
        EXPECT_STREQ(info.module, "");
        // Only the rate mode is a stepped list. The flags are compared whole, so an extra flag on
        // a knob fails as well as a missing one.
        const uint32_t stepped = kClapParamIsStepped | kClapParamIsEnum;
        EXPECT_EQ(info.flags, kClapParamIsAutomatable | (i == kRateMode ? stepped : 0u));
        EXPECT_EQ(info.min_value, i == kRateMode ? 7.0 : 0.0);
        EXPECT_EQ(info.max_value, i == kRateMode ? 10.0 : 1.0);
        EXPECT_EQ(info.default_value, kDefaults[i]);
        // getParameter returns a float, and widening it to double is exact, so == is right here.
        // The rate mode is compared in the same way, which means the VST side also gives it as 7
        // and not scaled to 0..1.
        EXPECT_EQ(info.default_value, double(effect->getParameter(effect, int32_t(i))));
        EXPECT_EQ(instance.value(i), kDefaults[i]);
    }
    clap_param_info info{};
    // kCount is the first index past the end here, and the first unknown id in the get_value call
    // below.
    EXPECT_FALSE(instance.params->get_info(instance.plugin, kCount, &info));
    double v = 0;
    EXPECT_FALSE(instance.params->get_value(instance.plugin, kCount, &v));
    vst.destroy(effect);
}

TEST_F(ClapHost, KnobTextsAreTheVstDisplayAndLabel) {
    TestHost vst;
    AEffect* effect = vst.create();
    ASSERT_NE(effect, nullptr);
    const float samples[] = {0.0f,      0.5f,      1.0f,   0.7f,     0.634999f,
                             0.174999f, 0.999999f, 1e-30f, 0.054999f};
    // Stops before the rate mode, whose texts are names and have a test of their own.
    for (int32_t id = 0; id < int32_t(kRateMode); ++id)
        for (float v : samples) {
            effect->setParameter(effect, id, v);
            // Display and label are two separate strings on the VST side; CLAP has one text, so
            // they are joined by a single space.
            const std::string expected = vst.text(effect, effGetParamDisplay, id) + " " +
                                         vst.text(effect, effGetParamLabel, id);
            EXPECT_EQ(text(clap_id(id), v), expected) << id << " " << v;
        }
    vst.destroy(effect);
    EXPECT_EQ(text(kMix, 1.0), "1.000000 percent");
    // The digits are cut off, not rounded: the float nearest to 0.634999 lies slightly below it,
    // so the sixth decimal shows as 8. Rounding would give 0.634999.
    EXPECT_EQ(text(kTremoloDepth, 0.634999f), "0.634998 amount");
}

TEST_F(ClapHost, RateModeTexts) {
    const char* const names[] = {"44.1 kHz", "48 kHz", "88.2 kHz", "96 kHz"};
    for (int mode = 7; mode <= 10; ++mode) {
        EXPECT_EQ(text(kRateMode, mode), names[mode - 7]);
        // Truncation comes before the range check: 10.75 lies above the maximum of 10 but becomes
        // 10 and reads "96 kHz", while 11 is refused below.
        EXPECT_EQ(text(kRateMode, mode + 0.75), names[mode - 7]); // stepped: truncated
    }
    EXPECT_EQ(text(kRateMode, 6), "(refused)");
    EXPECT_EQ(text(kRateMode, 11), "(refused)");
    EXPECT_EQ(text(kRateMode, NAN), "(refused)");
    EXPECT_EQ(text(kCount, 0.5), "(refused)");
    // Six characters and the ending zero need 7 bytes. With 6 the text is refused rather than
    // shortened, and so is "0.500000 percent" in 8 bytes.
    EXPECT_EQ(text(kRateMode, 8, 7), "48 kHz"); // just fits
    EXPECT_EQ(text(kRateMode, 8, 6), "(refused)");
    EXPECT_EQ(text(kMix, 0.5, 8), "(refused)");
}

TEST_F(ClapHost, TextsReadBack) {
    auto read = [&](clap_id id, const char* t, double& v) {
        return instance.params->text_to_value(instance.plugin, id, t, &v);
    };
    // Every text the plug-in writes reads back as the number it shows.
    const std::vector<double> knobs = {0.0, 0.25, double(0.634999f), 0.999999, 1.0};
    const std::vector<double> modes = {7.0, 8.0, 9.0, 10.0};
    for (clap_id id = 0; id < kCount; ++id)
        for (double v : id == kRateMode ? modes : knobs) {
            const std::string t = text(id, v);
            // -1 lies outside every parameter's range, so a call that answers true without writing
            // a value is caught.
            double back = -1;
            ASSERT_TRUE(read(id, t.c_str(), back)) << t;
            // The comparison is with the number in the text, not with the original value:
            // 0.634999f is shown as 0.634998 and has to read back as 0.634998. std::stod stops at
            // the space before the label.
            if (id == kRateMode)
                EXPECT_EQ(back, std::trunc(v)) << t;
            else
                EXPECT_EQ(back, std::stod(t)) << t;
        }
    struct Case {
        clap_id id;
        const char* text;
        double value; // NAN: refused
    };
    // A knob takes a plain decimal number, alone or followed by its own label in full. The rate
    // mode takes a whole mode number or one of its names, so "48" is refused: it is neither. The
    // long numbers are 7 shifted by 2^32, -2^32, 2^64 and 2^31, each of which could turn into a
    // valid mode if cut to a narrower type.
    const Case cases[] = {
        {kMix, "0.25", 0.25},
        {kMix, " 1 ", 1.0},
        {kMix, "0.5 percent", 0.5},
        {kMix, ".5", 0.5},
        {kTremoloDepth, "0.634998 amount", 0.634998},
        {kMix, "", NAN},
        {kMix, "abc", NAN},
        {kMix, "1.5", NAN},
        {kMix, "-0.1", NAN},
        {kMix, "0.5 Hz", NAN},
        {kMix, "0.5 percentx", NAN},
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
        double v = -1;
        const bool ok = read(c.id, c.text, v);
        // NAN marks a refusal, and since it never equals anything, itself included, it has to be
        // tested with isnan.
        EXPECT_EQ(ok, !std::isnan(c.value)) << c.id << " '" << c.text << "'";
        if (ok && !std::isnan(c.value)) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
    double v = 0;
    EXPECT_FALSE(read(kMix, nullptr, v));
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
    EXPECT_EQ(instance.value(kTremoloDepth), kDefaults[kTremoloDepth]);
    // Values that come from the host must not be sent back to it as if the user had changed them.
    EXPECT_TRUE(instance.output.events.empty());
}

TEST_F(ClapHost, StateIsTheSameRecordOnEverySystem) {
    ASSERT_NE(instance.state, nullptr);
    // Compared byte for byte, not merely loaded again, so a change of layout or byte order fails
    // even where save and load still agree with each other.
    EXPECT_EQ(save(instance), kDefaultRecord);
    EXPECT_EQ(save(instance, 1), kDefaultRecord); // a stream that takes a byte at a time

    setOdd(instance);
    // 3 does not divide the record's 32 bytes, so the last write is a short one of 2.
    const std::vector<uint8_t> odd = save(instance, 3);
    ClapInstance other(module, host);
    EXPECT_TRUE(load(other, odd, 1));
    EXPECT_EQ(values(other), values());
    // Loading the defaults over the odd values shows that a load replaces every parameter and does
    // not leave earlier ones standing.
    EXPECT_TRUE(load(other, kDefaultRecord, 5));
    EXPECT_EQ(values(other), std::vector<double>(kDefaults, kDefaults + kCount));
    // A stream whose end answers -1 rather than 0, once the record is read.
    EXPECT_TRUE(load(other, odd, 7, int64_t(odd.size())));
    EXPECT_EQ(values(other), values());
}

TEST_F(ClapHost, AStateOfTheFirstReleaseLoads) {
    ASSERT_TRUE(load(instance, kVersion1Record));
    // The expected values are written out here instead of being taken from setOdd, so a change to
    // that helper cannot alter what this old record is held to.
    EXPECT_EQ(values(), (std::vector<double>{0.25, 0.5, 0.75, 0.125, 0.375, 9.0}));
}

TEST_F(ClapHost, StateLoadRefusesWhatIsNotARecord) {
    // Starting from values unlike those in the record makes a partial load visible: if the depth
    // were applied before a later field was refused, it would no longer be 0.25.
    setOdd(instance);
    const std::vector<double> before = values();
    // Checks two things each time: the load answers false, and no parameter has moved. A load
    // therefore has to read and check the whole record before it applies anything.
    auto refused = [&](std::vector<uint8_t> bytes, const char* why, int64_t failAt = -1) {
        EXPECT_FALSE(load(instance, bytes, 7, failAt)) << why;
        EXPECT_EQ(values(), before) << why;
    };
    // Tries every length from 0, the empty stream, to 31, one byte short.
    for (size_t n = 0; n < kDefaultRecord.size(); ++n)
        refused(std::vector<uint8_t>(kDefaultRecord.begin(), kDefaultRecord.begin() + long(n)),
                "truncated");
    std::vector<uint8_t> longer = kDefaultRecord;
    longer.push_back(0);
    refused(longer, "one byte too long");
    longer.insert(longer.end(), kDefaultRecord.begin(), kDefaultRecord.end());
    refused(longer, "two records");
    refused(kDefaultRecord, "read error", 8);

    // Overwrites bytes of a good record from the given offset, so each case has a single fault.
    // The copy is not bounded: the offset plus the number of bytes must stay within 32.
    auto with = [&](size_t at, std::vector<uint8_t> bytes) {
        std::vector<uint8_t> r = kDefaultRecord;
        std::copy(bytes.begin(), bytes.end(), r.begin() + long(at));
        return r;
    };
    // As the cases below use them, the mark is at offset 0, the version at 4, the depth at 8, the
    // mix at 24 and the rate mode at 28. The one-byte patches change only the low byte of a
    // little-endian number whose other bytes are zero.
    refused(with(0, {'D', 'R', 'V', 'T'}), "another mark");
    refused(with(4, {2}), "a later version");
    refused(with(4, {0}), "version 0");
    refused(with(8, {0x00, 0x00, 0xc0, 0x7f}), "a NaN depth");
    refused(with(24, {0x00, 0x00, 0xc0, 0x3f}), "mix 1.5");
    refused(with(8, {0x00, 0x00, 0x80, 0xbf}), "depth -1");
    refused(with(28, {6}), "rate mode 6");
    refused(with(28, {11}), "rate mode 11");
    // The unpatched record loads, so the refusals above came from the patches, and they left the
    // instance able to load.
    EXPECT_TRUE(load(instance, kDefaultRecord));
}

// The factory programs for a preset browser: one location, the plug-in.
struct Indexer {
    clap_preset_discovery_indexer record;
    // These are shallow copies: the strings inside still belong to the provider. That is why the
    // name is also kept as a string of its own.
    std::vector<clap_preset_discovery_location> locations;
    std::vector<std::string> locationNames;

    Indexer() {
        // The record carries a pointer to this object, so an Indexer must not be copied or moved
        // once built. Of the callbacks only declare is set; the others are null.
        record = {kClapVersion, "tests", "", "", "", this, nullptr, declare, nullptr, nullptr};
    }
    static bool declare(const clap_preset_discovery_indexer* i,
                        const clap_preset_discovery_location* location) {
        auto& self = *static_cast<Indexer*>(i->indexer_data);
        self.locations.push_back(*location);
        // A null name is stored as an empty string, which the test then reports as a missing name.
        self.locationNames.emplace_back(location->name ? location->name : "");
        return true;
    }
};

struct Receiver {
    clap_preset_discovery_metadata_receiver record{};
    std::vector<std::pair<std::string, std::string>> presets; // name, load key
    // Runs parallel to presets: entry i belongs to preset i only as long as the provider names
    // exactly one plug-in per preset.
    std::vector<std::string> pluginIds;
    // Far above the ten presets, so by default nothing is stopped.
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
        // Answering false asks the provider to stop. With stopAfter at 3, the fourth call is
        // turned down before anything is stored, so three presets remain.
        if (self.presets.size() == self.stopAfter) return false;
        self.presets.emplace_back(name, key);
        return true;
    }
    static void pluginId(const clap_preset_discovery_metadata_receiver* r,
                         const clap_universal_plugin_id* id) {
        of(r).pluginIds.push_back(std::string(id->abi) + ":" + id->id);
    }
};

TEST_F(ClapHost, FactoryProgramsAreDiscovered) {
    const auto* factory = static_cast<const clap_preset_discovery_factory*>(
        module.entry->get_factory(kClapPresetDiscoveryFactoryId));
    ASSERT_NE(factory, nullptr);
    // The older id has to lead to the same factory object, so hosts that know only that one are
    // served too.
    EXPECT_EQ(module.entry->get_factory(kClapPresetDiscoveryFactoryIdCompat), factory);
    ASSERT_EQ(factory->count(factory), 1u);
    EXPECT_EQ(factory->get_descriptor(factory, 1), nullptr);
    const clap_preset_discovery_provider_descriptor* d = factory->get_descriptor(factory, 0);
    ASSERT_NE(d, nullptr);
    EXPECT_STREQ(d->vendor, "Zodovud Music");

    // The provider is given a pointer to this record, so the indexer has to stay alive until the
    // provider is destroyed.
    Indexer indexer;
    EXPECT_EQ(factory->create(factory, &indexer.record, "no.such.provider"), nullptr);
    const clap_preset_discovery_provider* provider =
        factory->create(factory, &indexer.record, d->id);
    ASSERT_NE(provider, nullptr);
    EXPECT_TRUE(indexer.locations.empty()); // not before init
    ASSERT_TRUE(provider->init(provider));
    ASSERT_EQ(indexer.locations.size(), 1u);
    EXPECT_EQ(indexer.locations[0].kind, kClapPresetDiscoveryLocationPlugin);
    EXPECT_EQ(indexer.locations[0].flags, kClapPresetDiscoveryIsFactoryContent);
    EXPECT_EQ(indexer.locations[0].location, nullptr);
    EXPECT_FALSE(indexer.locationNames[0].empty());

    Receiver all;
    ASSERT_TRUE(
        provider->get_metadata(provider, kClapPresetDiscoveryLocationPlugin, nullptr, &all.record));
    const char* const names[] = {"Wurli Classic", "Waves",         "Warble", "SlowHand",
                                 "Undulate",      "The Gentleman", "Ghosts", "New Morning",
                                 "Mystery Spot",  "Rotary"};
    ASSERT_EQ(all.presets.size(), 10u);
    for (size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(all.presets[i].first, names[i]);
        // The load key is the program's index in decimal, the same key that from_location takes to
        // load it.
        EXPECT_EQ(all.presets[i].second, std::to_string(i));
        EXPECT_EQ(all.pluginIds[i], "clap:com.zodovud.daruriv");
    }
    Receiver few;
    few.stopAfter = 3;
    // Being stopped early by the receiver is not a failure, so the answer is still true.
    EXPECT_TRUE(
        provider->get_metadata(provider, kClapPresetDiscoveryLocationPlugin, nullptr, &few.record));
    EXPECT_EQ(few.presets.size(), 3u);
    Receiver none;
    EXPECT_FALSE(
        provider->get_metadata(provider, kClapPresetDiscoveryLocationFile, "/tmp", &none.record));
    EXPECT_TRUE(none.presets.empty());
    provider->destroy(provider);
}

TEST_F(ClapHost, PresetLoadSetsTheKnobsAndKeepsTheRateMode) {
    ASSERT_NE(instance.presetLoad, nullptr);
    EXPECT_EQ(instance.plugin->get_extension(instance.plugin, kClapExtPresetLoadCompat),
              instance.presetLoad);
    EventList e;
    // 9 is not the default, so a preset that reset the rate mode to 7 would be noticed.
    e.add(0, kRateMode, 9);
    instance.flush(e);
    // Drops whatever was noted before, so that the counts below cover only this test's preset
    // loads.
    host.rescans.clear();
    ASSERT_TRUE(instance.presetLoad->from_location(
        instance.plugin, kClapPresetDiscoveryLocationPlugin, nullptr, "3"));
    // "SlowHand": depth 1, speed 0.14, no panner, mix 1.
    EXPECT_EQ(values(), (std::vector<double>{1.0, 0.14f, 0.0, 0.0, 1.0, 9.0}));
    EXPECT_EQ(host.rescans, std::vector<uint32_t>{kClapParamRescanValues});
    EXPECT_EQ(host.presetsLoaded, std::vector<std::string>{"3"});
    ASSERT_TRUE(instance.presetLoad->from_location(
        instance.plugin, kClapPresetDiscoveryLocationPlugin, nullptr, "9"));
    EXPECT_EQ(values(), (std::vector<double>{0.834999f, 0.63499f, 1.0, 0.63999f, 0.5, 9.0}));

    const std::vector<double> before = values();
    // A key has to be exactly the digit that discovery hands out: no sign, leading zero, space or
    // program name, and "10" is one past the last program.
    const char* const keys[] = {"10", "-1", "", "03", "3 ", " 3", "x", "Rotary"};
    for (const char* key : keys)
        EXPECT_FALSE(instance.presetLoad->from_location(
            instance.plugin, kClapPresetDiscoveryLocationPlugin, nullptr, key))
            << key;
    EXPECT_FALSE(instance.presetLoad->from_location(
        instance.plugin, kClapPresetDiscoveryLocationPlugin, nullptr, nullptr));
    EXPECT_FALSE(instance.presetLoad->from_location(
        instance.plugin, kClapPresetDiscoveryLocationFile, "/tmp/3", "3"));
    // The plug-in location kind takes no path, so a path given with it is refused although the key
    // is good.
    EXPECT_FALSE(instance.presetLoad->from_location(
        instance.plugin, kClapPresetDiscoveryLocationPlugin, "/tmp", "3"));
    EXPECT_EQ(values(), before);
    // One rescan for each of the two loads that worked, and none for a refused one.
    EXPECT_EQ(host.rescans.size(), 2u);
    // Every refusal is reported to the host: the eight bad keys, the null key, the file location
    // and the unwanted path make 11.
    EXPECT_EQ(host.presetErrors.size(), 11u);
}

} // namespace
