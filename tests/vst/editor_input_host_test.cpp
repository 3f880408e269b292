// The editor window operated as a user does, through a host: the module
// loaded through its entry point, the window opened in a parent of the test's
// own, input from the window system (XTest from a second connection and
// thread while the host thread idles, or messages sent and posted to the
// child window), what the host hears recorded, and the pixels read back.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/gui_input.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// "begin 0", "0 0.1667" (an automation of parameter 0), "end 0"; values are
// written whole only when they are exactly 0, 1 or a rate mode.
std::string describe(const HostCall& c) {
    char text[48];
    if (c.opcode == audioMasterBeginEdit) std::snprintf(text, sizeof text, "begin %d", c.index);
    if (c.opcode == audioMasterEndEdit) std::snprintf(text, sizeof text, "end %d", c.index);
    if (c.opcode == audioMasterAutomate) {
        if (c.opt == float(int(c.opt)))
            std::snprintf(text, sizeof text, "%d %d", c.index, int(c.opt));
        else
            std::snprintf(text, sizeof text, "%d %.4f", c.index, double(c.opt));
    }
    return text;
}

const float kAllHalfway[5] = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f};

struct EditorInputTest : EditorHostTest {
    std::unique_ptr<InputDriver> driver;
    float scale = 1.0f; // the host's content scale, where it sets one

    void SetUp() override {
        parentX = 100; // away from the screen's origin
        parentY = 60;
        if (scale != 1.0f) {
            DARURIV_SKIP_UNLESS(screenHolds(740, 980), "the screen cannot show the window at 2x");
            parentWidth = 620;
            parentHeight = 900;
        }
        EditorHostTest::SetUp();
        if (IsSkipped()) return;
        if (scale != 1.0f) {
            ASSERT_EQ(host.setContentScale(effect, scale), 1);
        }
        open();
        idle();
        int x = 0, y = 0;
        parent.childOrigin(x, y);
        ASSERT_EQ(x, parentX) << "screen and window coordinates must differ";
        ASSERT_EQ(y, parentY);
        driver.reset(new InputDriver(parent));
        ASSERT_TRUE(driver->connect()) << "no XTest";
    }
    void TearDown() override {
        driver.reset();
        if (effect && parent.children()) close();
        EditorHostTest::TearDown();
    }

    // What the host heard of edits since the last call.
    std::vector<std::string> edits() {
        std::vector<std::string> out;
        for (const HostCall& c : host.calls)
            if (c.opcode == audioMasterBeginEdit || c.opcode == audioMasterEndEdit ||
                c.opcode == audioMasterAutomate)
                out.push_back(describe(c));
        host.calls.clear();
        return out;
    }
    bool heard(int32_t opcode, int32_t index) const {
        for (const HostCall& c : host.calls)
            if (c.opcode == opcode && c.index == index) return true;
        return false;
    }

