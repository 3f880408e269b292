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
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "editor/panel_layout.h"
#include "tests/support/clap_host.h"
#include "tests/support/gui_input.h"
#include "tests/support/stereo_signal.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

constexpr clap_id kDepth = 0, kMix = 4, kRateMode = 5;
constexpr int kLamp88X = 166;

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

// What a host must never hear: a begin inside a gesture, an end or a value
// outside one, a gesture left open. "" when all is well.
std::string gestureFault(const std::vector<std::string>& said) {
    std::map<std::string, bool> open;
    for (const std::string& s : said) {
        const size_t space = s.find(' ');
        const std::string word = s.substr(0, space), id = s.substr(space + 1);
        if (word == "begin") {
            if (open[id]) return "two begins of " + id;
            open[id] = true;
        } else if (word == "end") {
            if (!open[id]) return "an end without a begin of " + id;
            open[id] = false;
        } else if (!open[word]) {
            return "a value outside a gesture: " + s;
        }
    }
    for (const auto& o : open)
        if (o.second) return "a gesture left open: " + o.first;
    return "";
}

// The last value of a parameter among the events, NAN if none.
double lastValue(const std::vector<std::vector<uint8_t>>& events, clap_id id) {
    double value = NAN;
    for (const auto& bytes : events) {
        clap_event_header header;
        std::memcpy(&header, bytes.data(), sizeof header);
        if (header.type != kClapEventParamValue) continue;
        clap_event_param_value v;
        std::memcpy(&v, bytes.data(), sizeof v);
        if (v.param_id == id) value = v.value;
    }
    return value;
}

std::vector<std::string> described(const std::vector<std::vector<uint8_t>>& events) {
    std::vector<std::string> said;
    for (const auto& e : events)
        said.push_back(describe(e));
    return said;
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
        attach();
    }
    void attach() {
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
        if (clap->plugin) host.fireTimers(clap->plugin);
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
        return described(clap->output.events);
    }
    // What it tells a host in the next block.
    std::vector<std::string> processed() {
        std::vector<float> in(64, 0.5f), out(64);
        float* i[2] = {in.data(), in.data()};
        float* o[2] = {out.data(), out.data()};
        clap->output.events.clear();
        clap->process(i, o, 32);
        return described(clap->output.events);
    }
    EditorState state() {
        EditorState s{};
        for (clap_id id = 0; id < 5; ++id)
            s.knobs[id] = float(clap->value(id));
        s.rateMode = int(clap->value(kRateMode));
        return s;
    }
};

TEST_F(ClapGui, EmbeddedOnlyAtTheArtworksSizeAtItsScale) {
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
    for (uint32_t size : {253u, 400u, 800u})
        EXPECT_FALSE(gui->set_size(clap->plugin, size, size)) << size;
    EXPECT_FALSE(gui->set_size(clap->plugin, 253, 400));
    clap_window other{};
    other.api = "cocoa";
    EXPECT_FALSE(gui->set_parent(clap->plugin, &other));
    gui->destroy(clap->plugin);
    EXPECT_TRUE(host.timers.empty());
}

// A window large enough for the panel at 2x.
void makeLargeParent(ParentWindow& parent) {
    DARURIV_SKIP_UNLESS(screenHolds(640, 920), "the screen cannot show the window at 2x");
    parent.destroy();
    ASSERT_TRUE(parent.create(20, 20, 620, 900));
}

