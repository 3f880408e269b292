// The module's own instance handle, recorded when the system loads it: the
// resources and the window class are the module's, not the host's.
#pragma once

// The HINSTANCE on Windows; nullptr elsewhere.
void* moduleHandle();
void setModuleHandle(void* handle);
