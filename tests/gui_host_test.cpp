// The editor window as a host sees it: the module loaded through its entry
// point, the window opened in a parent of the test's own, and the child
// window's pixels read back from the window system.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "tests/gui_expected.h"
#include "tests/host.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

namespace {

#ifdef _WIN32

// A top-level window to hold the editor; pixels come back by BitBlt from the
// child's device context.
class ParentWindow {
public:
    // Each call registers the class again. Once the name is taken RegisterClassA fails, and its
    // result is ignored because CreateWindowExA then finds the class registered earlier. WS_POPUP
    // adds no frame, so the client area is the full 300 by 450, larger than the editor in both
    // directions.
    bool create() {
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "DarurivTestParent";
        RegisterClassA(&wc);
        hwnd = CreateWindowExA(0, wc.lpszClassName, "parent", WS_POPUP | WS_VISIBLE, 0, 0, 300, 450,
                               nullptr, nullptr, wc.hInstance, nullptr);
        return hwnd != nullptr;
    }
    ~ParentWindow() {
        if (hwnd) DestroyWindow(hwnd);
    }
    void* handle() const { return hwnd; }
    void pump() {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&m);
    }
    int children() const {
        int n = 0;
        for (HWND c = GetWindow(hwnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
            ++n;
        return n;
    }
    // Copies the client area of the first child into an Image, one 0x00RRGGBB value per pixel.
    // Without a child, or when its size cannot be read, the Image comes back as constructed.
    Image child() const {
        Image img;
        HWND c = GetWindow(hwnd, GW_CHILD);
        RECT r{};
        if (!c || !GetClientRect(c, &r)) return img;
        img.width = r.right;
        img.height = r.bottom;
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = img.width;
        // A negative height makes the bitmap top-down, so pixel 0 is the top left corner; a
        // positive one would store the bottom row first.
        info.bmiHeader.biHeight = -img.height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        HDC dc = GetDC(c);
        HDC memory = CreateCompatibleDC(dc);
        HBITMAP dib = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        HGDIOBJ old = SelectObject(memory, dib);
        BitBlt(memory, 0, 0, img.width, img.height, dc, 0, 0, SRCCOPY);
        // GDI may batch drawing calls, so the copy has to be flushed before the memory at bits is
        // read directly.
        GdiFlush();
        const auto* p = static_cast<const uint32_t*>(bits);
        img.pixels.assign(p, p + size_t(img.width) * img.height);
        // The fourth byte of a 32-bit BI_RGB pixel carries no colour; clearing it lets pixels be
        // compared as whole values.
        for (uint32_t& v : img.pixels)
            v &= 0xFFFFFFu;
        // The bitmap owns the memory behind bits, so it goes after the pixels are copied, and it
        // has to leave the device context before DeleteObject can delete it.
        SelectObject(memory, old);
        DeleteObject(dib);
        DeleteDC(memory);
        ReleaseDC(c, dc);
        return img;
    }

private:
    HWND hwnd = nullptr;
};

#else

// The X11 counterpart with the same public members, so the fixture and tests below are written
// once for both systems.
class ParentWindow {
public:
    bool create() {
        if (!(display = sharedDisplay())) return false;
        const int screen = DefaultScreen(display);
        window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, 300, 450, 0,
                                     BlackPixel(display, screen), WhitePixel(display, screen));
        XSelectInput(display, window, StructureNotifyMask);
        XMapWindow(display, window);
        // Blocks until the server reports the window as mapped. StructureNotifyMask has to be
        // selected before XMapWindow; otherwise MapNotify would not be delivered and this loop
        // would not end.
        XEvent e;
        do
            XNextEvent(display, &e);
        while (e.type != MapNotify);
        return true;
    }
    // Destroys the window but leaves the connection open, because the next test's parent uses the
    // same one. With a null display no window was made.
    ~ParentWindow() {
        if (!display) return;
        XDestroyWindow(display, window);
        XSync(display, False);
    }
    void* handle() const { return reinterpret_cast<void*>(uintptr_t(window)); }
    // XSync returns once the server has handled the requests sent on this connection; with False
    // the queued events stay in the queue.
    void pump() { XSync(display, False); }
    int children() const {
        Window root, parent, *list = nullptr;
        unsigned n = 0;
        XQueryTree(display, window, &root, &parent, &list, &n);
        if (list) XFree(list);
        return int(n);
    }
    Image child() const {
        Image img;
        Window root, parent, *list = nullptr;
        unsigned n = 0;
        XQueryTree(display, window, &root, &parent, &list, &n);
        // The list runs from the bottom of the stacking order up. With the single child that
        // open() checks for, list[0] is the editor; its id is copied before the list is freed.
        const Window c = n ? list[0] : 0;
        if (list) XFree(list);
        XWindowAttributes a;
        if (!c || !XGetWindowAttributes(display, c, &a)) return img;
        XImage* x =
            XGetImage(display, c, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap);
        if (!x) return img;
        img.width = a.width;
        img.height = a.height;
        img.pixels.resize(size_t(a.width) * a.height);
        for (int y = 0; y < a.height; ++y)
            for (int i = 0; i < a.width; ++i)
                img.pixels[size_t(y) * a.width + i] = channels(a.visual, XGetPixel(x, i, y));
        XDestroyImage(x);
        return img;
    }

private:
    // One connection for the whole run: an X server without clients resets,
    // and a test starting during the reset could not connect.
    static Display* sharedDisplay() {
        static Display* display = std::getenv("DISPLAY") ? XOpenDisplay(nullptr) : nullptr;
        return display;
    }
    // Scales one colour channel to 0..255 for whatever depth the visual has. With mask 0xF800 and
    // pixel 0x8410 the shift is 11, the field is 16 of at most 31, and the result is 16 * 255 / 31
    // = 131. An 8-bit channel comes out unchanged. A zero mask returns early, since the search for
    // its lowest set bit would not end.
    static uint32_t channel(unsigned long pixel, unsigned long mask) {
        if (!mask) return 0;
        int shift = 0;
        while (!(mask >> shift & 1))
            ++shift;
        return uint32_t((pixel & mask) >> shift) * 255u / uint32_t(mask >> shift);
    }
    static uint32_t channels(Visual* v, unsigned long p) {
        return channel(p, v->red_mask) << 16 | channel(p, v->green_mask) << 8 |
               channel(p, v->blue_mask);
    }

    Display* display = nullptr;
    Window window = 0;
};

#endif

// One effect and one parent window for each test. A test opens the editor, lets idle() run so that
// changes are drawn, and then compares the child's pixels with the picture composed from state().
struct EditorHostTest : testing::Test {
    TestHost host;
    AEffect* effect = nullptr;
    ParentWindow parent;