TEST_F(ClapGui, AtTheHostsScaleAndANewOneWhileOpen) {
    makeLargeParent(parent);
    if (IsSkipped()) return;
    EventList e;
    e.add(0, kMix, 0.25);
    e.add(0, kRateMode, 9);
    clap->flush(e);
    ASSERT_TRUE(gui->create(clap->plugin, kApi, false));
    EXPECT_TRUE(gui->set_scale(clap->plugin, 2.0));
    uint32_t width = 0, height = 0;
    ASSERT_TRUE(gui->get_size(clap->plugin, &width, &height));
    EXPECT_EQ(width, 506u);
    EXPECT_EQ(height, 800u);
    clap_gui_resize_hints hints{};
    ASSERT_TRUE(gui->get_resize_hints(clap->plugin, &hints));
    EXPECT_EQ(hints.aspect_ratio_width, 506u);
    EXPECT_EQ(hints.aspect_ratio_height, 800u);
    attach();
    EXPECT_EQ(parent.differenceFrom(composeEditor(state(), 2.0)), "");
    EXPECT_TRUE(host.resizeRequests.empty()) << "the size it said";

    EXPECT_TRUE(gui->set_scale(clap->plugin, 1.5));
    EXPECT_EQ(host.resizeRequests, (std::vector<std::pair<uint32_t, uint32_t>>{{380, 600}}));
    tick();
    EXPECT_EQ(parent.differenceFrom(composeEditor(state(), 1.5)), "");
    EXPECT_TRUE(gui->set_scale(clap->plugin, 1.7)) << "drawn at 1.5: nothing to ask";
    EXPECT_EQ(host.resizeRequests.size(), 1u);
    for (double held : {0.25, 9.0}) // held within 1 to 4
        EXPECT_TRUE(gui->set_scale(clap->plugin, held));
    EXPECT_EQ(host.resizeRequests,
              (std::vector<std::pair<uint32_t, uint32_t>>{{380, 600}, {253, 400}, {759, 1200}}));
}

// The same gestures as at 1x, at the places and distances of the scale.
struct ClapGuiScaled : ClapGui, testing::WithParamInterface<double> {
    int at(int units) const { return int(units * GetParam() + 0.5); }
    Step place(int x, int y) const { return ::at(at(x), at(y)); }
};

TEST_P(ClapGuiScaled, DragWheelCtrlClickAndLamps) {
    makeLargeParent(parent);
    if (IsSkipped()) return;
    ASSERT_TRUE(gui->create(clap->plugin, kApi, false));
    ASSERT_TRUE(gui->set_scale(clap->plugin, GetParam()));
    attach();
    connectInput();
    const double before = clap->value(kMix);
    ASSERT_TRUE(play({place(kMixX, kMixY), hold(kAltKey), press(), place(kMixX, kMixY + 40),
                      release(), let(kAltKey)}));
    tick();
    EXPECT_NEAR(clap->value(kMix), before - 40.0 / 200.0, 1e-5) << "linear, by units";
    ASSERT_TRUE(play({place(kMixX, kMixY), wheel(1)}));
    tick();
    EXPECT_NEAR(clap->value(kMix), before - 0.2 + 0.1, 1e-5);
    ASSERT_TRUE(play({place(kMixX, kMixY), hold(kCtrlKey), click(), let(kCtrlKey)}));
    tick();
    EXPECT_EQ(clap->value(kMix), 0.5) << "a knob's own default";
    for (int lamp = 0; lamp < 4; ++lamp) {
        const ControlPlace& place = kLampPlaces[lamp];
        ASSERT_TRUE(
            play({this->place((place.left + place.right) / 2, (place.top + place.bottom) / 2),
                  click()}));
        tick();
        EXPECT_EQ(clap->value(kRateMode), place.tag);
    }
    flushed();
    tick();
    EXPECT_EQ(parent.differenceFrom(composeEditor(state(), GetParam())), "");
}

INSTANTIATE_TEST_SUITE_P(Scales, ClapGuiScaled, testing::Values(1.5, 2.0));

