// The LV2 window as a host shows it: lilv finds the UI in the bundle's
// Turtle, its binary is opened through lv2ui_descriptor and embedded in a
// parent window of the test's own with ui:parent and ui:touch, and the host
// thread idles it through ui:idleInterface while XTest input comes from a
// second connection and thread. What the UI writes and touches is recorded,
// and the pixels are read back.
// usage: lv2_ui_host_test LV2_BUNDLE_DIR
#include <gtest/gtest.h>
#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/options/options.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/gui_input.h"
#include "tests/support/lv2_bundle.h"

namespace {

std::string gBundle;

const char* const kUri = "urn:zodovud:daruriv";
constexpr uint32_t kNumPorts = 10, kFirstControl = 4, kRateModePort = 9;
constexpr uint32_t kDepthPort = 4, kPannerSpeedPort = 7, kMixPort = 8;

std::vector<std::string> strings(const LilvNodes* nodes) {
    std::vector<std::string> out;
    LILV_FOREACH(nodes, it, nodes) {
        out.push_back(lilv_node_as_string(lilv_nodes_get(nodes, it)));
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The plug-in's UI as lilv describes it, and its binary opened by hand.
struct UiBinary : Lv2Bundle {
    const LilvUI* ui = nullptr;
    LilvUIs* uis = nullptr;
    void* library = nullptr;
    LV2UI_DescriptorFunction entry = nullptr;
    const LV2UI_Descriptor* descriptor = nullptr;

    UiBinary() : Lv2Bundle(gBundle, kUri) {
        uis = plugin ? lilv_plugin_get_uis(plugin) : nullptr;
        if (!uis || lilv_uis_size(uis) != 1) return;
        ui = lilv_uis_get(uis, lilv_uis_begin(uis));
        library = openLv2Binary(lilv_ui_get_binary_uri(ui));
        entry = reinterpret_cast<LV2UI_DescriptorFunction>(
            library ? dlsym(library, "lv2ui_descriptor") : nullptr);
        const char* wanted = lilv_node_as_uri(lilv_ui_get_uri(ui));
        for (uint32_t i = 0; entry && entry(i) && !descriptor; ++i)
            if (std::strcmp(entry(i)->URI, wanted) == 0) descriptor = entry(i);
    }
    ~UiBinary() {
        if (library) dlclose(library);
        lilv_uis_free(uis);
    }
    std::vector<std::string> objects(const char* predicate) const {
        LilvNode* p = lilv_new_uri(world, predicate);
        LilvNodes* found = lilv_world_find_nodes(world, lilv_ui_get_uri(ui), p, nullptr);
        std::vector<std::string> out = strings(found);
        lilv_nodes_free(found);
        lilv_node_free(p);
        return out;
    }
    // The control ports' defaults, as a host starts them.
    std::vector<float> defaults() const {
        std::vector<float> out(kNumPorts, 0.0f);
        lilv_plugin_get_port_ranges_float(plugin, nullptr, nullptr, out.data());
        return out;
    }
};

// What the UI tells the host, and the port values the host holds.
struct Recorder {
    std::vector<std::string> calls; // "touch 4 on", "4 0.1667", "touch 4 off"
    float ports[kNumPorts] = {};
    // What the host does inside a write or touch, once it is recorded.
    std::function<void(const std::string& call)> inside;

    static void write(LV2UI_Controller controller, uint32_t port, uint32_t size, uint32_t protocol,
                      const void* buffer) {
        auto& self = *static_cast<Recorder*>(controller);
        if (size != sizeof(float) || protocol != 0 || port >= kNumPorts) {
            self.calls.push_back("a write of no float protocol");
            return;
        }
        float value;
        std::memcpy(&value, buffer, sizeof value);
        self.ports[port] = value;
        char text[48];
        if (value == float(int(value)))
            std::snprintf(text, sizeof text, "%u %d", port, int(value));
        else
            std::snprintf(text, sizeof text, "%u %.4f", port, double(value));
        self.record(text);
    }
    static int resize(LV2UI_Feature_Handle handle, int width, int height) {
        static_cast<Recorder*>(handle)->calls.push_back("resize " + std::to_string(width) + "x" +
                                                        std::to_string(height));
        return 0;
    }
    static void touch(LV2UI_Feature_Handle handle, uint32_t port, bool grabbed) {
        static_cast<Recorder*>(handle)->record("touch " + std::to_string(port) +
                                               (grabbed ? " on" : " off"));
    }
    void record(const std::string& call) {
        calls.push_back(call);
        if (inside) inside(call);
    }
    bool heard(const std::string& call) const {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
    std::vector<std::string> take() {
        std::vector<std::string> out;
        out.swap(calls);
        return out;
    }
};

class Lv2WindowTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(ui.ui, nullptr) << "no UI of " << kUri << " in " << gBundle;
        ASSERT_NE(ui.descriptor, nullptr) << "cannot open the UI through lv2ui_descriptor";
        const std::vector<float> start = ui.defaults();
        std::copy(start.begin(), start.end(), recorder.ports);
        if (!parent.create(100, 60)) GTEST_SKIP() << "no window system to embed the UI in";
    }
    void TearDown() override {
        driver.reset();
        close();
    }

    // The UI in the parent, with the features a host offers (or only the
    // one it needs), and idled once.
    void open(bool withOptional = true) {
        const LV2_Feature parentFeature{LV2_UI__parent, parent.handle()};
        const LV2_Feature touchFeature{LV2_UI__touch, &touch};
        const LV2_Feature resizeFeature{LV2_UI__resize, &resize};
        const LV2_Feature* features[] = {&parentFeature, withOptional ? &touchFeature : nullptr,
                                         &resizeFeature, nullptr};
        LV2UI_Widget widget = nullptr;
        open(features, &widget);
        EXPECT_EQ(widget, parent.childHandle());
    }
    void open(const LV2_Feature* const* features, LV2UI_Widget* widget) {
        handle = instantiate(&Recorder::write, widget, features);
        ASSERT_NE(handle, nullptr);
        parent.pump();
        ASSERT_EQ(parent.children(), 1);
        idleInterface = static_cast<const LV2UI_Idle_Interface*>(
            ui.descriptor->extension_data(LV2_UI__idleInterface));
        ASSERT_NE(idleInterface, nullptr);
        idle();
        driver.reset(new InputDriver(parent));
        ASSERT_TRUE(driver->connect()) << "no XTest";
    }
    LV2UI_Handle instantiate(LV2UI_Write_Function write, LV2UI_Widget* widget,
                             const LV2_Feature* const* features) {
        return ui.descriptor->instantiate(ui.descriptor, kUri, (gBundle + "/").c_str(), write,
                                          &recorder, widget, features);
    }
    void close() {
        if (handle) ui.descriptor->cleanup(handle);
        handle = nullptr;
        parent.pump();
    }
    void idle() {
        if (!handle) return; // cleaned up meanwhile
        EXPECT_EQ(idleInterface->idle(handle), 0);
        parent.pump();
    }
    // A value from the host (automation, a preset), which the host then holds.
    void portEvent(uint32_t port, float value, uint32_t size = sizeof(float), uint32_t format = 0) {
        if (port < kNumPorts && size == sizeof(float) && format == 0) recorder.ports[port] = value;
        ui.descriptor->port_event(handle, port, size, format, &value);
    }
    void start(float knobs, float rateMode) {
        for (uint32_t port = kFirstControl; port < kRateModePort; ++port)
            portEvent(port, knobs);
        portEvent(kRateModePort, rateMode);
        idle();
        recorder.take();
    }

    std::vector<std::string> perform(const std::vector<Step>& steps, const std::string& last) {
        EXPECT_TRUE(playWhileIdling(
            *driver, steps, [&] { idle(); }, [&] { return recorder.heard(last); }))
            << "the window did not get the input in time";
        idle();
        return recorder.take();
    }
    // The steps, then a wheel notch on the panner speed knob: once its touch
    // is released, the window has had all the input before it.
    std::vector<std::string> perform(std::vector<Step> steps) {
        steps.insert(steps.end(), {at(kSpeedX, kSpeedY), wheel(1)});
        std::vector<std::string> out = perform(steps, "touch 7 off");
        if (out.size() >= 3 && out[out.size() - 3] == "touch 7 on")
            out.resize(out.size() - 3);
        else
            ADD_FAILURE() << "the closing wheel notch was not heard";
        return out;
    }
    // What the host holds, as the window should show it.
    EditorState held() const {
        EditorState s{};
        for (uint32_t i = 0; i < 5; ++i)
            s.knobs[i] = recorder.ports[kFirstControl + i];
        s.rateMode = int(recorder.ports[kRateModePort]);
        return s;
    }
    void expectShown(const char* what) {
        EXPECT_EQ(parent.differenceFrom(composeEditor(held())), "") << what;
    }

    UiBinary ui;
    Recorder recorder;
    LV2UI_Touch touch{&recorder, &Recorder::touch};
    LV2UI_Resize resize{&recorder, &Recorder::resize};
    ParentWindow parent;
    LV2UI_Handle handle = nullptr;
    const LV2UI_Idle_Interface* idleInterface = nullptr;
    std::unique_ptr<InputDriver> driver;
};

TEST_F(Lv2WindowTest, TheBundleOffersAnX11WindowThatEmbedsInTheHostsParent) {
    LilvNode* x11 = lilv_new_uri(ui.world, LV2_UI__X11UI);
    EXPECT_TRUE(lilv_ui_is_a(ui.ui, x11));
    lilv_node_free(x11);
    EXPECT_STREQ(lilv_node_as_uri(lilv_ui_get_uri(ui.ui)), "urn:zodovud:daruriv:ui");
    EXPECT_EQ(ui.objects(LV2_CORE__requiredFeature), std::vector<std::string>{LV2_UI__parent});
    EXPECT_EQ(
        ui.objects(LV2_CORE__optionalFeature),
        (std::vector<std::string>{LV2_OPTIONS__options, LV2_UI__fixedSize, LV2_UI__idleInterface,
                                  LV2_UI__noUserResize, LV2_UI__resize, LV2_UI__touch}));
    EXPECT_EQ(ui.objects(LV2_CORE__extensionData),
              (std::vector<std::string>{LV2_OPTIONS__interface, LV2_UI__idleInterface}));
    EXPECT_EQ(ui.objects(LV2_OPTIONS__supportedOption),
              std::vector<std::string>{LV2_UI__scaleFactor});
    EXPECT_EQ(ui.entry(1), nullptr);
    EXPECT_EQ(ui.descriptor->extension_data(LV2_UI__showInterface), nullptr);

    LV2UI_Widget widget = nullptr;
    const LV2_Feature* none[] = {nullptr};
    EXPECT_EQ(ui.descriptor->instantiate(ui.descriptor, kUri, gBundle.c_str(), &Recorder::write,
                                         &recorder, &widget, none),
              nullptr)
        << "nothing to embed in";
    EXPECT_EQ(parent.children(), 0);

    open();
    expectShown("the ports' defaults");
    EXPECT_EQ(parent.child().width, 253);
    EXPECT_EQ(parent.child().height, 400);
    close();
    EXPECT_EQ(parent.children(), 0);
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"resize 253x400"});
}

