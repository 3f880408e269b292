// The frame's child window on Windows. Paint messages and input come through
// the host's message loop to the window procedure.
#include <windows.h>
#include <windowsx.h>

#include <cstdio>
#include <memory>

#include "gui/cframe.h"
#include "gui/platform.h"
#include "gui/win32/window_class.h"

namespace {

char gClassName[64] = "";
bool gRegistered = false;

class Win32Window : public PlatformWindow {
public:
    explicit Win32Window(CFrame& frame) : frame(frame) {}
    ~Win32Window() override;

    bool create(HWND parent);
    void present(const CRect& area) override;
    void dispatchPendingPaint() override;

    static LRESULT CALLBACK procedure(HWND hwnd, UINT message, WPARAM w, LPARAM l);

private:
    void blit(HDC dc, const CRect& area);
    void paint();
    LRESULT mouse(UINT message, WPARAM w, LPARAM l);
    LRESULT wheel(WPARAM w, LPARAM l);
    LRESULT key(UINT message, WPARAM w);

    CFrame& frame;
    HWND hwnd = nullptr;
};

int32_t modifiersOf(WPARAM w) {
    int32_t b = 0;
    if (w & MK_SHIFT) b |= kShift;
    if (w & MK_CONTROL) b |= kControl;
    if (GetKeyState(VK_MENU) < 0) b |= kAlt;
    return b;
}

int32_t buttonsOf(WPARAM w) {
    int32_t b = modifiersOf(w);
    if (w & MK_LBUTTON) b |= kLButton;
    if (w & MK_MBUTTON) b |= kMButton;
    if (w & MK_RBUTTON) b |= kRButton;
    return b;
}

// The button a press or release message is about.
int32_t buttonOf(UINT message) {
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        return kLButton;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        return kMButton;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        return kRButton;
    default:
        return 0;
    }
}

struct KeyMap {
    WPARAM vk;
    uint8_t virt;
};
const KeyMap kKeys[] = {
    {VK_BACK, kVirtualKeyBack},     {VK_TAB, kVirtualKeyTab},     {VK_RETURN, kVirtualKeyReturn},
    {VK_ESCAPE, kVirtualKeyEscape}, {VK_SPACE, kVirtualKeySpace}, {VK_LEFT, kVirtualKeyLeft},
    {VK_UP, kVirtualKeyUp},         {VK_RIGHT, kVirtualKeyRight}, {VK_DOWN, kVirtualKeyDown},
};

VstKeyCode keyCodeOf(WPARAM vk) {
    VstKeyCode key{0, 0, 0};
    for (const KeyMap& k : kKeys)
        if (k.vk == vk) key.virt = k.virt;
    if (!key.virt) key.character = int32_t(MapVirtualKeyA(UINT(vk), MAPVK_VK_TO_CHAR) & 0xFFFF);
    if (GetKeyState(VK_SHIFT) < 0) key.modifier |= kModifierShift;
    if (GetKeyState(VK_CONTROL) < 0) key.modifier |= kModifierControl;
    if (GetKeyState(VK_MENU) < 0) key.modifier |= kModifierAlternate;
    return key;
}

Win32Window* windowOf(HWND hwnd) {
    return reinterpret_cast<Win32Window*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
}

bool Win32Window::create(HWND parent) {
    const char* name = frameWindowClass(&Win32Window::procedure);
    if (!name) return false;
    hwnd = CreateWindowExA(
        0, name, "Daruriv", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0,
        frame.getWidth(), frame.getHeight(), parent, nullptr, toolkitInstance(), this);
    return hwnd != nullptr;
}

Win32Window::~Win32Window() {
    if (!hwnd) return;
    // No message may reach the frame once it is going.
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
    DestroyWindow(hwnd);
}

void Win32Window::blit(HDC dc, const CRect& area) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = frame.getWidth();
    info.bmiHeader.biHeight = -frame.getHeight(); // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    const uint32_t* pixels = frame.prepareSurface();
    StretchDIBits(dc, area.left, area.top, area.width(), area.height(), area.left, area.top,
                  area.width(), area.height(), pixels, &info, DIB_RGB_COLORS, SRCCOPY);
}

