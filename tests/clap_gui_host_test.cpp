// Daruriv.clap's window as a CLAP host drives it: made through the gui
// extension, embedded in a parent window of the test's own, ticked by the
// host's timer (Linux) or its own (Windows), played with real input (XTest,
// or window messages under Wine) and read back as pixels. A user's gesture
// reaches the host as gesture begin, values and gesture end from the next
// flush or process; the host's changes show in the window.
// usage: clap_gui_host_test DARURIV_CLAP VST_MODULE
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/clap_host.h"
#include "tests/gui_input.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

constexpr clap_id kDepth = 0, kMix = 4, kRateMode = 5;

#ifdef _WIN32
const char* const kApi = kClapWindowApiWin32;
#else
const char* const kApi = kClapWindowApiX11;
#endif

// "begin 0", "0 0.1667", "end 0"; values whole only when exactly so.
std::string describe(const std::vector<uint8_t>& bytes) {
    clap_event_header header;
    std::memcpy(&header, bytes.data(), sizeof header);
    char text[48] = "?";
    if (header.type == kClapEventParamGestureBegin || header.type == kClapEventParamGestureEnd) {
        clap_event_param_gesture g;
        std::memcpy(&g, bytes.data(), sizeof g);
        std::snprintf(text, sizeof text, "%s %u",
                      header.type == kClapEventParamGestureBegin ? "begin" : "end", g.param_id);
    } else if (header.type == kClapEventParamValue) {
        clap_event_param_value v;
        std::memcpy(&v, bytes.data(), sizeof v);
        if (v.value == std::floor(v.value))
            std::snprintf(text, sizeof text, "%u %d", v.param_id, int(v.value));
        else
            std::snprintf(text, sizeof text, "%u %.4f", v.param_id, v.value);
    }
    return text;
}

struct ClapGui : testing::Test {
    ClapModule module;
    RecordingHost host;
    std::unique_ptr<ClapInstance> clap;
    const clap_plugin_gui* gui = nullptr;
    ParentWindow parent;
    std::unique_ptr<InputDriver> driver;

    void SetUp() override {
        ASSERT_TRUE(module.ready()) << clapPath();
        clap.reset(new ClapInstance(module, host));
        ASSERT_NE(clap->plugin, nullptr);
        gui = static_cast<const clap_plugin_gui*>(
            clap->plugin->get_extension(clap->plugin, kClapExtGui));
        ASSERT_NE(gui, nullptr);
        if (!parent.create(100, 60)) GTEST_SKIP() << "no window system to embed the window in";
    }
    void TearDown() override {
        driver.reset();
        if (clap && clap->plugin && gui) gui->destroy(clap->plugin);
        clap.reset();
    }

    void open() {
        ASSERT_TRUE(gui->create(clap->plugin, kApi, false));
        clap_window w{};
        w.api = kApi;
#ifdef _WIN32
        w.win32 = parent.handle();
#else
        w.x11 = (unsigned long)(uintptr_t)parent.handle();
#endif
        ASSERT_TRUE(gui->set_parent(clap->plugin, &w));
        ASSERT_TRUE(gui->show(clap->plugin));
        tick();
    }
    // What a host's loop does between two looks at the window.
    void tick() {
#ifdef _WIN32
        parent.pump();
        Sleep(40); // the window's own timer comes due
        parent.pump();
#else
        host.fireTimers(clap->plugin);
        parent.pump();
#endif
    }
    void connectInput() {
        driver.reset(new InputDriver(parent));
        ASSERT_TRUE(driver->connect()) << "no XTest";
    }
    // The knobs at 0.5, the window open for input, and the host's window the
    // active one.
    void openWithKnobsHalfwayAndHostFocused() {
        EventList e;
        for (clap_id id = 0; id < 5; ++id)
            e.add(0, id, 0.5);
        clap->flush(e);
        open();
        connectInput();
        parent.takeFocus();
    }
    bool play(const std::vector<Step>& steps) {
        return playWhileIdling(
            *driver, steps, [this] { tick(); }, [] { return true; });
    }
    // What the plug-in tells a host that flushes it now.
    std::vector<std::string> flushed() {
        clap->output.events.clear();
        clap->flush(EventList());
        std::vector<std::string> said;
        for (const auto& e : clap->output.events)
            said.push_back(describe(e));
        return said;
    }
    EditorState state() {
        EditorState s{};
        for (clap_id id = 0; id < 5; ++id)
            s.knobs[id] = float(clap->value(id));
        s.rateMode = int(clap->value(kRateMode));
        return s;
    }
};

