// The LV2 bundle as a host sees it: lilv reads the description and presets,
// the binary is opened through lv2_descriptor and run block by block. Names,
// defaults, presets and output must equal the VST module's, bit for bit.
// usage: lv2_host_test VST_MODULE LV2_BUNDLE_DIR
#include <gtest/gtest.h>
#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/core/lv2.h>
#include <lv2/presets/presets.h>
#include <lv2/urid/urid.h>

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "info/parameters.h"
#include "tests/support/effect_fixture.h"
#include "loader/lv2_urid_map.h"
#include "tests/support/lv2_bundle.h"
#include "tests/support/stereo_signal.h"

#include "tests/support/allocation_counter.h"
#include "tests/support/expected_parameters.h"

namespace {

// Filled by main before the tests run, because each test's Bundle reads it when the fixture is
// constructed.
std::string gBundle;

const char* const kUri = "urn:zodovud:daruriv";
// Ports 0 to 3 are audio and parameter i sits on port 4 + i, so the rate mode, parameter 5, is
// port 9, the last of the ten.
constexpr uint32_t kNumPorts = 10, kFirstControl = 4, kNumControls = 6, kRateMode = 5;
// The audio ports, then a control port for each parameter by its contract's symbol.
const char* portSymbol(uint32_t port) {
    static const char* const kAudio[kFirstControl] = {"in_l", "in_r", "out_l", "out_r"};
    return port < kFirstControl ? kAudio[port]
                                : expectedParameters().at(port - kFirstControl).symbol.c_str();
}

// The bundle loaded into a lilv world of its own, and its binary opened by hand.
struct Bundle : Lv2Bundle {
    void* library = nullptr;
    const LV2_Descriptor* descriptor = nullptr;

    // Each step yields null when the one before it failed, so a null descriptor covers a missing
    // library, a missing entry point and an entry point that returns nothing. SetUp checks for it
    // before a test body runs.
    Bundle() : Lv2Bundle(gBundle, kUri) {
        if (!plugin) return;
        library = openLv2Binary(lilv_plugin_get_library_uri(plugin));
        auto entry = reinterpret_cast<LV2_Descriptor_Function>(
            library ? dlsym(library, "lv2_descriptor") : nullptr);
        descriptor = entry ? entry(0) : nullptr;
    }
    // The descriptor and its functions lie inside the library, so instances have to be gone first.
    // They are locals of the test bodies, which end before the fixture and this member are
    // destroyed.
    ~Bundle() {
        if (library) dlclose(library);
    }
    // The caller owns the node and frees it with lilv_node_free.
    LilvNode* uri(const char* text) const { return lilv_new_uri(world, text); }
    // The port belongs to the plugin and is not freed by the caller.
    const LilvPort* port(uint32_t index) const {
        return lilv_plugin_get_port_by_index(plugin, index);
    }
};

// The array is wrapped in a struct so that one assignment replaces all six values in place, which
// keeps the addresses given to connect_port valid.
struct Values {
    float v[kNumControls]; // depth, speed, panner, panner speed, mix, rate mode
};

// One LV2 instance with its control ports connected to `controls`.
class Lv2Instance {
public:
    // Instantiates with an empty feature list, connects the control ports and activates. When
    // instantiate fails, handle stays null and the rest is skipped, so tests check handle before
    // they call run().
    Lv2Instance(const LV2_Descriptor* d, double rate) : descriptor(d) {
        const LV2_Feature* none[] = {nullptr};
        handle = d->instantiate(d, rate, (gBundle + "/").c_str(), none);
        if (!handle) return;
        // The plug-in keeps these addresses, so the object has to stay where it was built; a copy
        // would leave the ports on the old controls.
        for (uint32_t i = 0; i < kNumControls; ++i)
            d->connect_port(handle, kFirstControl + i, &controls.v[i]);
        activate();
    }
    // Deactivates before cleanup, the reverse of the constructor, and does nothing for an instance
    // that was not made.
    ~Lv2Instance() {
        if (!handle) return;
        deactivate();
        descriptor->cleanup(handle);
    }
    void run(const float* const in[2], float* const out[2], uint32_t frames) {
        // Inputs are ports 0 and 1, outputs 2 and 3. They are connected anew for each block
        // because the callers move their pointers along; the controls keep their first connection.
        for (uint32_t c = 0; c < 2; ++c) {
            descriptor->connect_port(handle, c, const_cast<float*>(in[c]));
            descriptor->connect_port(handle, 2 + c, out[c]);
        }
        descriptor->run(handle, frames);
    }
    // Either may be missing from a descriptor.
    void activate() {
        if (descriptor->activate) descriptor->activate(handle);
    }
    void deactivate() {
        if (descriptor->deactivate) descriptor->deactivate(handle);
    }