// A host may stretch the UI's window over its own (Ardour makes it as wide as
// its toolbar): all of it shows the panel or the artwork's edge colour, never
// what the host had there before.
// A host's URI map, for the options it passes.
struct UriMap {
    std::vector<std::string> uris;
    LV2_URID_Map map{this, &UriMap::mapped};
    static LV2_URID mapped(LV2_URID_Map_Handle handle, const char* uri) {
        auto& self = *static_cast<UriMap*>(handle);
        const auto at = std::find(self.uris.begin(), self.uris.end(), uri);
        if (at != self.uris.end()) return LV2_URID(at - self.uris.begin() + 1);
        self.uris.push_back(uri);
        return LV2_URID(self.uris.size());
    }
    LV2_URID operator()(const char* uri) { return mapped(this, uri); }
};

// The host's scale factor at instantiate, then a new one through the
// options interface: the window takes each at once, asks for its size, and
// shows the panel at that scale.
TEST_F(Lv2WindowTest, AtTheHostsScaleFactorAndANewOneWhileOpen) {
    DARURIV_SKIP_UNLESS(screenHolds(640, 920), "the screen cannot show the window at 2x");
    parent.destroy();
    ASSERT_TRUE(parent.create(20, 20, 620, 900));
    UriMap uris;
    float scale = 2.0f;
    const LV2_Options_Option options[] = {{LV2_OPTIONS_INSTANCE, 0, uris(LV2_UI__scaleFactor),
                                           sizeof scale, uris(LV2_ATOM__Float), &scale},
                                          {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr}};
    const LV2_Feature parentFeature{LV2_UI__parent, parent.handle()};
    const LV2_Feature resizeFeature{LV2_UI__resize, &resize};
    const LV2_Feature touchFeature{LV2_UI__touch, &touch};
    const LV2_Feature mapFeature{LV2_URID__map, &uris.map};
    const LV2_Feature optionsFeature{LV2_OPTIONS__options,
                                     const_cast<LV2_Options_Option*>(options)};
    const LV2_Feature* features[] = {&parentFeature, &resizeFeature,  &touchFeature,
                                     &mapFeature,    &optionsFeature, nullptr};
    LV2UI_Widget widget = nullptr;
    open(features, &widget);
    start(0.5f, 9);
    EXPECT_EQ(parent.differenceFrom(composeEditor(held(), 2.0)), "");

    const auto* interface = static_cast<const LV2_Options_Interface*>(
        ui.descriptor->extension_data(LV2_OPTIONS__interface));
    ASSERT_NE(interface, nullptr);
    recorder.take();
    scale = 1.5f;
    EXPECT_EQ(interface->set(handle, options), uint32_t(LV2_OPTIONS_SUCCESS));
    EXPECT_EQ(recorder.take(), std::vector<std::string>{"resize 380x600"});
    idle();
    EXPECT_EQ(parent.differenceFrom(composeEditor(held(), 1.5)), "");
    // A drag by the same distance in units turns the knob as at 1x.
    ASSERT_TRUE(playWhileIdling(
        *driver,
        {at(int(kMixX * 1.5 + 0.5), int(kMixY * 1.5 + 0.5)), hold(kAltKey), press(),
         at(int(kMixX * 1.5 + 0.5), int((kMixY + 40) * 1.5 + 0.5)), release(), let(kAltKey)},
        [&] { idle(); }, [&] { return recorder.heard("touch 8 off"); }));
    EXPECT_NEAR(recorder.ports[kFirstControl + 4], 0.5f - 40.0f / 200.0f, 1e-5f);
    const LV2_Options_Option other[] = {{LV2_OPTIONS_INSTANCE, 0, uris(LV2_UI__updateRate),
                                         sizeof scale, uris(LV2_ATOM__Float), &scale},
                                        {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr}};
    EXPECT_EQ(interface->set(handle, other), uint32_t(LV2_OPTIONS_ERR_BAD_KEY));
}