    // Plays the steps while the host thread keeps idling, until `done` holds.
    template <class Done> void perform(const std::vector<Step>& steps, Done done) {
        EXPECT_TRUE(playWhileIdling(
            *driver, steps, [&] { idle(); }, done))
            << "the window did not get the input in time";
        idle();
    }
    // The steps, then a wheel notch on the panner speed knob: once the host
    // heard of it, the window has had all the input before it.
    // Places are in panel units, in pixels at the scale.
    std::vector<std::string> perform(std::vector<Step> steps) {
        steps.insert(steps.end(), {at(kSpeedX, kSpeedY), wheel(1)});
        for (Step& step : steps)
            if (step.op == kMove) {
                step.a = int(step.a * scale + 0.5f);
                step.b = int(step.b * scale + 0.5f);
            }
        perform(steps, [&] { return heard(audioMasterEndEdit, 3); });
        std::vector<std::string> out = edits();
        const std::vector<std::string> marker = {"begin 3", "end 3"};
        if (out.size() >= 3 && out[out.size() - 3] == marker[0] && out.back() == marker[1])
            out.resize(out.size() - 3);
        else
            ADD_FAILURE() << "the closing wheel notch was not heard";
        return out;
    }
    void start(const float knobs[5], int mode, int knobMode) {
        for (int i = 0; i < 5; ++i)
            set(i, knobs[i]);
        set(5, float(mode));
        host.dispatch(effect, effSetEditKnobMode, 0, knobMode);
        idle();
        host.calls.clear();
    }
    void expectShown(const char* what) {
        EXPECT_EQ(parent.differenceFrom(composeEditor(state(), scale)), "") << what;
    }
    void playTheGestureTable();
    // Plays the steps (none: an arrow key that the host forwards) while the
    // host closes the effect inside the first `call` the plug-in makes.
    void closeInside(const char* gesture, const std::vector<Step>& steps, int32_t call,
                     bool windowFirst) {
        const std::string what = std::string(gesture) + ", closed in host call " +
                                 std::to_string(call) + (windowFirst ? " with its window" : "");
        if (!effect) reopen();
        start(kAllHalfway, 7, 0);
        size_t answered = 0; // what the host had heard when effClose answered
        host.inside = [&](HostCall c) {
            if (c.opcode != call || !effect) return;
            AEffect* closing = effect;
            effect = nullptr;
            if (windowFirst) closing->dispatcher(closing, effEditClose, 0, 0, nullptr, 0.0f);
            EXPECT_EQ(closing->dispatcher(closing, effClose, 0, 0, nullptr, 0.0f), 1) << what;
            answered = host.calls.size();
        };
        if (steps.empty()) {
            AEffect* e = effect;
            EXPECT_EQ(host.dispatch(e, effEditKeyDown, 0, 2), 1) << what;  // Tab: the first knob
            EXPECT_EQ(host.dispatch(e, effEditKeyDown, 0, 12), 1) << what; // up
        } else {
            EXPECT_TRUE(playWhileIdling(
                *driver, steps,
                [&] {
                    if (effect) idle();
                },
                [&] { return !effect; }))
                << what << ": not closed in time";
        }
        host.inside = nullptr;
        ASSERT_EQ(effect, nullptr) << what;
        EXPECT_EQ(host.calls.size(), answered) << what << ": the host was called after effClose";
        parent.pump();
        EXPECT_EQ(parent.children(), 0) << what << ": the window stays";
    }
    // A new instance with its window open, after the host closed the last.
    void reopen() {
        effect = host.create();
        ASSERT_NE(effect, nullptr);
        open();
        idle();
        driver.reset(new InputDriver(parent));
        ASSERT_TRUE(driver->connect());
    }
};

// The press's handler asks for an idle pass, which reads the window's
// events: the release that came with it must wait for the press to finish.
TEST_F(EditorInputTest, AQuickClickIsAPressAndThenARelease) {
    const float middle[5] = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
    start(middle, 7, 0);
    EXPECT_EQ(
        perform({at(kDepthX - 20, kDepthY), click(), at(kLamp48X, kLamp44Y), click()}),
        (std::vector<std::string>{"begin 0", "0 0.1667", "end 0", "begin 5", "5 8", "end 5"}));
    expectShown("after two clicks");
}

// The same gestures in the window at 2x, by the same distances in units.
struct ScaledEditorInputTest : EditorInputTest {
    ScaledEditorInputTest() { scale = 2.0f; }
};

TEST_F(EditorInputTest, GesturesReachTheHostAsEditsAndShowInTheWindow) {
    playTheGestureTable();
}

TEST_F(ScaledEditorInputTest, GesturesReachTheHostAsEditsAndShowInTheWindow) {
    playTheGestureTable();
}

