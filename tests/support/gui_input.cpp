/*
 * Plays a list of Steps as mouse and keyboard input while the caller's idle function keeps
 * running. InputDriver forwards to an Impl chosen at compile time: window messages on Windows,
 * XTest events over a separate X connection elsewhere. There connect() must succeed before play(),
 * because it opens the display. playWhileIdling alternates steps and idles on one thread on
 * Windows, but plays from a second thread under X.
 */
#include "tests/support/gui_input.h"

#include <atomic>
#include <chrono>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#else
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#endif

#ifdef _WIN32

// The virtual keys of Key, in its order.
const WPARAM kVirtualKeys[] = {VK_UP, VK_DOWN, VK_TAB, VK_SPACE, 'S'};

// Messages to the child window as the system would make them: client
// coordinates and MK_ flags, the wheel in screen coordinates; keys to the
// window with the focus, if any. Every other message is posted and the queue
// pumped, the others are sent.
struct InputDriver::Impl {
    explicit Impl(const ParentWindow& parent) : child(static_cast<HWND>(parent.childHandle())) {
        // Read once, so a parent moved later would put wheel positions off.
        parent.childOrigin(originX, originY);
    }
    void play(const Step& s) {
        switch (s.op) {
        case kMove:
            // Remembered because press, release and wheel steps carry no position of their own.
            x = s.a, y = s.b;
            deliver(WM_MOUSEMOVE, flags(), MAKELPARAM(x, y));
            break;
        case kPress:
        case kSecondPress:
            // Set before a press and cleared before a release, so the flags show the button state
            // after the change, as in real messages.
            buttons |= buttonFlag(s.a);
            deliver(s.op == kSecondPress ? WM_LBUTTONDBLCLK : downMessage(s.a), flags(),
                    MAKELPARAM(x, y));
            break;
        case kRelease:
            buttons &= ~buttonFlag(s.a);
            deliver(downMessage(s.a) + 1, flags(), MAKELPARAM(x, y)); // the ..UP message
            break;
        case kClick:
            play({kPress, s.a});
            play({kRelease, s.a});
            break;
        case kWheel:
            // The high word is signed: one notch down is -120.
            deliver(WM_MOUSEWHEEL, MAKEWPARAM(flags(), WORD(s.a * WHEEL_DELTA)),
                    MAKELPARAM(originX + x, originY + y));
            break;
        case kHold:
        case kLet:
            setModifier(s.a, s.op == kHold);
            break;
        case kTap:
            if (HWND focus = GetFocus()) {
                const WPARAM vk = kVirtualKeys[s.a];
                deliver(focus, WM_KEYDOWN, vk, 1);
                // Bits 30 and 31 say the key was down and is now being released; the low word is a
                // repeat count of 1.
                deliver(focus, WM_KEYUP, vk, LPARAM(0xC0000001u));
            }
            break;
        }
    }

    static UINT downMessage(int button) {
        return button == kLeft    ? WM_LBUTTONDOWN
               : button == kRight ? WM_RBUTTONDOWN
                                  : WM_MBUTTONDOWN;
    }
    static WPARAM buttonFlag(int button) {
        return button == kLeft ? MK_LBUTTON : button == kRight ? MK_RBUTTON : MK_MBUTTON;
    }
    WPARAM flags() const {
        return buttons | ((modifiers & kShiftKey) ? MK_SHIFT : 0) |
               ((modifiers & kCtrlKey) ? MK_CONTROL : 0);
    }
    // Alt is read from the thread's key state, which the others follow too.
    void setModifier(int m, bool down) {
        modifiers = down ? modifiers | m : modifiers & ~m;
        BYTE keys[256];
        // SetKeyboardState replaces all 256 entries, so the current ones are read first to keep
        // the other keys.
        GetKeyboardState(keys);
        keys[VK_SHIFT] = (modifiers & kShiftKey) ? 0x80 : 0;
        keys[VK_CONTROL] = (modifiers & kCtrlKey) ? 0x80 : 0;
        keys[VK_MENU] = (modifiers & kAltKey) ? 0x80 : 0;
        SetKeyboardState(keys);
    }
    void deliver(UINT message, WPARAM w, LPARAM l) { deliver(child, message, w, l); }
    void deliver(HWND to, UINT message, WPARAM w, LPARAM l) {
        // A click makes two deliveries, so one half goes straight to the window procedure and the
        // other through the queue.
        if (++count % 2) {
            SendMessageA(to, message, w, l);
        } else {
            PostMessageA(to, message, w, l);
            MSG m;
            while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageA(&m);
        }
    }