// A host that sets a new scale inside the request for a flush that a press,
// a wheel notch or a lamp click makes: the window is laid out anew while the
// control that took the input is still handling it, which ends its gesture
// whole and touches nothing that is gone.
TEST_F(ClapGui, ANewScaleInsideTheRequestForAFlush) {
    makeLargeParent(parent);
    if (IsSkipped()) return;
    const std::vector<std::vector<Step>> inputs = {
        {at(kDepthX - 20, kDepthY + 10), press(), at(kDepthX, kDepthY - 22), release()},
        {at(kMixX, kMixY), wheel(1)},
        {at(kLamp88X, kLamp44Y), click()},
    };
    ASSERT_TRUE(gui->create(clap->plugin, kApi, false));
    ASSERT_TRUE(gui->set_scale(clap->plugin, 1.0)); // whatever the screen's density
    attach();
    connectInput();
    double scale = 1.0;
    for (size_t n = 0; n < inputs.size(); ++n) {
        SCOPED_TRACE(testing::Message() << "input " << n << " at " << scale);
        bool rescaled = false;
        const double next = scale == 1.0 ? 2.0 : 1.0;
        host.onCall = [&](const std::string& call) {
            if (call != "params.request_flush" || rescaled) return;
            rescaled = true;
            EXPECT_TRUE(gui->set_scale(clap->plugin, next));
        };
        std::vector<Step> steps = inputs[n];
        for (Step& step : steps)
            if (step.op == kMove) step = at(int(step.a * scale + 0.5), int(step.b * scale + 0.5));
        ASSERT_TRUE(play(steps));
        tick();
        host.onCall = nullptr;
        ASSERT_TRUE(rescaled) << "no flush was asked";
        scale = next;
        const std::vector<std::string> said = flushed();
        EXPECT_EQ(gestureFault(said), "");
        EXPECT_FALSE(said.empty());
        tick();
        EXPECT_EQ(parent.differenceFrom(composeEditor(state(), scale)), "");
    }
}