    const LV2_Descriptor* descriptor;
    LV2_Handle handle = nullptr;
    Values controls{};
};

// Settings that the blocks step through: factory-like values, all four rate
// modes, paths switched off, and values a host that does not clamp may send.
const Values kSettings[] = {
    {{0.77999f, 0.5f, 1.0f, 0.495f, 0.545f, 7}},
    {{1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 8}},
    {{0.834999f, 0.63499f, 1.0f, 0.63999f, 0.5f, 9}},
    {{1.0f, 0.189999f, 0.455f, 0.475999f, 0.62999f, 10}},
    {{0.0f, 0.9f, 0.9f, 0.8f, 0.75f, 7}},
    {{0.3f, 0.9f, 0.0f, 0.8f, 0.25f, 8}},
    {{1.0f, 0.7f, 1.0f, 0.7f, 0.0f, 9}},
    {{1.7f, 0.9f, 1.6f, 0.8f, 1.5f, 0}},
    {{0.5f, 0.3f, 0.7f, 0.2f, 0.5f, 9.99f}},
};
constexpr size_t kNumSettings = sizeof kSettings / sizeof kSettings[0];

class Lv2Host : public EffectFixture {
protected:
    void SetUp() override {
        // The base makes the VST effect that compare() and the tests measure against, so it comes
        // before the checks on the bundle.
        EffectFixture::SetUp();
        ASSERT_NE(bundle.plugin, nullptr) << "no " << kUri << " in " << gBundle;
        ASSERT_NE(bundle.descriptor, nullptr) << "cannot open the binary through lv2_descriptor";
    }

    // The VST module and an LV2 instance over the same input, in blocks of the
    // given sizes (cycled); before block b both get kSettings[b / hold % n].
    void compare(double rate, const std::vector<uint32_t>& blocks, size_t hold, bool inPlace,
                 Lv2Instance* reuse = nullptr) {
        // The seed is the rate, so two calls at 44100 get the same input. In this function the
        // rate otherwise goes to the LV2 instance alone, so the output has to match the VST
        // module's whatever rate was given.
        const Stereo in = noise(24000, uint32_t(rate));
        // With separate buffers, a frame that one side leaves unwritten keeps 12345 and shows up
        // as a difference. In place, the LV2 buffers start as a copy of the input instead.
        Stereo vst(in.size(), 12345.0f), lv2 = inPlace ? in : Stereo(in.size(), 12345.0f);
        Lv2Instance fresh(bundle.descriptor, rate);
        // A reused instance has to have been made at the same rate. The fresh one is still
        // instantiated then, but it processes nothing.
        Lv2Instance& instance = reuse ? *reuse : fresh;
        ASSERT_NE(instance.handle, nullptr);
        size_t pos = 0;
        for (size_t b = 0; pos < in.size(); ++b) {
            // The last block is cut to the frames that remain. A block of 0 is passed to both
            // sides as it is: pos stays, b moves on, and the next size follows.
            const size_t n = std::min<size_t>(blocks[b % blocks.size()], in.size() - pos);
            // With hold 700, blocks 0 to 699 use setting 0 and block 700 uses setting 1; at block
            // 6300 the quotient is 9 and the nine settings start over.
            const Values& s = kSettings[b / hold % kNumSettings];
            for (int32_t i = 0; i < int32_t(kNumControls); ++i)
                set(i, s.v[i]);
            // processReplacing takes non-const pointers. The VST side writes to buffers of its
            // own, so in keeps the original input for the blocks to come.
            float* vin[2] = {const_cast<float*>(&in.left[pos]), const_cast<float*>(&in.right[pos])};
            float* vout[2] = {&vst.left[pos], &vst.right[pos]};
            effect->processReplacing(effect, vin, vout, int32_t(n));
            // The ports point into controls, so the assignment is enough to pass the new values to
            // the next run.
            instance.controls = s;
            float* lout[2] = {&lv2.left[pos], &lv2.right[pos]};
            // In place, input and output are the same part of lv2, which still holds the untouched
            // input from pos on.
            const float* lin[2] = {inPlace ? lout[0] : vin[0], inPlace ? lout[1] : vin[1]};
            instance.run(lin, lout, uint32_t(n));
            pos += n;
        }
        EXPECT_EQ(firstDifference(lv2, vst), -1);
    }