TEST_F(ClapGui, EmbeddedOnlyAtTheArtworksOneSize) {
    EXPECT_TRUE(gui->is_api_supported(clap->plugin, kApi, false));
    EXPECT_FALSE(gui->is_api_supported(clap->plugin, kApi, true));
    EXPECT_FALSE(gui->is_api_supported(clap->plugin, "cocoa", false));
    const char* api = nullptr;
    bool floating = true;
    ASSERT_TRUE(gui->get_preferred_api(clap->plugin, &api, &floating));
    EXPECT_STREQ(api, kApi);
    EXPECT_FALSE(floating);
    EXPECT_FALSE(gui->create(clap->plugin, kApi, true));
    EXPECT_FALSE(gui->create(clap->plugin, "cocoa", false));

    ASSERT_TRUE(gui->create(clap->plugin, kApi, false));
    EXPECT_FALSE(gui->create(clap->plugin, kApi, false)); // one window at a time
    uint32_t width = 0, height = 0;
    ASSERT_TRUE(gui->get_size(clap->plugin, &width, &height));
    EXPECT_EQ(width, 253u);
    EXPECT_EQ(height, 400u);
    EXPECT_FALSE(gui->can_resize(clap->plugin));
    for (double scale : {1.0, 1.5, 2.0})
        EXPECT_FALSE(gui->set_scale(clap->plugin, scale)) << scale;
    for (uint32_t size : {253u, 400u, 800u})
        EXPECT_FALSE(gui->set_size(clap->plugin, size, size)) << size;
    EXPECT_FALSE(gui->set_size(clap->plugin, 253, 400));
    clap_window other{};
    other.api = "cocoa";
    EXPECT_FALSE(gui->set_parent(clap->plugin, &other));
    gui->destroy(clap->plugin);
    EXPECT_TRUE(host.timers.empty());
}

TEST_F(ClapGui, ShowsTheValuesAndFollowsTheHost) {
    EventList e;
    e.add(0, kMix, 0.25);
    e.add(0, kRateMode, 9);
    clap->flush(e);
    open();
    EXPECT_EQ(parent.children(), 1);
    EXPECT_EQ(parent.differenceFrom(composeEditor(state())), "");
#ifndef _WIN32
    EXPECT_EQ(host.timers.size(), 1u); // the host's timer drives it
#endif

    // A host value, a state and a preset, each shown at the next tick.
    e.clear();
    e.add(0, kDepth, 0.999);
    e.add(0, kRateMode, 8);
    clap->flush(e);
    tick();
    EXPECT_EQ(parent.differenceFrom(composeEditor(state())), "") << "after host values";
    ASSERT_TRUE(clap->presetLoad->from_location(clap->plugin, 1, nullptr, "9"));
    tick();
    EXPECT_EQ(parent.differenceFrom(composeEditor(state())), "") << "after a preset";
    ClapInstance other(module, host);
    MemoryOStream saved;
    ASSERT_TRUE(other.state->save(other.plugin, saved.get()));
    MemoryIStream record(saved.bytes);
    ASSERT_TRUE(clap->state->load(clap->plugin, record.get()));
    tick();
    EXPECT_EQ(parent.differenceFrom(composeEditor(state())), "") << "after a state";

    gui->destroy(clap->plugin);
    parent.pump();
    EXPECT_EQ(parent.children(), 0);
    EXPECT_TRUE(host.timers.empty()) << "a timer was not given back";
}