void Win32Window::present(const CRect& area) {
    if (area.isEmpty()) return;
    HDC dc = GetDC(hwnd);
    if (!dc) return;
    blit(dc, area);
    ReleaseDC(hwnd, dc);
}

void Win32Window::paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (dc) {
        const RECT& r = ps.rcPaint;
        blit(dc, CRect(r.left, r.top, r.right, r.bottom)
                     .intersected(CRect(0, 0, frame.getWidth(), frame.getHeight())));
    }
    EndPaint(hwnd, &ps);
}

void Win32Window::dispatchPendingPaint() {
    MSG message;
    if (PeekMessageA(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) DispatchMessageA(&message);
}

LRESULT Win32Window::mouse(UINT message, WPARAM w, LPARAM l) {
    const CPoint where(GET_X_LPARAM(l), GET_Y_LPARAM(l));
    const int32_t button = buttonOf(message);
    if (message == WM_MOUSEMOVE) {
        frame.onMouseMoved(where, buttonsOf(w));
    } else if (message == WM_LBUTTONDOWN || message == WM_MBUTTONDOWN ||
               message == WM_RBUTTONDOWN) {
        SetCapture(hwnd);
        SetFocus(hwnd);
        frame.onMouseDown(where, button | modifiersOf(w));
    } else {
        ReleaseCapture();
        frame.onMouseUp(where, button | modifiersOf(w));
    }
    return 0;
}

LRESULT Win32Window::wheel(WPARAM w, LPARAM l) {
    POINT p{GET_X_LPARAM(l), GET_Y_LPARAM(l)}; // screen coordinates
    ScreenToClient(hwnd, &p);
    const float notches = float(GET_WHEEL_DELTA_WPARAM(w)) / float(WHEEL_DELTA);
    frame.onWheel(CPoint(p.x, p.y), notches, modifiersOf(GET_KEYSTATE_WPARAM(w)));
    return 0;
}

LRESULT Win32Window::key(UINT message, WPARAM w) {
    const VstKeyCode code = keyCodeOf(w);
    const bool used = message == WM_KEYDOWN ? frame.onKeyDown(code) : frame.onKeyUp(code);
    return used ? 0 : 1;
}

LRESULT CALLBACK Win32Window::procedure(HWND hwnd, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(l);
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, LONG_PTR(create->lpCreateParams));
    }
    Win32Window* self = windowOf(hwnd);
    if (!self) return DefWindowProcA(hwnd, message, w, l);
    switch (message) {
    case WM_PAINT:
        self->paint();
        return 0;
    case WM_ERASEBKGND:
        return 1; // the surface covers everything
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        return self->mouse(message, w, l);
    case WM_MOUSEWHEEL:
        return self->wheel(w, l);
    case WM_KEYDOWN:
    case WM_KEYUP:
        if (self->key(message, w) == 0) return 0;
        break;
    default:
        break;
    }
    return DefWindowProcA(hwnd, message, w, l);
}

} // namespace

const char* frameWindowClass(WNDPROC procedure) {
    if (gRegistered) return gClassName;
    HINSTANCE instance = toolkitInstance();
    // One class per loaded copy of the module, so two copies never share a
    // procedure that one of them may unload.
    std::snprintf(gClassName, sizeof gClassName, "DarurivFrame%p", static_cast<void*>(instance));
    WNDCLASSA wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = procedure;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)); // IDC_ARROW
    wc.lpszClassName = gClassName;
    gRegistered = RegisterClassA(&wc) != 0;
    return gRegistered ? gClassName : nullptr;
}

void unregisterFrameWindowClass() {
    if (!gRegistered) return;
    UnregisterClassA(gClassName, toolkitInstance());
    gRegistered = false;
}

std::unique_ptr<PlatformWindow> createPlatformWindow(CFrame& frame, void* parent) {
    auto window = std::make_unique<Win32Window>(frame);
    if (!window->create(static_cast<HWND>(parent))) return nullptr;
    return window;
}