    Bundle bundle;
};

TEST_F(Lv2Host, DescriptorIsThePluginAndTheOnlyOne) {
    EXPECT_STREQ(bundle.descriptor->URI, kUri);
    auto entry = reinterpret_cast<LV2_Descriptor_Function>(dlsym(bundle.library, "lv2_descriptor"));
    // A host counts up from 0 until it gets null, so index 1 has to end the list. The largest
    // index checks the far end of the range.
    EXPECT_EQ(entry(1), nullptr);
    EXPECT_EQ(entry(UINT32_MAX), nullptr);
}

TEST_F(Lv2Host, DescriptionNamesThePortsAsTheVstModuleDoes) {
    LilvNode* name = lilv_plugin_get_name(bundle.plugin);
    LilvNode* author = lilv_plugin_get_author_name(bundle.plugin);
    EXPECT_STREQ(lilv_node_as_string(name), host.text(effect, effGetEffectName).c_str());
    EXPECT_STREQ(lilv_node_as_string(author), host.text(effect, effGetVendorString).c_str());
    lilv_node_free(name);
    lilv_node_free(author);
    LilvNode* hardRt = bundle.uri(LV2_CORE__hardRTCapable);
    EXPECT_TRUE(lilv_plugin_has_feature(bundle.plugin, hardRt));
    lilv_node_free(hardRt);
    // Nothing may be required, as Lv2Instance passes no features to instantiate.
    LilvNodes* required = lilv_plugin_get_required_features(bundle.plugin);
    EXPECT_EQ(lilv_nodes_size(required), 0u);
    lilv_nodes_free(required);

    ASSERT_EQ(lilv_plugin_get_num_ports(bundle.plugin), kNumPorts);
    LilvNode* audio = bundle.uri(LV2_CORE__AudioPort);
    LilvNode* control = bundle.uri(LV2_CORE__ControlPort);
    LilvNode* input = bundle.uri(LV2_CORE__InputPort);
    for (uint32_t i = 0; i < kNumPorts; ++i) {
        SCOPED_TRACE(portSymbol(i));
        const LilvPort* port = bundle.port(i);
        // The symbol's node belongs to the port and is not freed, unlike the names and authors
        // above.
        EXPECT_STREQ(lilv_node_as_string(lilv_port_get_symbol(bundle.plugin, port)), portSymbol(i));
        EXPECT_TRUE(lilv_port_is_a(bundle.plugin, port, i < kFirstControl ? audio : control));
        // The audio inputs and all the controls are input ports; the expected value is false for
        // ports 2 and 3 alone.
        EXPECT_EQ(lilv_port_is_a(bundle.plugin, port, input), i < 2 || i >= kFirstControl);
    }
    lilv_node_free(audio);
    lilv_node_free(control);
    lilv_node_free(input);
}

TEST_F(Lv2Host, ControlsStartWhereANewVstInstanceStands) {
    for (uint32_t i = 0; i < kNumControls; ++i) {
        const uint32_t index = kFirstControl + i;
        SCOPED_TRACE(portSymbol(index));
        const LilvPort* port = bundle.port(index);
        LilvNode* name = lilv_port_get_name(bundle.plugin, port);
        EXPECT_EQ(lilv_node_as_string(name), host.text(effect, effGetParamName, int32_t(i)));
        lilv_node_free(name);
        LilvNode *def, *min, *max;
        lilv_port_get_range(bundle.plugin, port, &def, &min, &max);
        ASSERT_TRUE(def && min && max);
        // Compared by bits, so the decimals in the Turtle have to parse to the very float that a
        // new effect reports.
        EXPECT_TRUE(sameBits(lilv_node_as_float(def), get(int32_t(i))))
            << lilv_node_as_float(def) << " vs " << get(int32_t(i));
        const bool rate = i == kRateMode;
        EXPECT_EQ(lilv_node_as_float(min), rate ? 7.0f : 0.0f);
        EXPECT_EQ(lilv_node_as_float(max), rate ? 10.0f : 1.0f);
        lilv_node_free(def);
        lilv_node_free(min);
        lilv_node_free(max);
    }
}

// A port's scale points, label by value.
std::map<float, std::string> scalePoints(const LilvPlugin* plugin, const LilvPort* port) {
    std::map<float, std::string> points;
    LilvScalePoints* list = lilv_port_get_scale_points(plugin, port);
    LILV_FOREACH(scale_points, it, list) {
        const LilvScalePoint* p = lilv_scale_points_get(list, it);
        points[lilv_node_as_float(lilv_scale_point_get_value(p))] =
            lilv_node_as_string(lilv_scale_point_get_label(p));
    }
    lilv_scale_points_free(list);
    return points;
}

TEST_F(Lv2Host, RateModeIsAnIntegerEnumerationOfTheFourModes) {
    const LilvPort* port = bundle.port(kFirstControl + kRateMode);
    // Both properties are needed: integer rules out values between the modes, and enumeration
    // tells a host to offer just the scale points.
    for (const char* property : {LV2_CORE__integer, LV2_CORE__enumeration}) {
        LilvNode* node = bundle.uri(property);
        EXPECT_TRUE(lilv_port_has_property(bundle.plugin, port, node)) << property;
        lilv_node_free(node);
    }
    const std::map<float, std::string> points = scalePoints(bundle.plugin, port);
    const std::map<float, std::string> expected = {
        {7.0f, "44.1 kHz"}, {8.0f, "48 kHz"}, {9.0f, "88.2 kHz"}, {10.0f, "96 kHz"}};
    EXPECT_EQ(points, expected);
}

// The Turtle is written from the effect's description: each control port says
// what the parameter table says of its parameter.
TEST_F(Lv2Host, TurtleIsTheEffectsDescription) {
    // The check against the effect's own table complements the ones above, which go by the VST
    // module and the tests' contract.
    for (int32_t parameter = 0; parameter < kNumParams; ++parameter) {
        const ParameterInfo& info = kParameterInfo[parameter];
        SCOPED_TRACE(info.symbol);
        const LilvPort* port = bundle.port(kFirstControl + uint32_t(parameter));
        EXPECT_STREQ(lilv_node_as_string(lilv_port_get_symbol(bundle.plugin, port)), info.symbol);
        LilvNode* name = lilv_port_get_name(bundle.plugin, port);
        EXPECT_STREQ(lilv_node_as_string(name), info.name);
        lilv_node_free(name);
        LilvNode *def, *min, *max;
        lilv_port_get_range(bundle.plugin, port, &def, &min, &max);
        ASSERT_TRUE(def && min && max);
        EXPECT_TRUE(sameBits(lilv_node_as_float(def), defaultValue(parameter)));
        EXPECT_EQ(lilv_node_as_float(min), info.minimum);
        EXPECT_EQ(lilv_node_as_float(max), info.maximum);
        lilv_node_free(def);
        lilv_node_free(min);
        lilv_node_free(max);
        // A parameter with numChoices 0 leaves this map empty, so its port must have no scale
        // points at all.
        std::map<float, std::string> choices;
        for (int32_t i = 0; i < info.numChoices; ++i)
            choices[float(info.choices[i].mode)] = info.choices[i].label;
        EXPECT_EQ(scalePoints(bundle.plugin, port), choices);
    }
}

// The amounts hold 0..1, a coefficient; no standard unit fits a speed, whose
// rate in Hz depends on the host's rate and the lamp, nor the rate mode.
TEST_F(Lv2Host, AmountsDeclareTheirUnit) {
    const char* const kUnits[kNumParams] = {"coef", nullptr, "coef", nullptr, "coef", nullptr};
    LilvNode* unit = lilv_new_uri(bundle.world, "http://lv2plug.in/ns/extensions/units#unit");
    for (int32_t parameter = 0; parameter < kNumParams; ++parameter) {
        const LilvPort* port = bundle.port(kFirstControl + uint32_t(parameter));
        LilvNodes* units = lilv_port_get_value(bundle.plugin, port, unit);
        // All declared units are joined into one string, so a second unit on a port fails the
        // comparison as surely as a wrong one, and a port without units gives an empty string.
        std::string declared;
        LILV_FOREACH(nodes, i, units)
        declared += lilv_node_as_uri(lilv_nodes_get(units, i));
        lilv_nodes_free(units);
        EXPECT_EQ(declared,
                  kUnits[parameter]
                      ? std::string("http://lv2plug.in/ns/extensions/units#") + kUnits[parameter]
                      : "")
            << kParameterInfo[parameter].symbol;
    }
    lilv_node_free(unit);
}

// Applied as a host applies them, each preset sets exactly the values of the
// VST program of its name; like a program change, none touches the rate mode.
TEST_F(Lv2Host, PresetsAreTheFactoryPrograms) {
    // lilv gets the same map when it reads the presets, so the type passed to the callback below
    // can be compared directly with floatType.
    UridMap urids;
    const LV2_URID floatType = urids.id(LV2_ATOM__Float);
    LilvNode* presetClass = bundle.uri(LV2_PRESETS__Preset);
    LilvNodes* presets = lilv_plugin_get_related(bundle.plugin, presetClass);
    lilv_node_free(presetClass);
    EXPECT_EQ(lilv_nodes_size(presets), 10u);
    std::vector<bool> seen(10, false);
    LILV_FOREACH(nodes, it, presets) {
        const LilvNode* preset = lilv_nodes_get(presets, it);
        // The preset's own data has to be loaded into the world before a state can be read from
        // it.
        lilv_world_load_resource(bundle.world, preset);
        LilvState* state = lilv_state_new_from_world(bundle.world, &urids.feature, preset);
        ASSERT_NE(state, nullptr) << lilv_node_as_uri(preset);
        const std::string label = lilv_state_get_label(state);
        SCOPED_TRACE(label);
        // Looks up the program by the preset's label; 10 means that no program has that name.
        int32_t program = 0;
        while (program < 10 && host.text(effect, effGetProgramNameIndexed, program) != label)
            ++program;
        ASSERT_LT(program, 10);
        // No program may be matched twice. With the count of ten at the end, presets and programs
        // pair up one to one.
        EXPECT_FALSE(seen[size_t(program)]);
        seen[size_t(program)] = true;
        // From here on get() returns this program's values, the ones the preset is measured
        // against.
        dispatch(effSetProgram, 0, program);

        // lilv takes a plain function pointer, so the lambda cannot capture; whatever it needs
        // travels through the data pointer in this struct.
        struct Emitted {
            LV2_URID floatType;
            std::map<std::string, float> values;
            bool allFloats = true;
        } emitted{floatType, {}};
        lilv_state_emit_port_values(
            state,
            [](const char* symbol, void* data, const void* value, uint32_t size, uint32_t type) {
                auto& e = *static_cast<Emitted*>(data);
                e.allFloats = e.allFloats && type == e.floatType && size == sizeof(float);
                e.values[symbol] = *static_cast<const float*>(value);
            },
            &emitted);
        EXPECT_TRUE(emitted.allFloats);
        EXPECT_EQ(emitted.values.size(), 5u);
        EXPECT_EQ(emitted.values.count("rate_mode"), 0u);
        // Covers parameters 0 to 4; the rate mode, number 5, has just been shown to be absent.
        for (uint32_t i = 0; i < kRateMode; ++i) {
            const char* symbol = portSymbol(kFirstControl + i);
            ASSERT_EQ(emitted.values.count(symbol), 1u) << symbol;
            EXPECT_TRUE(sameBits(emitted.values[symbol], get(int32_t(i))))
                << symbol << " " << emitted.values[symbol] << " vs " << get(int32_t(i));
        }
        lilv_state_free(state);
    }
    lilv_nodes_free(presets);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 10);
}

