// The frame's window class, registered with the module's instance handle on
// the first window and dropped when the last editor of the module goes.
#pragma once

#include <windows.h>

#include <mutex>

HINSTANCE toolkitInstance();
// Held while the class is registered or dropped and while editors are
// counted, as hosts make and close editors on several threads.
std::mutex& frameClassLock();
// The class name, registering it first if needed; null if that failed.
const char* frameWindowClass(WNDPROC procedure);
// With frameClassLock held.
void unregisterFrameWindowClass();
