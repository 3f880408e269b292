// The whole life of the frame's window class: registered for the first window,
// counted with the editors, and dropped with the last of them. Hosts make and
// close editors on several threads, so all of it happens under one lock.
#include <cstdio>
#include <cstring>
#include <mutex>

#include "gui/platform.h"
#include "gui/win32/platform_win32.h"
#include "gui/win32/window_class.h"

namespace {

std::mutex gLock;
char gClassName[64] = "";
bool gRegistered = false;
int gEditors = 0;
// A window left to the default procedure because its thread did not answer;
// while it lives the class cannot be dropped.
HWND gStray = nullptr;

// With gLock held, as all that follows: whether the stray window is still
// there and of our class (a handle may come back for another window).
bool strayHoldsClass() {
    char name[sizeof gClassName];
    return gStray && IsWindow(gStray) && GetClassNameA(gStray, name, sizeof name) &&
           std::strcmp(name, gClassName) == 0;
}

void unregisterClass() {
    if (!gRegistered) return;
    // A stray window keeps the class: it then points at nothing of ours, as
    // the module may be unloaded next.
    if (!UnregisterClassA(gClassName, toolkitInstance()) && strayHoldsClass())
        SetClassLongPtrA(gStray, GCLP_WNDPROC, LONG_PTR(&DefWindowProcA));
    gRegistered = false;
}

// Names this copy may register: one of its instance, and after it the same
// with a number, for when windows that copies loaded earlier at this address
// left behind still hold the classes of the names before.
constexpr int kNames = 64;

void nameClass(HINSTANCE instance, int n) {
    if (n == 0)
        std::snprintf(gClassName, sizeof gClassName, "DarurivFrame%p",
                      static_cast<void*>(instance));
    else
        std::snprintf(gClassName, sizeof gClassName, "DarurivFrame%p-%d",
                      static_cast<void*>(instance), n);
}

} // namespace

const char* frameWindowClass(WNDPROC procedure) {
    const std::lock_guard<std::mutex> hold(gLock);
    if (gRegistered) return gClassName;
    if (strayHoldsClass()) {
        // Our class, still held by a stray window of ours: it serves again.
        SetClassLongPtrA(gStray, GCLP_WNDPROC, LONG_PTR(procedure));
        gRegistered = true;
        return gClassName;
    }
    HINSTANCE instance = toolkitInstance();
    WNDCLASSA wc{};
    wc.lpfnWndProc = procedure;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)); // IDC_ARROW
    wc.lpszClassName = gClassName;
    // One class per loaded copy of the module, so two copies never share a
    // procedure that one of them may unload.
    for (int n = 0; n < kNames && !gRegistered; ++n) {
        nameClass(instance, n);
        gRegistered = RegisterClassA(&wc) != 0;
        if (gRegistered || GetLastError() != ERROR_CLASS_ALREADY_EXISTS) break;
        // Left by an earlier copy at this address: free unless its windows
        // are still there.
        gRegistered = UnregisterClassA(gClassName, instance) && RegisterClassA(&wc);
    }
    return gRegistered ? gClassName : nullptr;
}

void keepStrayWindow(HWND window) {
    const std::lock_guard<std::mutex> hold(gLock);
    gStray = window;
}

void platformEditorCreated() {
    const std::lock_guard<std::mutex> hold(gLock);
    ++gEditors;
}

void platformEditorDestroyed() {
    const std::lock_guard<std::mutex> hold(gLock);
    if (--gEditors == 0) unregisterClass();
}
