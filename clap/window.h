// The plug-in's window: the panel embedded in the host's parent window, all
// on the main thread. A user's edit goes to the instance as gesture begin,
// values and gesture end, which the next process or flush puts in force and
// tells the host; values from the host (events, state, presets) show at the
// next tick. A click takes the keyboard focus, so that the arrows and Tab
// reach the panel. On Linux the host's timer ticks it; on Windows a timer of
// its own on its window.
#pragma once

#include <cstdint>
#include <functional>

#include "clap/abi_gui.h"
#include "clap/edit_queue.h"
#include "editor/panel.h"

// What the window asks of its instance.
struct ClapWindowLink {
    // The value the host sees now.
    std::function<float(int32_t index)> hostValue;
    // A user's gesture or change, for the host.
    std::function<void(const UserEdit& edit)> sendEdit;
    // The host's timer for the window's tick, where the host offers one.
    std::function<bool(uint32_t periodMs, clap_id& id)> registerHostTimer;
    std::function<void(clap_id id)> unregisterHostTimer;
};

class ClapWindow {
public:
    explicit ClapWindow(ClapWindowLink link);
    ~ClapWindow(); // every timer given back, the panel closed
    ClapWindow(const ClapWindow&) = delete;
    ClapWindow& operator=(const ClapWindow&) = delete;

    // The window system this build embeds in.
    static const char* api();
    bool setParent(const clap_window& parent);
    // Host changes into the controls, then input and drawing.
    void tick();
    // The host's timer of this window, if it is that one.
    bool ownsTimer(clap_id id) const { return hostTimerRunning && id == hostTimer; }

private:
    void edit(int32_t index, bool started);
    void change(int32_t index, float value);
    void startTimer();
    void stopTimer();

    const ClapWindowLink link;
    Panel panel;
    float shown[kNumParams] = {};  // the values last put into the controls
    bool editing[kNumParams] = {}; // a user's gesture is open
    clap_id hostTimer = kClapInvalidId;
    bool hostTimerRunning = false;
    bool ownTimerRunning = false;
};