TEST_F(Lv2Host, OutputEqualsTheVstModuleAtAnyRateAndBlocking) {
    struct Case {
        double rate;
        std::vector<uint32_t> blocks;
        size_t hold; // blocks between changes of the settings
        bool inPlace;
    };
    // The sizes include single frames, odd lengths that cycle, blocks of 4096 and an empty block.
    // A hold of 700 keeps one setting over many one-frame blocks, which would otherwise change at
    // every sample.
    const Case cases[] = {
        {44100, {512}, 1, false},
        {48000, {1}, 700, false},
        {88200, {2, 3, 5, 7}, 3, true},
        {96000, {4096, 1, 1000, 64}, 1, false},
        {22050, {13, 0, 511, 4095}, 2, true},
        {192000, {4096}, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, first block " << c.blocks[0]
                                        << (c.inPlace ? ", in place" : ""));
        // compare() starts a fresh LV2 instance, so the VST side has to start over too; an effect
        // kept from the previous case would be further along in its oscillator periods.
        renew();
        compare(c.rate, c.blocks, c.hold, c.inPlace);
    }
}

// The bundle does not declare lv2:inPlaceBroken, so any output may share a
// buffer with any input: crossed channels and the half-crossed layouts give
// what separate buffers give, with the paths off (a dry setting) or running.
TEST_F(Lv2Host, OutputsOnEitherInputBufferGiveTheOutputOfSeparateBuffers) {
    struct Layout {
        int left, right; // 0 and 1 the inputs, 2 and 3 buffers of their own
    };
    // {1, 0} crosses the channels: the left output lands on the right input and the other way
    // round. {1, 3} and {2, 0} overwrite one input of the opposite channel, {0, 1} is plain in
    // place, and {2, 3} has separate buffers. The last serves as the reference and has to stay at
    // index 4.
    const Layout layouts[] = {{1, 0}, {1, 3}, {2, 0}, {0, 1}, {2, 3}};
    const Values dry = {{0, 0.5f, 0, 0.5f, 1, 7}};
    const Stereo in = noise(2500, 16);
    for (const Values& settings : {dry, kSettings[0], kSettings[5]}) {
        Stereo outputs[sizeof layouts / sizeof layouts[0]] = {Stereo(0), Stereo(0), Stereo(0),
                                                              Stereo(0), Stereo(0)};
        for (size_t l = 0; l < sizeof layouts / sizeof layouts[0]; ++l) {
            // A new instance for each layout, so that all of them start from the same oscillator
            // state.
            Lv2Instance instance(bundle.descriptor, 48000);
            ASSERT_NE(instance.handle, nullptr);
            instance.controls = settings;
            // Fresh copies for each layout, since most layouts overwrite their inputs.
            std::vector<float> buffers[4] = {in.left, in.right, Stereo(in.size()).left,
                                             Stereo(in.size()).right};
            // Five blocks of 500 cover the 2500 frames exactly. The block length is fixed, so the
            // signal length has to stay a multiple of it.
            for (size_t pos = 0; pos < in.size(); pos += 500) {
                const float* lin[2] = {&buffers[0][pos], &buffers[1][pos]};
                float* lout[2] = {&buffers[layouts[l].left][pos], &buffers[layouts[l].right][pos]};
                instance.run(lin, lout, 500);
            }
            outputs[l].left = buffers[layouts[l].left];
            outputs[l].right = buffers[layouts[l].right];
        }
        for (size_t l = 0; l + 1 < sizeof layouts / sizeof layouts[0]; ++l)
            EXPECT_EQ(firstDifference(outputs[l], outputs[4]), -1)
                << "outputs on buffers " << layouts[l].left << " and " << layouts[l].right
                << ", depth " << settings.v[0] << " amount " << settings.v[2];
    }
}