// Without the host's scale factor, the screen's density gives the scale.
TEST_F(Lv2WindowTest, AtTheScreensDensityWithoutAScaleFactor) {
    const HighDensityScreen screen;
    ASSERT_TRUE(screen.ready());
    DARURIV_SKIP_UNLESS(screenHolds(640, 920), "the screen cannot show the window at 2x");
    parent.destroy();
    ASSERT_TRUE(parent.create(20, 20, 620, 900));
    open();
    EXPECT_EQ(recorder.take().front(), "resize 506x800");
    start(0.25f, 8);
    EXPECT_EQ(parent.differenceFrom(composeEditor(held(), 2.0)), "");
}

TEST_F(Lv2WindowTest, AWindowMadeLargerThanThePanelShowsNoForeignPixel) {
    open();
    start(0.5f, 8.0f);
    const Image panel = composeEditor(held());
    const uint32_t edge = panel.at(panel.width - 1, panel.height - 1);
    Image expected;
    expected.width = 300;
    expected.height = 450;
    expected.pixels.assign(size_t(expected.width) * size_t(expected.height), edge);
    for (int y = 0; y < panel.height; ++y)
        for (int x = 0; x < panel.width; ++x)
            expected.pixels[size_t(y) * size_t(expected.width) + size_t(x)] = panel.at(x, y);
    parent.paint(0xFF00FF);
    parent.resizeChild(expected.width, expected.height);
    std::string difference = "never idled";
    for (int pass = 0; pass < 100 && !difference.empty(); ++pass) {
        idle();
        difference = compareImages(expected, parent.child());
    }
    EXPECT_EQ(difference, "");
}