// Without the host's scale the screen's density gives it; the host's scale
// wins over the screen, and the user's setting over both.
TEST_F(ClapGui, AtTheScreensDensityUnlessTheHostOrTheUserSaysOtherwise) {
    const HighDensityScreen screen;
    DARURIV_SKIP_UNLESS(screen.ready(), "the screen is not of 192 dpi");
    makeLargeParent(parent);
    if (IsSkipped()) return;
    ASSERT_TRUE(gui->create(clap->plugin, kApi, false));
    uint32_t width = 0, height = 0;
    ASSERT_TRUE(gui->get_size(clap->plugin, &width, &height));
    EXPECT_EQ(width, 506u);
    EXPECT_EQ(height, 800u);
    attach();
    EXPECT_TRUE(host.resizeRequests.empty());
    EXPECT_EQ(parent.differenceFrom(composeEditor(state(), 2.0)), "");
    EXPECT_TRUE(gui->set_scale(clap->plugin, 1.5));
    EXPECT_EQ(host.resizeRequests, (std::vector<std::pair<uint32_t, uint32_t>>{{380, 600}}));
    gui->destroy(clap->plugin);

    setUserScale("3");
    ASSERT_TRUE(gui->create(clap->plugin, kApi, false));
    EXPECT_TRUE(gui->set_scale(clap->plugin, 1.5));
    ASSERT_TRUE(gui->get_size(clap->plugin, &width, &height));
    setUserScale(nullptr);
    EXPECT_EQ(width, 759u);
    EXPECT_EQ(height, 1200u);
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

// The host's states in which a user edits: never activated (Qtractor with
// its engine down), active with no process or flush coming, processing.
enum class HostState { inactive, activeIdle, processing };

struct ClapGuiEdit : ClapGui, testing::WithParamInterface<HostState> {};

// What the window set is, from that moment and before any process or flush,
// what the host reads, shows and saves; the host hears it from the next one,
// and the audio plays it.
TEST_P(ClapGuiEdit, IsTheValueAtOnce) {
    const HostState hostState = GetParam();
    if (hostState != HostState::inactive) {
        ASSERT_TRUE(clap->activate());
    }
    if (hostState == HostState::processing) {
        ASSERT_TRUE(clap->startProcessing());
    }
    open();
    connectInput();
    host.flushRequests = 0;
    const double depthBefore = clap->value(kDepth);
    ASSERT_TRUE(play({at(kDepthX - 20, kDepthY + 10), press(), at(kDepthX, kDepthY - 22), release(),
                      at(kLamp88X, kLamp44Y), click()}));
    tick();

    const double depth = clap->value(kDepth);
    EXPECT_NE(depth, depthBefore);
    EXPECT_EQ(clap->value(kRateMode), 9.0);
    char text[64] = "";
    ASSERT_TRUE(clap->params->value_to_text(clap->plugin, kRateMode, clap->value(kRateMode), text,
                                            sizeof text));
    EXPECT_STREQ(text, "88.2 kHz");
    EXPECT_EQ(parent.differenceFrom(composeEditor(state())), "");
    MemoryOStream saved;
    ASSERT_TRUE(clap->state->save(clap->plugin, saved.get()));
    ClapInstance reopened(module, host);
    MemoryIStream record(saved.bytes);
    ASSERT_TRUE(reopened.state->load(reopened.plugin, record.get()));
    for (clap_id id = 0; id <= kRateMode; ++id)
        EXPECT_EQ(reopened.value(id), clap->value(id)) << "saved " << id;

    const std::vector<std::string> said =
        hostState == HostState::processing ? processed() : flushed();
    EXPECT_EQ(gestureFault(said), "");
    ASSERT_GE(said.size(), 6u);
    EXPECT_EQ(said.front(), "begin 0");
    EXPECT_EQ(std::vector<std::string>(said.end() - 3, said.end()),
              (std::vector<std::string>{"begin 5", "5 9", "end 5"}));
    EXPECT_EQ(lastValue(clap->output.events, kDepth), depth);
    EXPECT_EQ(host.flushRequests > 0, hostState != HostState::processing);
    EXPECT_EQ(clap->value(kDepth), depth);

    // In force in the audio: the same as the reopened session's.
    clap->deactivate();
    ASSERT_TRUE(clap->activate());
    ASSERT_TRUE(reopened.activate());
    Stereo in = noise(4000, 3), ours(4000), theirs(4000);
    float* i[2] = {in.left.data(), in.right.data()};
    float* o[2] = {ours.left.data(), ours.right.data()};
    clap->process(i, o, 4000);
    o[0] = theirs.left.data();
    o[1] = theirs.right.data();
    reopened.process(i, o, 4000);
    EXPECT_EQ(firstDifference(ours, theirs), -1);
}

INSTANTIATE_TEST_SUITE_P(HostStates, ClapGuiEdit,
                         testing::Values(HostState::inactive, HostState::activeIdle,
                                         HostState::processing));

// A hostile host closes the window, the instance or both from inside the
// request_flush that the user's input makes. Nothing is touched once freed
// (the address sanitizer's run), the host hears nothing after it, every timer
// is given back, and a window closed alone leaves its gesture whole.
struct HostileClose {
    const char* name;
    bool window, instance;
};
struct ClapGuiClose : ClapGui, testing::WithParamInterface<HostileClose> {};

TEST_P(ClapGuiClose, InsideTheRequestForAFlush) {
    const HostileClose close = GetParam();
    const std::vector<std::vector<Step>> inputs = {
        {at(kDepthX - 20, kDepthY + 10), press(), at(kDepthX, kDepthY - 22), release()},
        {at(kMixX, kMixY), wheel(1)},
        {at(kLamp88X, kLamp44Y), click()},
    };
    for (size_t n = 0; n < inputs.size(); ++n) {
        SCOPED_TRACE(testing::Message() << close.name << ", input " << n);
        if (!clap) clap.reset(new ClapInstance(module, host));
        open();
        connectInput();
        int callsAtClose = -1;
        host.onCall = [&](const std::string& call) {
            if (call != "params.request_flush" || callsAtClose >= 0) return;
            if (close.window) gui->destroy(clap->plugin);
            if (close.instance) {
                clap->plugin->destroy(clap->plugin);
                clap->plugin = nullptr;
            }
            callsAtClose = host.callsFromPlugin;
        };
        ASSERT_TRUE(play(inputs[n]));
        tick();
        host.onCall = nullptr;
        ASSERT_GE(callsAtClose, 0) << "no flush was asked";
        EXPECT_EQ(host.callsFromPlugin, callsAtClose) << "the host was called after the close";
        EXPECT_TRUE(host.timers.empty());
        if (clap->plugin) {
            const std::vector<std::string> said = flushed();
            EXPECT_EQ(gestureFault(said), "");
            EXPECT_FALSE(said.empty());
            gui->destroy(clap->plugin);
        }
        driver.reset();
        clap.reset();
    }
}

INSTANTIATE_TEST_SUITE_P(Hostile, ClapGuiClose,
                         testing::Values(HostileClose{"the window", true, false},
                                         HostileClose{"the instance", false, true},
                                         HostileClose{"both", true, true}),
                         [](const testing::TestParamInfo<HostileClose>& info) {
                             return std::string(info.param.window ? "Window" : "") +
                                    (info.param.instance ? "Instance" : "");
                         });

// A hostile host closes the instance, or its window, inside another call the
// plug-in makes of it: a closed instance says nothing more to the host, a
// closed window gives back its timer, and nothing freed is touched (the
// address sanitizer's run).
TEST_F(ClapGui, AHostThatClosesUsInsideItsOtherCalls) {
    struct Case {
        const char* call;
        bool instance; // else the window
        std::function<void()> action;
    };
    auto loadPreset = [this](const char* key) {
        clap->presetLoad->from_location(clap->plugin, kClapPresetDiscoveryLocationPlugin, nullptr,
                                        key);
    };
#ifndef _WIN32 // Windows windows tick by their own timer
    clap_window w{};
    w.api = kApi;
    w.x11 = (unsigned long)(uintptr_t)parent.handle();
    auto setParent = [&] {
        ASSERT_TRUE(gui->create(clap->plugin, kApi, false));
        gui->set_parent(clap->plugin, &w);
    };
#endif
    const Case cases[] = {
        {"params.rescan", true, [&] { loadPreset("3"); }},
        {"preset_load.loaded", true, [&] { loadPreset("3"); }},
        {"preset_load.on_error", true, [&] { loadPreset("99"); }},
#ifndef _WIN32
        {"timer.register", true, setParent},
        {"timer.register", false, setParent},
        {"timer.unregister", true,
         [&] {
             setParent();
             gui->destroy(clap->plugin);
         }},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.call << (c.instance ? ": the instance" : ": the window"));
        clap.reset(new ClapInstance(module, host));
        int callsAtClose = -1;
        host.onCall = [&](const std::string& call) {
            if (call != c.call || callsAtClose >= 0) return;
            if (c.instance) {
                clap->plugin->destroy(clap->plugin);
                clap->plugin = nullptr;
            } else {
                gui->destroy(clap->plugin);
            }
            callsAtClose = host.callsFromPlugin;
        };
        c.action();
        host.onCall = nullptr;
        ASSERT_GE(callsAtClose, 0) << "not called";
        if (c.instance) {
            EXPECT_EQ(host.callsFromPlugin, callsAtClose) << "the host was called after the close";
        } else { // the instance lives on, and gives back the timer it was just given
            EXPECT_TRUE(host.timers.empty());
            parent.pump();
            EXPECT_EQ(parent.children(), 0);
            gui->destroy(clap->plugin);
        }
        host.timers.clear(); // a host drops the timers of what it closed
        clap.reset();
    }
}

