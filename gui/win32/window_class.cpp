// The whole life of the frame's window class: registered for the first window,
// counted with the editors, and dropped with the last of them. Hosts make and
// close editors on several threads, so all of it happens under one lock.
#include <cstdio>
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

// With gLock held.
void unregisterClass() {
    if (!gRegistered) return;
    // A stray window keeps the class: it then points at nothing of ours, as
    // the module may be unloaded next.
    if (!UnregisterClassA(gClassName, toolkitInstance()) && gStray && IsWindow(gStray))
        SetClassLongPtrA(gStray, GCLP_WNDPROC, LONG_PTR(&DefWindowProcA));
    gRegistered = false;
}

} // namespace

const char* frameWindowClass(WNDPROC procedure) {
    const std::lock_guard<std::mutex> hold(gLock);
    if (gRegistered) return gClassName;
    HINSTANCE instance = toolkitInstance();
    // One class per loaded copy of the module, so two copies never share a
    // procedure that one of them may unload.
    std::snprintf(gClassName, sizeof gClassName, "DarurivFrame%p", static_cast<void*>(instance));
    WNDCLASSA wc{};
    wc.lpfnWndProc = procedure;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)); // IDC_ARROW
    wc.lpszClassName = gClassName;
    gRegistered = RegisterClassA(&wc) != 0;
    if (!gRegistered && GetLastError() == ERROR_CLASS_ALREADY_EXISTS) {
        if (gStray && IsWindow(gStray)) {
            // Still held by a stray window: the class serves again.
            SetClassLongPtrA(gStray, GCLP_WNDPROC, LONG_PTR(procedure));
            gRegistered = true;
        } else {
            // Left by an earlier copy of the module at this address.
            UnregisterClassA(gClassName, instance);
            gRegistered = RegisterClassA(&wc) != 0;
        }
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