TEST_F(Lv2WindowTest, GesturesWriteTheirPortBetweenTouchesAndShowWithoutAnEcho) {
    open();
    const int x = kDepthX, y = kDepthY;
    const struct {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::string> heard;
    } cases[] = {
        {"a drag round the knob, to the end",
         {at(x - 20, y), press(), at(x, y - 20), at(x + 20, y), at(x + 20, y + 20), release()},
         {"touch 4 on", "4 0.1667", "4 0.5000", "4 0.8333", "4 1", "touch 4 off"}},
        {"Ctrl+click sets the middle",
         {at(x - 20, y), press(), release(), hold(kCtrlKey), press(), release(), let(kCtrlKey)},
         {"touch 4 on", "4 0.1667", "touch 4 off", "touch 4 on", "4 0.5000", "touch 4 off"}},
        {"a wheel notch, and a fine one with Shift",
         {at(kMixX, kMixY), wheel(1), hold(kShiftKey), wheel(-1), let(kShiftKey)},
         {"touch 8 on", "8 0.6000", "touch 8 off", "touch 8 on", "8 0.5900", "touch 8 off"}},
        {"a dark lamp lights and the lit one goes dark, with no echo from the host",
         {at(kLamp48X, kLamp44Y), click()},
         {"touch 9 on", "9 8", "touch 9 off"}},
        {"the lit lamp stays lit and is written again",
         {at(kLamp44X, kLamp44Y), press(), release(), press(), release()},
         {"touch 9 on", "9 7", "touch 9 off", "touch 9 on", "9 7", "touch 9 off"}},
    };
    for (const auto& c : cases) {
        start(0.5f, 7.0f);
        EXPECT_EQ(perform(c.steps), c.heard) << c.name;
        expectShown(c.name);
    }
}

