#include "os/environment.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cstdlib>
#endif

std::string environmentText(const char* name) {
#ifdef _WIN32
    // The process's own block: a host's SetEnvironmentVariable shows here,
    // where the C runtime's copy would not.
    char text[256];
    const DWORD length = GetEnvironmentVariableA(name, text, sizeof text);
    return length > 0 && length < sizeof text ? std::string(text, length) : std::string();
#else
    const char* text = std::getenv(name);
    return text ? std::string(text) : std::string();
#endif
}
