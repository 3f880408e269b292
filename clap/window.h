// The plug-in's window: the panel embedded in the host's parent window, all
// on the main thread. A user's edit goes to the instance as gesture begin,
// values and gesture end, which the next process or flush puts in force and
// tells the host; values from the host (events, state, presets) show at the
// next tick. A click takes the keyboard focus, so that the arrows and Tab
// reach the panel. On Linux the host's timer ticks it; on Windows a timer of
// its own on its window; a window that cannot tick is refused.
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
    // Each tick: the edits that waited for room, on their way.
    std::function<void()> sendWaitingEdits;
    // The host's timer for the window's tick, where the host offers one.
    std::function<bool(uint32_t periodMs, clap_id& id)> registerHostTimer;
    std::function<void(clap_id id)> unregisterHostTimer;
    // The window's new size, asked of the host.
    std::function<bool(uint32_t width, uint32_t height)> requestResize;
};

class ClapWindow : private CAfterInput {
public:
    explicit ClapWindow(ClapWindowLink link);
    ~ClapWindow() override;
    ClapWindow(const ClapWindow&) = delete;
    ClapWindow& operator=(const ClapWindow&) = delete;

    // The host is done with the window: it closes at once (every timer given
    // back, an open gesture ended) and is deleted now, or once the input
    // being handled has unwound.
    void destroy();

    // The window system this build embeds in.
    static const char* api();
    // The panel in a new parent, with one timer; false when it cannot tick.
    bool setParent(const clap_window& parent);
    // Host changes into the controls, then input and drawing, then the
    // waiting edits. The host may destroy us inside: nothing may follow.
    void tick();
    // The host's scale of the window's content (true: it is taken). Beside
    // the user's setting and the screen's density it gives the scale; an
    // open window takes a new one at once and asks the host for its size.
    bool setHostScale(double scale);
    // The window's size at the scale it has, or will open at.
    void currentSize(uint32_t& width, uint32_t& height);

    // The host's timer of this window, if it is that one.
    bool ownsTimer(clap_id id) const { return hostTimerRunning && id == hostTimer; }

private:
    // Tells the instance nothing more.
    void close();
    void runAfterInput() override { delete this; }
    void edit(int32_t index, bool started);
    void change(int32_t index, float value);
    bool startTimer();
    void stopTimer();
    double wantedScale();
    // The panel's size, asked of the host; it may destroy us inside.
    void askHostForSize();

    void* parentWindow = nullptr; // the native parent, once set
    double hostScale = 0;
    ScreenScaleCache screen;

    const ClapWindowLink link;
    Panel panel;
    float shown[kNumParams] = {};  // the values last put into the controls
    bool editing[kNumParams] = {}; // a user's gesture is open
    clap_id hostTimer = kClapInvalidId;
    bool hostTimerRunning = false;
    bool ownTimerRunning = false;
    bool closed = false;
};