TEST_F(Lv2WindowTest, PortEventsShowAtTheNextIdleAndAreNotWrittenBack) {
    open();
    start(0.5f, 7.0f);
    expectShown("the values before");
    const Image before = parent.child();
    portEvent(kDepthPort, 0.9f);
    portEvent(kMixPort, 0.0f);
    portEvent(kPannerSpeedPort, 1.0f);
    portEvent(kRateModePort, 9.0f);
    EXPECT_EQ(compareImages(before, parent.child()), "") << "port_event draws nothing";
    idle();
    expectShown("automation and a preset");

    // A rate mode no lamp stands for, and what is not a control's float.
    const float held = recorder.ports[kRateModePort];
    for (float mode : {0.5f, 12.0f, -7.0f})
        ui.descriptor->port_event(handle, kRateModePort, sizeof(float), 0, &mode);
    portEvent(0, 0.1f); // an audio input
    portEvent(kNumPorts, 0.1f);
    portEvent(kMixPort, 0.7f, sizeof(float), 1);
    portEvent(kMixPort, 0.7f, 2 * sizeof(float));
    idle();
    EXPECT_EQ(recorder.ports[kRateModePort], held);
    expectShown("the lamps keep the last mode; nothing else is a control's value");
    EXPECT_TRUE(recorder.take().empty());
}

TEST_F(Lv2WindowTest, WithoutTouchTheWritesComeAlone) {
    open(false);
    start(0.5f, 7.0f);
    EXPECT_EQ(perform({at(kLamp48X, kLamp44Y), click(), at(kMixX, kMixY), wheel(1)}, "8 0.6000"),
              (std::vector<std::string>{"9 8", "8 0.6000"}));
    expectShown("a lamp and a wheel notch");
}