void EditorInputTest::playTheGestureTable() {
    const float middle[5] = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
    const float low[5] = {0.2f, 0.5f, 0.5f, 0.5f, 0.5f};
    const int x = kDepthX, y = kDepthY;
    const struct {
        const char* name;
        const float* knobs;
        int knobMode;
        std::vector<Step> steps;
        std::vector<std::string> heard;
        float depth; // tremolo depth afterwards
    } cases[] = {
        {"circular drag: the press jumps to the angle, clockwise to the end",
         middle,
         0,
         {at(x - 20, y), press(), at(x, y - 20), at(x + 20, y), at(x + 20, y + 20), release()},
         {"begin 0", "0 0.1667", "0 0.5000", "0 0.8333", "0 1", "end 0"},
         1.0f},
        {"circular drag: the bottom gap gives the nearer end, a jump across it is pinned",
         middle,
         0,
         {at(x - 10, y + 20), press(), at(x + 10, y + 20), at(x + 20, y), at(x, y - 20), release()},
         {"begin 0", "0 0", "0 0.5000", "end 0"},
         0.5f},
        {"linear drag: right and up add 1/200 per pixel, clamped at both ends",
         middle,
         2,
         {at(x, y), press(), at(x + 20, y), at(x + 20, y - 20), at(x + 500, y), at(x - 140, y),
          release()},
         {"begin 0", "0 0.6000", "0 0.7000", "0 1", "0 0", "end 0"},
         0.0f},
        {"linear drag with Shift: 1/300, and letting Shift go continues from the value",
         middle,
         2,
         {at(x, y), hold(kShiftKey), press(), at(x + 30, y), let(kShiftKey), at(x + 50, y),
          release()},
         {"begin 0", "0 0.6000", "0 0.7000", "end 0"},
         0.7f},
        {"Alt at the press turns a linear drag circular",
         middle,
         2,
         {at(x - 20, y), hold(kAltKey), press(), let(kAltKey), release()},
         {"begin 0", "0 0.1667", "end 0"},
         0.1667f},
        {"Ctrl+click sets the middle",
         low,
         0,
         {at(x - 10, y - 10), hold(kCtrlKey), press(), release(), let(kCtrlKey)},
         {"begin 0", "0 0.5000", "end 0"},
         0.5f},
        {"right and middle clicks do nothing, and a right click leaves a left drag going",
         middle,
         2,
         {at(x, y), press(kRight), release(kRight), press(kMiddle), release(kMiddle),
          at(kLamp48X, kLamp44Y), press(kRight), release(kRight), at(x, y), press(), press(kRight),
          release(kRight), at(x + 20, y), release()},
         {"begin 0", "0 0.6000", "end 0"},
         0.6f},
        {"the wheel steps the knob under the mouse by 0.1 a notch, 0.01 with Shift",
         middle,
         0,
         {at(kMixX, kMixY), wheel(2), hold(kShiftKey), wheel(-1), let(kShiftKey), at(20, 20),
          wheel(1)},
         {"begin 4", "4 0.6000", "end 4", "begin 4", "4 0.7000", "end 4", "begin 4", "4 0.6900",
          "end 4"},
         0.5f},
        {"a dark lamp lights, the lit one stays lit and is sent again",
         middle,
         0,
         {at(kLamp48X, kLamp44Y), press(), release(), press(), release()},
         {"begin 5", "5 8", "end 5", "begin 5", "5 8", "end 5"},
         0.5f},
        {"a double-click on a lamp is two clicks",
         middle,
         0,
         {at(kLamp44X, kLamp44Y), press(), release(), {kSecondPress, kLeft}, release()},
         {"begin 5", "5 7", "end 5", "begin 5", "5 7", "end 5"},
         0.5f},
    };
    for (const auto& c : cases) {
        start(c.knobs, 7, c.knobMode);
        EXPECT_EQ(perform(c.steps), c.heard) << c.name;
        EXPECT_NEAR(param(0), c.depth, 1e-4) << c.name;
        if (c.depth == 0.0f || c.depth == 1.0f) {
            EXPECT_EQ(param(0), c.depth) << c.name;
        }
        expectShown(c.name);
    }
    EXPECT_EQ(param(5), 7.0f);
}

