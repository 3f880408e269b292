// The frame's window class: registered with the module's instance handle on
// the first window, dropped when the last editor of the module goes.
#pragma once

#include <windows.h>

// The class name, registering it first if needed; null if that failed.
const char* frameWindowClass(WNDPROC procedure);
// A window whose thread did not answer, left to the default procedure: it
// keeps the class alive, and the class serves it and new windows.
void keepStrayWindow(HWND window);