TEST_F(ClapGui, AKnobDragReachesTheHostAsOneGesture) {
    open();
    connectInput();
    host.flushRequests = 0;
    // Circular mode: the value jumps to the angle clicked, then follows.
    ASSERT_TRUE(play({at(kDepthX - 20, kDepthY + 10), press(), at(kDepthX, kDepthY - 22),
                      at(kDepthX + 20, kDepthY + 10), release()}));
    tick();
    const std::vector<std::string> said = flushed();
    ASSERT_GE(said.size(), 3u);
    EXPECT_EQ(said.front(), "begin 0");
    EXPECT_EQ(said.back(), "end 0");
    for (size_t i = 1; i + 1 < said.size(); ++i)
        EXPECT_EQ(said[i].rfind("0 ", 0), 0u) << said[i];
    EXPECT_GT(host.flushRequests, 0) << "no flush asked while not processing";
    EXPECT_GT(clap->value(kDepth), 0.7);
    EXPECT_LT(clap->value(kDepth), 1.0);
    tick();
    EXPECT_EQ(parent.differenceFrom(composeEditor(state())), "");
    EXPECT_TRUE(flushed().empty()) << "said twice";
}

TEST_F(ClapGui, AltDragsLinearlyAndTheWheelSteps) {
    open();
    connectInput();
    const double before = clap->value(kMix);
    ASSERT_TRUE(play({at(kMixX, kMixY), hold(kAltKey), press(), at(kMixX, kMixY + 40), release(),
                      let(kAltKey)}));
    tick();
    std::vector<std::string> said = flushed();
    ASSERT_GE(said.size(), 3u);
    EXPECT_EQ(said.front(), "begin 4");
    EXPECT_EQ(said.back(), "end 4");
    EXPECT_NEAR(clap->value(kMix), before - 40.0 / 200.0, 1e-5); // linear: down lowers it

    ASSERT_TRUE(play({at(kMixX, kMixY), wheel(1)}));
    tick();
    said = flushed();
    ASSERT_EQ(said.size(), 3u);
    EXPECT_EQ(said[0], "begin 4");
    EXPECT_EQ(said[2], "end 4");
    EXPECT_NEAR(clap->value(kMix), before - 0.2 + 0.1, 1e-5);
}

// CLAP forwards no keys: a click takes the keyboard focus to the window, and
// the keys follow it there wherever the mouse goes. Arrows step the knob with
// the focus, Shift finely; Tab moves it to the next knob.
TEST_F(ClapGui, AClickTakesTheKeyboardForTheArrowsAndTab) {
    openWithKnobsHalfwayAndHostFocused();
    const Step away = at(270, 20); // on the parent, off the panel
    ASSERT_TRUE(play({away, tap(kTabKey), tap(kUpKey)}));
    tick();
    EXPECT_TRUE(flushed().empty()) << "keys reached the window before a click";
    EXPECT_FALSE(parent.childHasFocus());

    ASSERT_TRUE(play({at(kDepthX - 20, kDepthY), click()}));
    tick();
    EXPECT_TRUE(parent.childHasFocus());
    ASSERT_TRUE(play({away, tap(kUpKey), hold(kShiftKey), tap(kDownKey), let(kShiftKey),
                      tap(kTabKey), tap(kUpKey)}));
    tick();
    EXPECT_EQ(flushed(), (std::vector<std::string>{"begin 0", "0 0.1667", "end 0", "begin 0",
                                                   "0 0.2667", "end 0", "begin 0", "0 0.2567",
                                                   "end 0", "begin 2", "2 0.6000", "end 2"}));
    EXPECT_NEAR(clap->value(kDepth), 0.2567, 1e-4);
    EXPECT_NEAR(clap->value(2), 0.6, 1e-6);
    tick();
    EXPECT_EQ(parent.differenceFrom(composeEditor(state())), "");
}