    void SetUp() override {
        effect = host.create();
        ASSERT_NE(effect, nullptr);
        // The skip comes after the effect is made; TearDown still runs for a skipped test and
        // destroys it.
        if (!parent.create()) GTEST_SKIP() << "no window system to open the editor in";
    }
    // Runs before the fixture's members are destroyed, so the effect goes while its parent window
    // still exists.
    void TearDown() override { host.destroy(effect); }

    float param(int i) { return effect->getParameter(effect, i); }
    void set(int i, float v) { effect->setParameter(effect, i, v); }
    // Reads the values back through getParameter, so the expected picture shows what the effect
    // reports and not what the test sent.
    EditorState state() {
        EditorState s{};
        for (int i = 0; i < 5; ++i)
            s.knobs[i] = param(i);
        s.rateMode = int(param(5));
        return s;
    }
    void open() {
        ASSERT_EQ(host.dispatch(effect, effEditOpen, 0, 0, parent.handle()), 1);
        parent.pump();
        ASSERT_EQ(parent.children(), 1);
    }
    void idle() {
        host.dispatch(effect, effEditIdle);
        parent.pump();
    }
    void close() {
        host.dispatch(effect, effEditClose);
        parent.pump();
        EXPECT_EQ(parent.children(), 0);
    }
};

TEST_F(EditorHostTest, RectBeforeAnyOpenIsTheFixedWindowSize) {
    ERect* r = nullptr;
    ASSERT_EQ(host.dispatch(effect, effEditGetRect, 0, 0, &r), 1);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->top, 0);
    EXPECT_EQ(r->left, 0);
    EXPECT_EQ(r->bottom, 400);
    EXPECT_EQ(r->right, 253);
}