// lv2:hardRTCapable: run, with new values each time, allocates nothing.
TEST_F(Lv2Host, RunAllocatesNothing) {
    Lv2Instance instance(bundle.descriptor, 48000);
    ASSERT_NE(instance.handle, nullptr);
    Stereo in = noise(4096, 1), out(4096);
    const float* lin[2] = {in.left.data(), in.right.data()};
    float* lout[2] = {out.left.data(), out.right.data()};
    // Counting starts after the instance and the buffers exist, because making them allocates.
    gAllocations = 0;
    gCountAllocations = true;
    for (size_t b = 0; b < 2 * kNumSettings; ++b) {
        instance.controls = kSettings[b % kNumSettings];
        // The product is reduced before 1 is added, so the length stays within 1 to 4096, the size
        // of the buffers: b = 8 gives 4089 and b = 9 gives 504.
        instance.run(lin, lout, uint32_t(1 + 511 * b % 4096));
    }
    // Switched off before the check, so that allocations by the test framework are not counted.
    gCountAllocations = false;
    EXPECT_EQ(gAllocations.load(), 0);
}

// LV2 asks activate to forget the history: after deactivate and activate the
// oscillators start over, as in a new VST instance.
TEST_F(Lv2Host, ActivationAgainStartsLikeANewInstance) {
    Lv2Instance instance(bundle.descriptor, 44100);
    ASSERT_NE(instance.handle, nullptr);
    // Moves both sides 24000 frames on, so the instance is away from its starting state when it is
    // deactivated.
    compare(44100, {333}, 1, false, &instance);
    instance.deactivate();
    instance.activate();
    // The VST side starts over by renewal and the LV2 side by reactivation; the same instance is
    // then compared again from the first frame.
    renew();
    compare(44100, {1000, 77}, 2, false, &instance);
}

} // namespace

int main(int argc, char** argv) {
    // Takes the framework's own flags out of argv, so the count and positions below refer to the
    // two paths.
    testing::InitGoogleTest(&argc, argv);
    if (argc > 2) {
        setModulePath(argv[1]);
        gBundle = argv[2];
    }
    return RUN_ALL_TESTS();
}