// A host that refuses pushes: what it refused comes at its next calls, in
// order, so it never hears half a gesture and always hears the last value.
TEST_F(ClapGui, RefusedPushesComeAtTheNextCalls) {
    open();
    connectInput();
    for (int refusals : {1, 3, 50}) {
        SCOPED_TRACE(testing::Message() << refusals << " refused");
        ASSERT_TRUE(play({at(kDepthX - 20, kDepthY + 10), press(), at(kDepthX, kDepthY - 22),
                          at(kDepthX + 20, kDepthY + 10), release(), at(kLamp88X, kLamp44Y),
                          click(), at(kLamp44X, kLamp44Y), click()}));
        tick();
        clap->output.events.clear();
        clap->output.refuse = refusals;
        for (int call = 0; call < refusals + 2; ++call)
            clap->flush(EventList());
        const std::vector<std::string> said = described(clap->output.events);
        EXPECT_EQ(gestureFault(said), "");
        ASSERT_GE(said.size(), 9u);
        EXPECT_EQ(said.front(), "begin 0");
        EXPECT_EQ(lastValue(clap->output.events, kDepth), clap->value(kDepth));
        EXPECT_EQ(std::vector<std::string>(said.end() - 6, said.end()),
                  (std::vector<std::string>{"begin 5", "5 9", "end 5", "begin 5", "5 7", "end 5"}));
    }
}

