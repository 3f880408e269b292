// The module's own instance handle, recorded when the system loads it.
#pragma once

// The HINSTANCE on Windows; nullptr elsewhere.
void* moduleHandle();
void setModuleHandle(void* handle);