#ifndef _WIN32
// Keys the window has no use for go back to the host, and the focus with
// them: a host that takes no keys from its children (Qtractor) keeps its
// Space and Ctrl+S after a click in the panel. Modifiers stay until the key
// they go with; the arrows still step the knob that a click gave the focus.
// (On Windows the host's message loop sees every key first.)
TEST_F(ClapGui, KeysItDoesNotUseGoBackToTheHostWithTheFocus) {
    openWithKnobsHalfwayAndHostFocused();
    parent.watchKeys();
    const Step panel = at(20, 100); // no control there
    ASSERT_TRUE(play({at(kDepthX - 20, kDepthY), click(), panel, tap(kUpKey)}));
    tick();
    EXPECT_TRUE(parent.childHasFocus());
    ASSERT_TRUE(play({tap(kSpaceKey)}));
    EXPECT_EQ(parent.nextKeyPress(), "space");
    EXPECT_TRUE(parent.hasFocus());

    ASSERT_TRUE(play({click(), hold(kShiftKey), tap(kUpKey), let(kShiftKey)}));
    tick();
    EXPECT_TRUE(parent.childHasFocus()) << "Shift gave the focus away";
    ASSERT_TRUE(play({hold(kCtrlKey), tap(kSKey), let(kCtrlKey)}));
    EXPECT_EQ(parent.nextKeyPress(), "ctrl+s");
    EXPECT_TRUE(parent.hasFocus());
    EXPECT_EQ(flushed(),
              (std::vector<std::string>{"begin 0", "0 0.1667", "end 0", "begin 0", "0 0.2667",
                                        "end 0", "begin 0", "0 0.2767", "end 0"}));
}

// A host may give the window a parent of its own that asks for no keys
// (Ardour's VST window, inside its toolkit's): the keys go on up to the
// host's window that asks for them, as that window's own, before a click
// (X11 gives the keys to the window under the mouse) and after it.
TEST_F(ClapGui, KeysGoUpToTheHostsWindowThatAsksForThem) {
    parent.embedInInnerWindow();
    openWithKnobsHalfwayAndHostFocused();
    parent.watchKeys();
    ASSERT_TRUE(play({at(20, 100), tap(kSpaceKey)}));
    EXPECT_EQ(parent.nextKeyPress(), "space");
    ASSERT_TRUE(play({click(), tap(kSpaceKey)}));
    EXPECT_EQ(parent.nextKeyPress(), "space");
    EXPECT_TRUE(parent.hasFocus());
}
#endif

// While processing, the next block tells the host; no flush is asked.
TEST_F(ClapGui, ALampClickWhileProcessingComesOutOfTheNextBlock) {
    ASSERT_TRUE(clap->activate());
    ASSERT_TRUE(clap->startProcessing());
    open();
    connectInput();
    host.flushRequests = 0;
    ASSERT_TRUE(play({at(kLamp48X, kLamp44Y), click()}));
    tick();
    EXPECT_EQ(host.flushRequests, 0);
    std::vector<float> in(64, 0.5f), out(64);
    float* i[2] = {in.data(), in.data()};
    float* o[2] = {out.data(), out.data()};
    clap->output.events.clear();
    clap->process(i, o, 32);
    std::vector<std::string> said;
    for (const auto& e : clap->output.events)
        said.push_back(describe(e));
    EXPECT_EQ(said, (std::vector<std::string>{"begin 5", "5 8", "end 5"}));
    EXPECT_EQ(clap->value(kRateMode), 8.0);
    tick();
    EXPECT_EQ(parent.differenceFrom(composeEditor(state())), "");
    clap->stopProcessing();
}

// A window destroyed in the middle of a drag ends its gesture.
TEST_F(ClapGui, DestroyedMidGestureEndsIt) {
    open();
    connectInput();
    ASSERT_TRUE(play({at(kMixX, kMixY), press(), at(kMixX + 10, kMixY - 20)}));
    tick();
    gui->destroy(clap->plugin);
    driver->play(release());
    const std::vector<std::string> said = flushed();
    ASSERT_GE(said.size(), 2u);
    EXPECT_EQ(said.front(), "begin 4");
    EXPECT_EQ(said.back(), "end 4");
    EXPECT_TRUE(host.timers.empty());
}

} // namespace
