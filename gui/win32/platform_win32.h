// What the Windows back end's files share of the system.
#pragma once

#include <windows.h>

// The module's instance handle, which carries the resources and the window
// class.
HINSTANCE toolkitInstance();