TEST_F(EditorInputTest, KeysTheHostForwardsStepTheFocusedKnobAndTabMovesTheFocus) {
    const float middle[5] = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
    start(middle, 7, 0);
    const auto key = [&](int32_t character, intptr_t virt, float modifiers = 0) {
        return host.dispatch(effect, effEditKeyDown, character, virt, nullptr, modifiers);
    };
    EXPECT_EQ(key(0, 12), 0) << "no knob has the focus";
    EXPECT_EQ(key(0, 2), 1);        // Tab: the first knob
    EXPECT_EQ(key(0, 12), 1);       // up
    EXPECT_EQ(key(0, 2, 1.0f), 1);  // Shift+Tab: round to the last knob, mix
    EXPECT_EQ(key(0, 13, 1.0f), 1); // Shift+right
    EXPECT_EQ(key(0, 14), 1);       // down
    EXPECT_EQ(key(0, 11, 4.0f), 0); // Ctrl+left is the host's
    EXPECT_EQ(key('a', 0), 0);
    EXPECT_EQ(host.dispatch(effect, effEditKeyUp, 0, 14), 1);
    EXPECT_EQ(host.dispatch(effect, effEditKeyUp, 'a', 0), 0);
    EXPECT_EQ(edits(),
              (std::vector<std::string>{"begin 0", "0 0.6000", "end 0", "begin 4", "4 0.5100",
                                        "end 4", "begin 4", "4 0.4100", "end 4"}));
    idle();
    expectShown("after the keys");

    // A lamp click takes the focus: arrows then do nothing until Tab.
    perform({at(kLamp48X, kLamp44Y), press(), release()},
            [&] { return heard(audioMasterEndEdit, 5); });
    EXPECT_EQ(edits(), (std::vector<std::string>{"begin 5", "5 8", "end 5"}));
    EXPECT_EQ(key(0, 12), 0);
    EXPECT_EQ(key(0, 2), 1);
    EXPECT_EQ(key(0, 12), 1);
}

#ifndef _WIN32
// The host forwards the keys it has no use for, so a click leaves it the
// keyboard: a key goes to the host's window even after a click on a knob.
// (On Windows the child takes the focus, and the host's message loop still
// sees every key first.)
TEST_F(EditorInputTest, AClickLeavesTheKeyboardFocusWithTheHost) {
    start(kAllHalfway, 7, 0);
    parent.takeFocus();
    EXPECT_EQ(perform({at(kDepthX - 20, kDepthY), click(), at(270, 20), tap(kUpKey)}),
              (std::vector<std::string>{"begin 0", "0 0.1667", "end 0"}));
    EXPECT_FALSE(parent.childHasFocus());
}

// Over the window, X11 gives it the keys: the ones it has no use for go on
// to the host's window, as they would without it; the arrows step the knob.
TEST_F(EditorInputTest, KeysItDoesNotUseGoOnToTheHostsWindow) {
    start(kAllHalfway, 7, 0);
    parent.takeFocus();
    parent.watchKeys();
    EXPECT_EQ(
        perform({at(kDepthX - 20, kDepthY), click(), tap(kSpaceKey), tap(kUpKey)}),
        (std::vector<std::string>{"begin 0", "0 0.1667", "end 0", "begin 0", "0 0.2667", "end 0"}));
    EXPECT_EQ(parent.nextKeyPress(), "space");
    EXPECT_EQ(parent.nextKeyPress(), "");
    EXPECT_FALSE(parent.childHasFocus());
}
#endif

TEST_F(EditorInputTest, HostChangesFromAnotherThreadShowAtTheNextIdleAndAreNotSentBack) {
    std::thread automation([&] {
        effect->dispatcher(effect, effSetProgram, 0, 3, nullptr, 0.0f);
        set(4, 0.125f);
        set(5, 9.0f);
    });
    automation.join();
    idle();
    expectShown("program 3, mix and mode from another thread");
    EXPECT_TRUE(edits().empty());
}

TEST_F(EditorInputTest, ClosingInTheMiddleOfADragEndsTheEdit) {
    const float middle[5] = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
    start(middle, 7, 2);
    perform({at(kDepthX, kDepthY), press(), at(kDepthX + 20, kDepthY)},
            [&] { return heard(audioMasterAutomate, 0); });
    close();
    EXPECT_EQ(edits(), (std::vector<std::string>{"begin 0", "0 0.6000", "end 0"}));
    driver->play(release()); // let the button go again for what follows
    EXPECT_TRUE(edits().empty());
}

