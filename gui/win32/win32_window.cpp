// The frame's child window on Windows. Paint messages and input come through
// the host's message loop to the window procedure.
#include <windows.h>
#include <windowsx.h>

#include <memory>

#include "gui/cframe.h"
#include "gui/platform.h"
#include "gui/win32/platform_win32.h"
#include "gui/win32/window_class.h"

namespace {

// Asks the window's own thread to destroy it: DestroyWindow fails on others.
constexpr UINT kDestroyOnOwnThread = WM_USER + 0x100;
constexpr UINT kOwnThreadWaitMs = 2000;

class Win32Window : public PlatformWindow {
public:
    explicit Win32Window(CFrame& frame) : frame(frame) {}
    ~Win32Window() override;

    bool create(HWND parent);
    void present(const CRect& area) override;
    void resize(int32_t width, int32_t height) override;
    void dispatchPendingPaint() override;

    static LRESULT CALLBACK procedure(HWND hwnd, UINT message, WPARAM w, LPARAM l);

private:
    void blit(HDC dc, const CRect& area);

    // Message handlers: each answers whether it took the message.
    struct Route {
        UINT message;
        bool (Win32Window::*handle)(UINT message, WPARAM w, LPARAM l, LRESULT& result);
    };
    static const Route kRoutes[];
    bool paint(UINT, WPARAM, LPARAM, LRESULT& result);
    bool erase(UINT, WPARAM, LPARAM, LRESULT& result);
    bool buttonDown(UINT message, WPARAM w, LPARAM l, LRESULT& result);
    bool buttonUp(UINT message, WPARAM w, LPARAM l, LRESULT& result);
    bool captureChanged(UINT, WPARAM, LPARAM l, LRESULT& result);
    bool destroyed(UINT, WPARAM, LPARAM, LRESULT& result);
    bool mouseMove(UINT, WPARAM w, LPARAM l, LRESULT& result);
    bool wheel(UINT, WPARAM w, LPARAM l, LRESULT& result);
    bool key(UINT message, WPARAM w, LPARAM, LRESULT& result);

