// The screen's density on Windows: the parent window's DPI where the system
// tells it per window (Windows 10 and Wine), else the screen's.
#include <windows.h>

#include "gui/platform.h"

namespace {

constexpr double kBaseDpi = 96.0;

using DpiForWindow = UINT(WINAPI*)(HWND);

UINT dpiOfWindow(HWND window) {
    // Looked up, so that the module still loads on systems without it.
    HMODULE user = GetModuleHandleA("user32.dll");
    auto dpiFor = user ? reinterpret_cast<DpiForWindow>(
                             reinterpret_cast<void*>(GetProcAddress(user, "GetDpiForWindow")))
                       : nullptr;
    return dpiFor && window ? dpiFor(window) : 0;
}

UINT dpiOfScreen() {
    HDC screen = GetDC(nullptr);
    if (!screen) return 0;
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? UINT(dpi) : 0;
}

} // namespace

double screenScale(void* parent) {
    UINT dpi = dpiOfWindow(static_cast<HWND>(parent));
    if (!dpi) dpi = dpiOfScreen();
    return dpi ? dpi / kBaseDpi : 0;
}