    HWND child;
    int originX = 0, originY = 0, x = 0, y = 0, modifiers = 0, count = 0;
    WPARAM buttons = 0;
};

#else

// XTest on a connection of its own, as another program would; the server
// turns it into the window's events.
struct InputDriver::Impl {
    explicit Impl(const ParentWindow& parent) { parent.childOrigin(originX, originY); }
    ~Impl() {
        if (display) XCloseDisplay(display);
    }
    bool connect() {
        int event, error, major, minor;
        display = XOpenDisplay(nullptr);
        return display && XTestQueryExtension(display, &event, &error, &major, &minor);
    }
    void play(const Step& s) {
        switch (s.op) {
        case kMove:
            // Screen -1 means the one the pointer is on; positions are relative to its root
            // window, hence the added origin.
            XTestFakeMotionEvent(display, -1, originX + s.a, originY + s.b, CurrentTime);
            break;
        case kPress:
        case kSecondPress:
        case kRelease:
            // Core X has no double-click event, so a second press is an ordinary one and its
            // timing makes the difference.
            XTestFakeButtonEvent(display, unsigned(s.a), s.op != kRelease, CurrentTime);
            break;
        case kClick:
            XTestFakeButtonEvent(display, unsigned(s.a), True, CurrentTime);
            XTestFakeButtonEvent(display, unsigned(s.a), False, CurrentTime);
            break;
        case kWheel:
            // X reports the wheel as buttons 4 (up) and 5 (down), one press and release per notch:
            // -2 clicks button 5 twice.
            for (int i = 0; i < (s.a < 0 ? -s.a : s.a); ++i)
                for (Bool down : {True, False})
                    XTestFakeButtonEvent(display, s.a > 0 ? 4 : 5, down, CurrentTime);
            break;
        case kHold:
        case kLet:
            XTestFakeKeyEvent(display, XKeysymToKeycode(display, keysymOf(s.a)), s.op == kHold,
                              CurrentTime);
            break;
        case kTap:
            for (Bool down : {True, False})
                XTestFakeKeyEvent(display, XKeysymToKeycode(display, keysymOfKey(s.a)), down,
                                  CurrentTime);
            break;
        }
        // Sends the buffered requests and waits until the server has handled them; otherwise they
        // could stay in Xlib's buffer.
        XSync(display, False);
    }

    static KeySym keysymOf(int m) {
        return m == kShiftKey ? XK_Shift_L : m == kCtrlKey ? XK_Control_L : XK_Alt_L;
    }
    static KeySym keysymOfKey(int key) {
        static const KeySym kSymbols[] = {XK_Up, XK_Down, XK_Tab, XK_space, XK_s}; // by Key
        return kSymbols[key];
    }
    Display* display = nullptr;
    int originX = 0, originY = 0;
};

#endif

InputDriver::InputDriver(const ParentWindow& parent) : impl(new Impl(parent)) {}

InputDriver::~InputDriver() = default;

bool InputDriver::connect() {
#ifdef _WIN32
    return true;
#else
    return impl->connect();
#endif
}

void InputDriver::play(const Step& s) {
    impl->play(s);
}

bool playWhileIdling(InputDriver& driver, const std::vector<Step>& steps,
                     const std::function<void()>& idle, const std::function<bool()>& done) {
#ifdef _WIN32
    for (const Step& s : steps) {
        driver.play(s);
        idle();
    }
#else
    std::atomic<bool> played{false};
    std::atomic<int> idles{0};
    // One limit for both loops, so a window that never reacts ends in a false result and join()
    // cannot wait on the player's loop forever.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    const auto late = [&] { return std::chrono::steady_clock::now() > deadline; };
    std::thread user([&] {
        for (const Step& s : steps) {
            driver.play(s);
            const int seen = idles;
            // An idle already running when the step was played may have missed it. If seen is 5,
            // that one brings the count to 6, and reaching 7 takes an idle begun after the step.
            while (idles < seen + 2 && !late())
                std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        played = true;
    });
    // Because played is tested first, done() is not asked until the last step has been played and
    // waited for.
    while (!(played && done()) && !late()) {
        idle();
        ++idles;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    // The thread refers to locals of this function, and destroying a joinable std::thread ends the
    // program.
    user.join();
#endif
    return done();
}