    CFrame& frame;
    HWND hwnd = nullptr;
    int wheelDelta = 0;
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

struct KeyMap {
    WPARAM vk;
    uint8_t virt;
};
const KeyMap kKeys[] = {
    {VK_BACK, kVirtualKeyBack},     {VK_TAB, kVirtualKeyTab},     {VK_RETURN, kVirtualKeyReturn},
    {VK_ESCAPE, kVirtualKeyEscape}, {VK_SPACE, kVirtualKeySpace}, {VK_LEFT, kVirtualKeyLeft},
    {VK_UP, kVirtualKeyUp},         {VK_RIGHT, kVirtualKeyRight}, {VK_DOWN, kVirtualKeyDown},
};

CKeyCode keyCodeOf(WPARAM vk) {
    CKeyCode key{0, 0, 0};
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
    native = hwnd;
    return hwnd != nullptr;
}

Win32Window::~Win32Window() {
    if (!hwnd) return; // went with its parent
    // No message may reach the frame once it is going.
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
    if (GetWindowThreadProcessId(hwnd, nullptr) == GetCurrentThreadId()) {
        DestroyWindow(hwnd);
        return;
    }
    // Closed from another thread (the host's effClose there): the window's
    // thread destroys it. If that thread does not answer, the window is left
    // to the system's default procedure, so nothing of a module that may be
    // unloaded next is ever called for it.
    DWORD_PTR ignored = 0;
    SendMessageTimeoutA(hwnd, kDestroyOnOwnThread, 0, 0, SMTO_NORMAL | SMTO_ABORTIFHUNG,
                        kOwnThreadWaitMs, &ignored);
    if (!IsWindow(hwnd)) return;
    SetWindowLongPtrA(hwnd, GWLP_WNDPROC, LONG_PTR(&DefWindowProcA));
    ShowWindowAsync(hwnd, SW_HIDE);
    keepStrayWindow(hwnd);
}

void Win32Window::blit(HDC dc, const CRect& area) {
    if (area.isEmpty()) return;
    // Only the rows of the area are handed over, so the source rectangle is
    // the whole of them and the DIB's row order cannot shift it.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = frame.getWidth();
    info.bmiHeader.biHeight = -area.height(); // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    const uint32_t* rows = frame.prepareSurface() + size_t(area.top) * size_t(frame.getWidth());
    StretchDIBits(dc, area.left, area.top, area.width(), area.height(), area.left, 0, area.width(),
                  area.height(), rows, &info, DIB_RGB_COLORS, SRCCOPY);
}

void Win32Window::present(const CRect& area) {
    if (!hwnd || area.isEmpty()) return;
    HDC dc = GetDC(hwnd);
    if (!dc) return;
    blit(dc, area);
    ReleaseDC(hwnd, dc);
}

void Win32Window::resize(int32_t width, int32_t height) {
    if (!hwnd) return;
    SetWindowPos(hwnd, nullptr, 0, 0, width, height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    InvalidateRect(hwnd, nullptr, FALSE);
}

bool Win32Window::paint(UINT, WPARAM, LPARAM, LRESULT& result) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (dc) {
        const RECT& r = ps.rcPaint;
        blit(dc, CRect(r.left, r.top, r.right, r.bottom)
                     .intersected(CRect(0, 0, frame.getWidth(), frame.getHeight())));
    }
    EndPaint(hwnd, &ps);
    result = 0;
    return true;
}

bool Win32Window::erase(UINT, WPARAM, LPARAM, LRESULT& result) {
    result = 1; // the surface covers everything
    return true;
}

void Win32Window::dispatchPendingPaint() {
    MSG message;
    if (PeekMessageA(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) DispatchMessageA(&message);
}

// Only the left button acts; a double-click's second press is a press too.
// The capture keeps the moves coming while the mouse is outside the window.
bool Win32Window::buttonDown(UINT, WPARAM w, LPARAM l, LRESULT& result) {
    SetCapture(hwnd);
    SetFocus(hwnd);
    frame.onMouseDown(CPoint(GET_X_LPARAM(l), GET_Y_LPARAM(l)), kLButton | modifiersOf(w));
    result = 0;
    return true;
}

bool Win32Window::buttonUp(UINT, WPARAM w, LPARAM l, LRESULT& result) {
    // The gesture ends before the capture goes, so the capture change finds
    // nothing left to cancel.
    frame.onMouseUp(CPoint(GET_X_LPARAM(l), GET_Y_LPARAM(l)), kLButton | modifiersOf(w));
    ReleaseCapture();
    result = 0;
    return true;
}

// The system took the mouse away in the middle of a gesture.
bool Win32Window::captureChanged(UINT, WPARAM, LPARAM l, LRESULT& result) {
    if (reinterpret_cast<HWND>(l) != hwnd) frame.onMouseCancel();
    result = 0;
    return true;
}

// The host destroyed its window, and this one with it, in the middle of a
// gesture: its edit ends now.
bool Win32Window::destroyed(UINT, WPARAM, LPARAM, LRESULT& result) {
    frame.onMouseCancel();
    result = 0;
    return true;
}

bool Win32Window::mouseMove(UINT, WPARAM w, LPARAM l, LRESULT& result) {
    frame.onMouseMoved(CPoint(GET_X_LPARAM(l), GET_Y_LPARAM(l)), buttonsOf(w));
    result = 0;
    return true;
}

// The position is in screen coordinates, the delta in 120ths of a notch.
// Each whole notch is one step; what is left of a finer wheel's delta adds to
// the next message's.
bool Win32Window::wheel(UINT, WPARAM w, LPARAM l, LRESULT& result) {
    POINT p{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
    ScreenToClient(hwnd, &p);
    const int32_t modifiers = modifiersOf(GET_KEYSTATE_WPARAM(w));
    // The frame, and this window with it, last for all the notches, whatever
    // a view's handler has the host do.
    const CFrame::Delivery delivery(frame);
    wheelDelta += GET_WHEEL_DELTA_WPARAM(w);
    for (; wheelDelta >= WHEEL_DELTA; wheelDelta -= WHEEL_DELTA)
        frame.onWheel(CPoint(p.x, p.y), 1.0f, modifiers);
    for (; wheelDelta <= -WHEEL_DELTA; wheelDelta += WHEEL_DELTA)
        frame.onWheel(CPoint(p.x, p.y), -1.0f, modifiers);
    result = 0;
    return true;
}

bool Win32Window::key(UINT message, WPARAM w, LPARAM, LRESULT& result) {
    const CKeyCode code = keyCodeOf(w);
    result = 0;
    return message == WM_KEYDOWN ? frame.onKeyDown(code) : frame.onKeyUp(code);
}

const Win32Window::Route Win32Window::kRoutes[] = {
    {WM_PAINT, &Win32Window::paint},
    {WM_ERASEBKGND, &Win32Window::erase},
    {WM_MOUSEMOVE, &Win32Window::mouseMove},
    {WM_MOUSEWHEEL, &Win32Window::wheel},
    {WM_LBUTTONDOWN, &Win32Window::buttonDown},
    {WM_LBUTTONDBLCLK, &Win32Window::buttonDown},
    {WM_LBUTTONUP, &Win32Window::buttonUp},
    {WM_CAPTURECHANGED, &Win32Window::captureChanged},
    {WM_DESTROY, &Win32Window::destroyed},
    {WM_KEYDOWN, &Win32Window::key},
    {WM_KEYUP, &Win32Window::key},
};

LRESULT CALLBACK Win32Window::procedure(HWND hwnd, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<Win32Window*>(reinterpret_cast<CREATESTRUCTA*>(l)->lpCreateParams);
        self->hwnd = hwnd; // messages come before CreateWindowEx returns
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, LONG_PTR(self));
    }
    if (message == kDestroyOnOwnThread) {
        DestroyWindow(hwnd);
        return 0;
    }
    if (Win32Window* self = windowOf(hwnd)) {
        if (message == WM_NCDESTROY) self->hwnd = nullptr; // the parent took it along
        for (const Route& r : kRoutes) {
            LRESULT result = 0;
            if (r.message == message && (self->*r.handle)(message, w, l, result)) return result;
        }
    }
    return DefWindowProcA(hwnd, message, w, l);
}

} // namespace

std::unique_ptr<PlatformWindow> createPlatformWindow(CFrame& frame, void* parent) {
    auto window = std::make_unique<Win32Window>(frame);
    if (!window->create(static_cast<HWND>(parent))) return nullptr;
    return window;
}
