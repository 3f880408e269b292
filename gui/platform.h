// What the toolkit needs from the operating system. One implementation per
// system: linux/ with x11/, or win32/.
#pragma once

#include <cstdint>
#include <memory>

#include "gui/bmp.h"
#include "gui/geometry.h"

class CFrame;

// The frame's child window. It shows the frame's surface and hands input
// back to the frame.
class PlatformWindow {
public:
    virtual ~PlatformWindow() = default;
    // The child window itself: an X11 Window id or an HWND.
    void* nativeWindow() const { return native; }
    // Copies this part of the frame's surface to the screen.
    virtual void present(const CRect& area) = 0;
    // Delivers the input and exposure that arrived since the last call.
    virtual void pollEvents() {}
    // Handles at most one pending paint request of the calling thread.
    virtual void dispatchPendingPaint() {}
    // A left click takes the keyboard focus to the window, for a front end
    // whose host forwards no keys. Off by default on X11, where a window with
    // the focus takes every key away from the host; a Windows child window
    // always takes it, as the host's message loop still sees each key first.
    void takeFocusOnClick() { focusOnClick = true; }
    // The window takes the frame's new size.
    virtual void resize(int32_t width, int32_t height) = 0;

protected:
    void* native = nullptr; // set by the back end once the window exists
    bool focusOnClick = false;
};

// A child window of `parent` (an X11 Window id or an HWND) of the frame's
// size, or null if none can be made; the frame then works headless.
std::unique_ptr<PlatformWindow> createPlatformWindow(CFrame& frame, void* parent);

// Pixels per 96-dpi unit of the screen that `parent` (an X11 Window id or an
// HWND) lies on, or of the default screen without one; 0 where the system
// says nothing.
double screenScale(void* parent);

// A bitmap resource of the module, 0 x 0 if there is none with this id.
DecodedBitmap loadBitmapResource(int32_t id);

// Milliseconds from an arbitrary start, wrapping at 2^32.
uint32_t systemTickCount();
void sleepMilliseconds(uint32_t ms);

// One pointer for each thread, the module's own, null until set there. Made
// when the module is loaded and dropped when it is unloaded: nothing of it
// outlives the module on threads that do.
void* threadSlot();
void setThreadSlot(void* value);

// Every editor of the module is counted, so the window class lives exactly
// as long as some editor does.
void platformEditorCreated();
void platformEditorDestroyed();