// A host that destroys its window in the middle of a drag: the edit ends
// with the window, not at the next effEditClose.
TEST_F(EditorInputTest, DestroyingTheParentInTheMiddleOfADragEndsTheEdit) {
    start(kAllHalfway, 7, 2);
    perform({at(kDepthX, kDepthY), press(), at(kDepthX + 20, kDepthY)},
            [&] { return heard(audioMasterAutomate, 0); });
    parent.destroy();
    perform({}, [&] { return heard(audioMasterEndEdit, 0); });
    EXPECT_EQ(edits(), (std::vector<std::string>{"begin 0", "0 0.6000", "end 0"}));
    driver->play(release());
    idle();
    EXPECT_TRUE(edits().empty());
}

// A host may close the effect, or the window and then the effect, from
// inside a call that a user's edit makes: the begin, an automation, the idle
// pass while the mouse moves, the end. The edit unwinds through the effect
// and its window, which go once it is over, and the host hears nothing after
// effClose has answered.
TEST_F(EditorInputTest, TheHostClosesTheEffectFromInsideTheCallsOfAnEdit) {
    const struct {
        const char* name;
        std::vector<Step> steps; // none: an arrow key that the host forwards
        bool idles;              // whether the gesture asks for idle passes
    } gestures[] = {
        {"a drag",
         {at(kDepthX - 20, kDepthY), press(), at(kDepthX, kDepthY - 20), at(kDepthX + 20, kDepthY),
          release()},
         true},
        {"a wheel notch", {at(kMixX, kMixY), wheel(1)}, false},
        {"an arrow key", {}, false},
    };
    const int32_t calls[] = {audioMasterBeginEdit, audioMasterAutomate, audioMasterIdle,
                             audioMasterEndEdit};
    for (const auto& g : gestures)
        for (int32_t call : calls)
            for (bool windowFirst : {false, true})
                if (call != audioMasterIdle || g.idles)
                    closeInside(g.name, g.steps, call, windowFirst);
}

#ifdef _WIN32
// The system taking the mouse away (another window captures it) ends the drag.
TEST_F(EditorInputTest, LosingTheCaptureInTheMiddleOfADragEndsTheEdit) {
    const float middle[5] = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
    start(middle, 7, 2);
    perform({at(kDepthX, kDepthY), press(), at(kDepthX + 20, kDepthY)},
            [&] { return heard(audioMasterAutomate, 0); });
    SetCapture(static_cast<HWND>(parent.handle()));
    ReleaseCapture();
    EXPECT_EQ(edits(), (std::vector<std::string>{"begin 0", "0 0.6000", "end 0"}));
    driver->play(at(kDepthX + 60, kDepthY));
    driver->play(release());
    EXPECT_TRUE(edits().empty());
}
#endif

// A drag while another thread automates the same knob: the later write wins,
// edits stay paired. Run under ThreadSanitizer too.
TEST_F(EditorInputTest, ConcurrencyOfADragWithAutomationOfTheSameKnob) {
    const float middle[5] = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
    start(middle, 7, 0);
    std::vector<Step> steps = {at(kDepthX - 20, kDepthY), press()};
    for (int i = 0; i < 120; ++i)
        steps.push_back(at(kDepthX + (i % 2 ? 20 : -20), kDepthY - 20 + i % 7));
    steps.push_back(release());
    std::atomic<bool> stop{false};
    std::thread automation([&] {
        for (int i = 0; !stop; ++i)
            set(0, float(i % 100) / 100.0f);
    });
    perform(steps, [&] { return heard(audioMasterEndEdit, 0); });
    stop = true;
    automation.join();
    const std::vector<std::string> heardEdits = edits();
    ASSERT_GE(heardEdits.size(), 3u);
    EXPECT_EQ(heardEdits.front(), "begin 0");
    EXPECT_EQ(heardEdits.back(), "end 0");
    set(0, 0.25f);
    idle();
    expectShown("the host's last value");
}

} // namespace
