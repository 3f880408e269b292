// A user at the window, as the window system delivers one: steps of mouse,
// wheel and modifier keys played into the child window (XTest from a
// connection of its own, or messages sent and posted to the child on
// Windows) while the host thread idles, as a host's timer does.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "tests/support/gui_window.h"

// What a user does, in the window's coordinates.
enum Op { kMove, kPress, kRelease, kSecondPress, kClick, kWheel, kHold, kLet, kTap };
enum Button { kLeft = 1, kMiddle = 2, kRight = 3 };
enum Modifier { kShiftKey = 1, kCtrlKey = 2, kAltKey = 4 };
enum Key { kUpKey, kDownKey, kTabKey, kSpaceKey, kSKey };
struct Step {
    Op op;
    int a = 0, b = 0; // x, y; the button; notches; the modifier; the key
};
inline Step at(int x, int y) {
    return {kMove, x, y};
}
inline Step press(Button button = kLeft) {
    return {kPress, button};
}
inline Step release(Button button = kLeft) {
    return {kRelease, button};
}
// Press and release at once, before the window has seen either.
inline Step click() {
    return {kClick, kLeft};
}
inline Step wheel(int notches) {
    return {kWheel, notches};
}
inline Step hold(Modifier m) {
    return {kHold, m};
}
inline Step let(Modifier m) {
    return {kLet, m};
}
// A key pressed and released, where the keyboard focus is, with the
// modifiers held as they are.
inline Step tap(Key key) {
    return {kTap, key};
}

// Window places of the panel's controls.
constexpr int kDepthX = 72, kDepthY = 174;  // tremolo depth knob's centre
constexpr int kMixX = 128, kMixY = 299;     // mix knob's centre
constexpr int kSpeedX = 180, kSpeedY = 251; // panner speed knob's centre
constexpr int kLamp44Y = 347, kLamp44X = 54, kLamp48X = 84;

class InputDriver {
public:
    explicit InputDriver(const ParentWindow& parent);
    ~InputDriver();
    InputDriver(const InputDriver&) = delete;
    InputDriver& operator=(const InputDriver&) = delete;

    // The input's own way in: false where it cannot be had (no XTest).
    bool connect();
    void play(const Step& s);

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

// Plays the steps while `idle` keeps running on this thread, until `done`
// holds; false if that did not happen in time. The user waits for two idle
// passes after each step, as a hand is slower than the window.
bool playWhileIdling(InputDriver& driver, const std::vector<Step>& steps,
                     const std::function<void()>& idle, const std::function<bool()>& done);
