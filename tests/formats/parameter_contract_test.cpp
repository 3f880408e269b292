// The parameters as each format and the renderer show them, against the one
// contract of the tests, at once: the VST module's names, labels and texts,
// the CLAP plug-in's info and texts, the LV2 bundle's Turtle, and the
// renderer's --list. A change to the effect's table shows in every one.
// usage: parameter_contract_test VST_MODULE DARURIV_CLAP LV2_BUNDLE DARURIV_RENDER
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/support/child_process.h"
#include "tests/support/clap_host.h"
#include "tests/support/expected_parameters.h"
#include "tests/support/host.h"
#include "tests/support/lv2_bundle.h"

namespace {

std::string gBundle, gRender;

// The float nearest a value, as lilv and the Turtle's decimals give it.
float asFloat(const LilvNode* node) {
    return node ? float(lilv_node_as_float(node)) : -1.0f;
}

TEST(ParameterContract, TheVstModule) {
    TestHost host;
    ASSERT_TRUE(host.module.loaded()) << modulePath();
    AEffect* effect = host.create();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->numParams, int32_t(expectedParameters().size()));
    for (const ExpectedParameter& p : expectedParameters()) {
        SCOPED_TRACE(p.name);
        const int32_t i = int32_t(p.id);
        EXPECT_EQ(host.text(effect, effGetParamName, i), p.name);
        EXPECT_EQ(host.text(effect, effGetParamLabel, i), p.vstLabel);
        EXPECT_EQ(host.text(effect, effGetParamDisplay, i), p.vstDefaultText);
        EXPECT_EQ(effect->getParameter(effect, i), p.defaultValue);
    }
    host.destroy(effect);
}

TEST(ParameterContract, TheClapPlugin) {
    ClapModule module;
    ASSERT_TRUE(module.ready()) << clapPath();
    RecordingHost host;
    ClapInstance clap(module, host);
    ASSERT_NE(clap.params, nullptr);
    EXPECT_EQ(clap.params->count(clap.plugin), expectedParameters().size());
    for (const ExpectedParameter& p : expectedParameters()) {
        SCOPED_TRACE(p.name);
        clap_param_info info{};
        ASSERT_TRUE(clap.params->get_info(clap.plugin, p.id, &info));
        EXPECT_EQ(info.id, p.id);
        EXPECT_EQ(std::string(info.name), p.name);
        EXPECT_EQ(info.min_value, p.minimum);
        EXPECT_EQ(info.max_value, p.maximum);
        EXPECT_EQ(info.default_value, double(p.defaultValue));
        char text[64] = "";
        ASSERT_TRUE(
            clap.params->value_to_text(clap.plugin, p.id, info.default_value, text, sizeof text));
        EXPECT_EQ(std::string(text), p.clapDefaultText);
    }
}

TEST(ParameterContract, TheLv2Turtle) {
    Lv2Bundle bundle(gBundle, "urn:zodovud:daruriv");
    ASSERT_NE(bundle.plugin, nullptr) << gBundle;
    constexpr uint32_t kFirstControl = 4; // after the four audio ports
    EXPECT_EQ(lilv_plugin_get_num_ports(bundle.plugin),
              kFirstControl + expectedParameters().size());
    for (const ExpectedParameter& p : expectedParameters()) {
        SCOPED_TRACE(p.name);
        const LilvPort* port = lilv_plugin_get_port_by_index(bundle.plugin, kFirstControl + p.id);
        ASSERT_NE(port, nullptr);
        EXPECT_EQ(std::string(lilv_node_as_string(lilv_port_get_symbol(bundle.plugin, port))),
                  p.symbol);
        LilvNode* name = lilv_port_get_name(bundle.plugin, port);
        EXPECT_EQ(std::string(lilv_node_as_string(name)), p.name);
        lilv_node_free(name);
        LilvNode *def = nullptr, *min = nullptr, *max = nullptr;
        lilv_port_get_range(bundle.plugin, port, &def, &min, &max);
        EXPECT_EQ(asFloat(def), p.defaultValue);
        EXPECT_EQ(double(asFloat(min)), p.minimum);
        EXPECT_EQ(double(asFloat(max)), p.maximum);
        lilv_node_free(def);
        lilv_node_free(min);
        lilv_node_free(max);
    }
}

// A line of --list for each parameter: its number, its name and the VST text
// of its default.
TEST(ParameterContract, TheRenderersList) {
    const ChildResult list = runChild({gRender, "--list"}, {});
    ASSERT_EQ(list.status, 0) << list.err;
    for (const ExpectedParameter& p : expectedParameters()) {
        char start[64];
        std::snprintf(start, sizeof start, "%6u  %-20s", p.id, p.name.c_str());
        const size_t at = list.out.find(start);
        ASSERT_NE(at, std::string::npos) << start << "\n" << list.out;
        const std::string line = list.out.substr(at, list.out.find('\n', at) - at);
        EXPECT_NE(line.find(p.vstDefaultText + " " + p.vstLabel), std::string::npos) << line;
    }
}

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s VST_MODULE DARURIV_CLAP LV2_BUNDLE DARURIV_RENDER\n",
                     argv[0]);
        return 2;
    }
    setModulePath(argv[1]);
    setClapPath(argv[2]);
    gBundle = argv[3];
    gRender = argv[4];
    return RUN_ALL_TESTS();
}
