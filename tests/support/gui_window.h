// The test host's side of the editor window: a parent window of its own to
// open the editor in, the child's pixels read back from the window system,
// and a fixture that owns an instance with such a parent.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "tests/support/gui_expected.h"
#include "tests/support/host.h"

// Whether the screen shows a window of this size whole (Wine's null display
// is 1024 x 768).
bool screenHolds(int width, int height);

// DARURIV_SCALE in the process, as a user sets it for the host; null
// removes it.
void setUserScale(const char* text);

// A screen of 192 dpi while it lives: on X11, Xft.dpi on the display's root
// window, taken away again after; on Windows the system's own, which the
// test's Wine prefix sets. Not ready where it is not so.
class HighDensityScreen {
public:
    HighDensityScreen();
    ~HighDensityScreen();
    HighDensityScreen(const HighDensityScreen&) = delete;
    HighDensityScreen& operator=(const HighDensityScreen&) = delete;
    bool ready() const { return isReady; }

private:
    bool isReady = false;
};

// Skips a test that needs what the screen lacks, but fails it where the run
// promises a screen of 192 dpi that holds the window at 2x
// (DARURIV_EXPECT_HIGH_DENSITY, as test.sh sets for Wine at 192 dpi).
#define DARURIV_SKIP_UNLESS(screenHasIt, why)                                                      \
    if (!(screenHasIt)) {                                                                          \
        ASSERT_EQ(std::getenv("DARURIV_EXPECT_HIGH_DENSITY"), nullptr) << why;                     \
        GTEST_SKIP() << why << ": test.sh runs this under Wine at 192 dpi on a larger screen";     \
    }

class ParentWindow {
public:
    ParentWindow() = default;
    ~ParentWindow() { destroy(); }
    ParentWindow(const ParentWindow&) = delete;
    ParentWindow& operator=(const ParentWindow&) = delete;

    // A top-level window at (x, y) of the screen; false without a window system.
    bool create(int x = 0, int y = 0, int width = 300, int height = 450);
    void destroy();
    void* handle() const; // the HWND or the X11 Window id, as a host passes it
    void* childHandle() const;
    // The child's top-left corner on the screen.
    void childOrigin(int& x, int& y) const;
    void pump();
    int children() const;
    // The keyboard focus on this window, as a window manager gives it to the
    // active one; and whether the child has it.
    void takeFocus();
    bool childHasFocus() const;
#ifndef _WIN32
    // From now on the child's parent is a window inside this one, of its
    // size, that asks for no input, as some hosts embed a plug-in's window
    // (Ardour's VST window inside its toolkit's).
    void embedInInnerWindow();
    bool hasFocus() const;
    // The presses of keys that reach this window itself from now on (X11
    // sends them to the window with the focus, or to a window under the
    // mouse inside it that asks for them; a child may send them on).
    void watchKeys();
    // The next of them, waited for a while: "space", "ctrl+s"; "" if none came.
    std::string nextKeyPress();
#endif
    // Fills the parent's own area, which the child's window covers.
    void paint(uint32_t rgb);
    // As a host stretches its child.
    void resizeChild(int width, int height);
    Image child() const;
    // How the child's pixels differ from `expected`, "" when they agree. The
    // editor draws over a connection of its own, which may not have reached
    // the server yet: a difference is looked at again for a while.
    std::string differenceFrom(const Image& expected) const;

private:
#ifdef _WIN32
    void* hwnd = nullptr;
#else
    uintptr_t window = 0;
    uintptr_t inner = 0; // the child's parent where it is not `window`
    struct {
        int width, height;
    } size{300, 450};
#endif
};

// An instance of the module and a parent window for its editor.
struct EditorHostTest : testing::Test {
    TestHost host;
    AEffect* effect = nullptr;
    ParentWindow parent;
    int parentX = 0, parentY = 0; // where a test wants its parent
    int parentWidth = 300, parentHeight = 450;

    void SetUp() override;
    void TearDown() override { host.destroy(effect); }

    float param(int i) { return effect->getParameter(effect, i); }
    void set(int i, float v) { effect->setParameter(effect, i, v); }
    EditorState state();
    void open();
    void idle();
    void close();
};