TEST_F(EditorHostTest, OpenRepairsTheRateModeQuietlyAndShowsThePanel) {
    set(5, 0.5f); // a host that scales every parameter to 0..1
    // Cleared after the set above, so the automation check below covers the calls made by open()
    // and idle() alone.
    host.calls.clear();
    open();
    idle();
    EXPECT_EQ(param(5), 7.0f);
    EXPECT_TRUE(host.callsOf(audioMasterAutomate).empty());
    const Image shown = parent.child();
    EXPECT_EQ(shown.width, 253);
    EXPECT_EQ(shown.height, 400);
    EXPECT_EQ(compareImages(composeEditor(state()), shown), "");
    close();
}

TEST_F(EditorHostTest, ReopenedWindowFollowsHostValuesAndAutomation) {
    const struct {
        float knobs[5];
        float mode;
    } rounds[] = {{{0.0f, 0.5f, 0.999f, 1.0f, 0.25f}, 9.0f},
                  {{1.0f, 0.0f, 0.5f, 0.75f, 0.999f}, 10.0f}};
    // Two full open and close cycles on one effect. The values are set while the window is closed,
    // so the second window has to show the second round's values and not what the first one last
    // drew.
    for (const auto& r : rounds) {
        for (int i = 0; i < 5; ++i)
            set(i, r.knobs[i]);
        set(5, r.mode);
        open();
        idle();
        EXPECT_EQ(compareImages(composeEditor(state()), parent.child()), "") << r.mode;

        set(4, 0.5f); // automation while open, drawn at the next idle
        set(5, 8.0f);
        idle();
        EXPECT_EQ(compareImages(composeEditor(state()), parent.child()), "") << r.mode;
        close();
    }
}

TEST_F(EditorHostTest, KeysAreNotTakenAndTheKnobModeIsAccepted) {
    open();
    EXPECT_EQ(host.dispatch(effect, effEditKeyDown, 0, 12), 0);
    EXPECT_EQ(host.dispatch(effect, effEditKeyUp, 0, 12), 0);
    // Both knob modes are answered with 1, while the keys above get 0, which leaves them to the
    // host.
    EXPECT_EQ(host.dispatch(effect, effSetEditKnobMode, 0, 2), 1);
    EXPECT_EQ(host.dispatch(effect, effSetEditKnobMode, 0, 0), 1);
    close();
}

TEST_F(EditorHostTest, AParentThatDoesNotExistDoesNotBringTheHostDown) {
    void* bogus = reinterpret_cast<void*>(uintptr_t(0x3FFFFFF0));
    EXPECT_EQ(host.dispatch(effect, effEditOpen, 0, 0, bogus), 1); // headless, not refused
    idle();
    host.dispatch(effect, effEditClose);
    open(); // and the real parent still works afterwards
    idle();
    EXPECT_EQ(compareImages(composeEditor(state()), parent.child()), "");
    close();
}

#ifdef _WIN32
// The window class is registered under the module's handle by the first
// window and lives exactly as long as some editor of the module does.
TEST_F(EditorHostTest, WindowClassGoesWithTheLastEditor) {
    HMODULE module = GetModuleHandleA("Daruriv.dll");
    ASSERT_NE(module, nullptr);
    char name[64];
    std::snprintf(name, sizeof name, "DarurivFrame%p", static_cast<void*>(module));
    WNDCLASSA info;
    // This effect opens no window, yet it counts as an editor for the life of the class.
    AEffect* second = host.create();
    open();
    idle();
    EXPECT_TRUE(GetClassInfoA(module, name, &info));
    close();
    host.destroy(second);
    EXPECT_TRUE(GetClassInfoA(module, name, &info)) << "one editor is left";
    host.destroy(effect);
    EXPECT_FALSE(GetClassInfoA(module, name, &info));
}
#endif

} // namespace