// A flush with no output list applies the host's values and keeps the
// user's edits for a call that has one.
TEST_F(ClapGui, AFlushWithoutAnOutputListKeepsTheEdits) {
    open();
    connectInput();
    ASSERT_TRUE(
        play({at(kDepthX - 20, kDepthY + 10), press(), at(kDepthX, kDepthY - 22), release()}));
    tick();
    EventList e;
    e.add(0, kMix, 0.25);
    clap->params->flush(clap->plugin, e.get(), nullptr);
    EXPECT_EQ(clap->value(kMix), 0.25);
    const std::vector<std::string> said = flushed();
    EXPECT_EQ(gestureFault(said), "");
    ASSERT_GE(said.size(), 3u);
    EXPECT_EQ(said.front(), "begin 0");
    EXPECT_EQ(lastValue(clap->output.events, kDepth), clap->value(kDepth));
}

// A host that does not flush while the user turns the wheel on and on: once
// it does, it hears every gesture whole, or several merged into one, and the
// last value; what waited asks for a flush of its own.
TEST_F(ClapGui, EditsBeyondTheQueueWhileTheHostDoesNotFlush) {
    EventList e;
    e.add(0, kMix, 0.5);
    clap->flush(e);
    open();
    connectInput();
    std::vector<Step> steps = {at(kMixX, kMixY)};
    for (int n = 0; n < 200; ++n) {
        steps.push_back(wheel(1));
        steps.push_back(wheel(-1));
    }
    steps.push_back(wheel(1));
    steps.push_back(wheel(1));
    ASSERT_TRUE(play(steps));
    tick();
    std::vector<std::vector<uint8_t>> heard;
    for (int call = 0; call < 4; ++call) {
        host.flushRequests = 0;
        clap->output.events.clear();
        clap->flush(EventList());
        heard.insert(heard.end(), clap->output.events.begin(), clap->output.events.end());
        tick();
        if (call == 0) {
            EXPECT_GT(host.flushRequests, 0) << "the waiting edits asked for none";
        }
    }
    EXPECT_GT(heard.size(), 1000u);
    EXPECT_EQ(gestureFault(described(heard)), "");
    EXPECT_NEAR(clap->value(kMix), 0.7, 1e-5);
    EXPECT_EQ(lastValue(heard, kMix), clap->value(kMix));
}

#ifndef _WIN32
// Linux: the host's timer ticks the window.
TEST_F(ClapGui, OneTimerWhateverTheParents) {
    open();
    clap_window w{};
    w.api = kApi;
    w.x11 = (unsigned long)(uintptr_t)parent.handle();
    ASSERT_TRUE(gui->set_parent(clap->plugin, &w));
    ParentWindow other;
    ASSERT_TRUE(other.create(300, 60));
    w.x11 = (unsigned long)(uintptr_t)other.handle();
    ASSERT_TRUE(gui->set_parent(clap->plugin, &w));
    EXPECT_EQ(host.timers.size(), 1u);
    EXPECT_EQ(other.children(), 1);
    gui->destroy(clap->plugin);
    EXPECT_TRUE(host.timers.empty());
}

TEST_F(ClapGui, AWindowThatCannotTickIsRefused) {
    host.refuseTimers = true;
    ASSERT_TRUE(gui->create(clap->plugin, kApi, false));
    clap_window w{};
    w.api = kApi;
    w.x11 = (unsigned long)(uintptr_t)parent.handle();
    EXPECT_FALSE(gui->set_parent(clap->plugin, &w));
    parent.pump();
    EXPECT_EQ(parent.children(), 0);
    EXPECT_TRUE(host.timers.empty());
}
#endif

} // namespace