// Null where a host should pass something: refused where the window could
// not work (no write function), and otherwise left out.
TEST_F(Lv2WindowTest, NullsFromTheHostAreRefusedOrLeftOut) {
    EXPECT_EQ(ui.descriptor->extension_data(nullptr), nullptr);
    const LV2_Feature noUri{nullptr, &recorder};
    const LV2_Feature parentFeature{LV2_UI__parent, parent.handle()};
    LV2UI_Touch noTouch{&recorder, nullptr};
    const LV2_Feature touchFeature{LV2_UI__touch, &noTouch};
    LV2UI_Resize noResize{&recorder, nullptr};
    const LV2_Feature resizeFeature{LV2_UI__resize, &noResize};
    const LV2_Feature* features[] = {&noUri, &parentFeature, &touchFeature, &resizeFeature,
                                     nullptr};
    LV2UI_Widget widget = nullptr;
    EXPECT_EQ(instantiate(nullptr, &widget, features), nullptr) << "no write function";
    parent.pump();
    EXPECT_EQ(parent.children(), 0);

    // No widget to hand back, a feature without a URI, a touch and a resize
    // without their functions; a port event without its value.
    open(features, nullptr);
    float* const none = nullptr;
    ui.descriptor->port_event(handle, kMixPort, sizeof(float), 0, none);
    start(0.5f, 7.0f);
    EXPECT_EQ(perform({at(kLamp48X, kLamp44Y), click(), at(kMixX, kMixY), wheel(1)}, "8 0.6000"),
              (std::vector<std::string>{"9 8", "8 0.6000"}));
    expectShown("a lamp and a wheel notch");
}

// A host that destroys its window in the middle of a drag: the touch is
// released with the window, not at cleanup.
TEST_F(Lv2WindowTest, DestroyingTheParentInTheMiddleOfADragReleasesTheTouch) {
    open();
    start(0.5f, 7.0f);
    EXPECT_EQ(perform({at(kDepthX - 20, kDepthY), press()}, "4 0.1667"),
              (std::vector<std::string>{"touch 4 on", "4 0.1667"}));
    parent.destroy();
    EXPECT_EQ(perform({}, "touch 4 off"), std::vector<std::string>{"touch 4 off"});
    driver->play(release()); // let the button go again for what follows
    close();
    EXPECT_TRUE(recorder.take().empty());
}

TEST_F(Lv2WindowTest, ClosingInTheMiddleOfADragReleasesTheTouch) {
    open();
    start(0.5f, 7.0f);
    EXPECT_EQ(perform({at(kDepthX - 20, kDepthY), press()}, "4 0.1667"),
              (std::vector<std::string>{"touch 4 on", "4 0.1667"}));
    close();
    EXPECT_EQ(recorder.take(), std::vector<std::string>{"touch 4 off"});
    driver->play(release()); // let the button go again for what follows
}

// A host may call cleanup from inside a write or a touch that a user's edit
// makes: the edit unwinds through the window, which goes once it is over,
// and the host hears nothing after cleanup has returned.
TEST_F(Lv2WindowTest, TheHostCleansUpFromInsideTheCallsOfAnEdit) {
    const struct {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::string> calls; // those it makes when left alone
    } gestures[] = {
        {"a drag",
         {at(kDepthX - 20, kDepthY), press(), at(kDepthX, kDepthY - 20), release()},
         {"touch 4 on", "4 0.1667", "4 0.5000", "touch 4 off"}},
        {"a wheel notch", {at(kMixX, kMixY), wheel(1)}, {"touch 8 on", "8 0.6000", "touch 8 off"}},
        {"a lamp click", {at(kLamp48X, kLamp44Y), click()}, {"touch 9 on", "9 8", "touch 9 off"}},
    };
    for (const auto& g : gestures)
        for (const std::string& call : g.calls) {
            const std::string what = std::string(g.name) + ", cleaned up in " + call;
            if (!handle) open();
            start(0.5f, 7.0f);
            size_t answered = 0; // what the host had heard when cleanup returned
            recorder.inside = [&](const std::string& c) {
                if (c != call || !handle) return;
                close();
                answered = recorder.calls.size();
            };
            EXPECT_TRUE(playWhileIdling(
                *driver, g.steps, [&] { idle(); }, [&] { return !handle; }))
                << what << ": not cleaned up in time";
            recorder.inside = nullptr;
            EXPECT_EQ(recorder.calls.size(), answered) << what << ": called after cleanup";
            const auto upTo = std::find(g.calls.begin(), g.calls.end(), call) + 1;
            EXPECT_EQ(recorder.take(), std::vector<std::string>(g.calls.begin(), upTo)) << what;
            parent.pump();
            EXPECT_EQ(parent.children(), 0) << what << ": the window stays";
        }
}

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s LV2_BUNDLE_DIR\n", argv[0]);
        return 2;
    }
    gBundle = argv[1];
    return RUN_ALL_TESTS();
}
