// The frame's window class, registered with the module's instance handle on
// the first window and dropped when the last editor of the module goes.
#pragma once

#include <windows.h>

HINSTANCE toolkitInstance();
// The class name, registering it first if needed; null if that failed.
const char* frameWindowClass(WNDPROC procedure);
void unregisterFrameWindowClass();
