/*
 * Gives tests one parent window with two implementations behind the same calls, Win32 and Xlib, so
 * that an editor can be opened inside it, resized and read back as 0xRRGGBB pixels. On X11 all of
 * it runs over one shared connection, and each change is followed by XSync, so the server has
 * acted on it before the next step. The fixture at the end makes the effect first and the parent
 * second, then drives the editor through the dispatcher and pumps the window after each call.
 * Pixel checks go through differenceFrom, which reads the child again until it agrees or time runs
 * out.
 */
#include "tests/support/gui_window.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#else
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

#ifdef _WIN32

bool screenHolds(int width, int height) {
    return GetSystemMetrics(SM_CXSCREEN) >= width && GetSystemMetrics(SM_CYSCREEN) >= height;
}

HighDensityScreen::HighDensityScreen() {
    HDC screen = GetDC(nullptr);
    // 192 is twice the usual 96 dpi. Here the density is only measured, never set, so the
    // destructor has nothing to undo.
    isReady = screen && GetDeviceCaps(screen, LOGPIXELSX) == 192;
    if (screen) ReleaseDC(nullptr, screen);
}

HighDensityScreen::~HighDensityScreen() = default;

void setUserScale(const char* text) {
    // A null text deletes the variable, so this needs no branch for it.
    SetEnvironmentVariableA("DARURIV_SCALE", text);
}

namespace {
HWND hwndOf(void* p) {
    return static_cast<HWND>(p);
}
} // namespace

// Pixels come back by BitBlt from the child's device context.
bool ParentWindow::create(int x, int y, int width, int height) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "DarurivTestParent";
    // From the second window on the class exists already and this call fails. The result is
    // ignored because CreateWindowExA finds the class either way.
    RegisterClassA(&wc);
    hwnd = CreateWindowExA(0, wc.lpszClassName, "parent", WS_POPUP | WS_VISIBLE, x, y, width,
                           height, nullptr, nullptr, wc.hInstance, nullptr);
    return hwnd != nullptr;
}

void ParentWindow::destroy() {
    if (hwnd) DestroyWindow(hwndOf(hwnd));
    hwnd = nullptr;
}

void* ParentWindow::handle() const {
    return hwnd;
}

void* ParentWindow::childHandle() const {
    return hwnd ? GetWindow(hwndOf(hwnd), GW_CHILD) : nullptr;
}

void ParentWindow::childOrigin(int& x, int& y) const {
    POINT p{0, 0};
    ClientToScreen(hwndOf(childHandle()), &p);
    x = p.x;
    y = p.y;
}

void ParentWindow::pump() {
    MSG m;
    // The null window filter takes the messages of every window this thread owns, the child's too
    // if it was made here. PeekMessageA does not wait, so the loop ends once the queue is empty.
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&m);
}

int ParentWindow::children() const {
    int n = 0;
    for (HWND c = GetWindow(hwndOf(hwnd), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        ++n;
    return n;
}

void ParentWindow::takeFocus() {
    SetFocus(hwndOf(hwnd));
}

bool ParentWindow::childHasFocus() const {
    return childHandle() && GetFocus() == hwndOf(childHandle());
}

void ParentWindow::paint(uint32_t rgb) {
    HDC dc = GetDC(hwndOf(hwnd));
    // RGB puts red in the lowest byte, so the channels are taken apart first: 0x112233 becomes the
    // COLORREF 0x332211.
    HBRUSH brush = CreateSolidBrush(RGB(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF));
    RECT r{};
    GetClientRect(hwndOf(hwnd), &r);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
    ReleaseDC(hwndOf(hwnd), dc);
}

void ParentWindow::resizeChild(int width, int height) {
    // SWP_NOMOVE makes the two zeros for the position count for nothing; only the size changes.
    SetWindowPos(hwndOf(childHandle()), nullptr, 0, 0, width, height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    pump();
}

Image ParentWindow::child() const {
    Image img;
    HWND c = hwndOf(childHandle());
    RECT r{};
    // Without a child the image stays empty, 0 x 0, on both platforms.
    if (!c || !GetClientRect(c, &r)) return img;
    img.width = r.right;
    img.height = r.bottom;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = img.width;
    // A negative height makes the bitmap top-down, so the first row in memory is the top one, as
    // in the X11 version.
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
    // GDI may batch its drawing, so the blit has to be flushed before the bitmap's memory is read
    // directly.
    GdiFlush();
    const auto* p = static_cast<const uint32_t*>(bits);
    img.pixels.assign(p, p + size_t(img.width) * img.height);
    // The fourth byte of a 32-bit BI_RGB pixel has no defined meaning. Clearing it leaves
    // 0x00RRGGBB, which can be compared as a plain number.
    for (uint32_t& v : img.pixels)
        v &= 0xFFFFFFu;
    // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
    // back first.
    SelectObject(memory, old);
    DeleteObject(dib);
    DeleteDC(memory);
    ReleaseDC(c, dc);
    return img;
}

#else

namespace {

// Tests make parent windows on several threads over the one connection.
const Status gThreads = XInitThreads();

// One connection for the whole run: an X server without clients resets,
// and a test starting during the reset could not connect.
Display* sharedDisplay() {
    // Opened at the first call and kept until the process ends. It is null without a display, so
    // code that can run before a successful create has to check it.
    static Display* display = std::getenv("DISPLAY") ? XOpenDisplay(nullptr) : nullptr;
    return display;
}

// Scales one colour channel to 0..255 whatever its width. With mask 0xF800 and pixel 0x8000 the
// shift is 11, the value 16 of at most 31, and the result 16 * 255 / 31 = 131. An empty mask
// returns early, since the search for its lowest set bit would never end.
uint32_t channel(unsigned long pixel, unsigned long mask) {
    if (!mask) return 0;
    int shift = 0;
    while (!(mask >> shift & 1))
        ++shift;
    return uint32_t((pixel & mask) >> shift) * 255u / uint32_t(mask >> shift);
}

uint32_t channels(Visual* v, unsigned long p) {
    return channel(p, v->red_mask) << 16 | channel(p, v->green_mask) << 8 |
           channel(p, v->blue_mask);
}

} // namespace

bool screenHolds(int width, int height) {
    Display* display = sharedDisplay();
    return display && DisplayWidth(display, DefaultScreen(display)) >= width &&
           DisplayHeight(display, DefaultScreen(display)) >= height;
}

HighDensityScreen::HighDensityScreen() {
    Display* display = sharedDisplay();
    if (!display) return;
    static const char kResources[] = "Xft.dpi:\t192\n";
    // The property is replaced whole, and its length leaves out the terminating zero. Xlib reads
    // it when a connection opens, so a client using XResourceManagerString must connect after
    // this.
    XChangeProperty(display, DefaultRootWindow(display), XA_RESOURCE_MANAGER, XA_STRING, 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(kResources),
                    int(sizeof kResources - 1));
    XSync(display, False);
    isReady = true;
}

void setUserScale(const char* text) {
    if (text)
        setenv("DARURIV_SCALE", text, 1);
    else
        unsetenv("DARURIV_SCALE");
}

HighDensityScreen::~HighDensityScreen() {
    // Ready implies that the display was opened, so the calls below need no null check.
    if (!isReady) return;
    XDeleteProperty(sharedDisplay(), DefaultRootWindow(sharedDisplay()), XA_RESOURCE_MANAGER);
    XSync(sharedDisplay(), False);
}

bool ParentWindow::create(int x, int y, int width, int height) {
    Display* display = sharedDisplay();
    if (!display) return false;
    const int screen = DefaultScreen(display);
    // Kept for embedInInnerWindow, which makes its window just as large.
    size = {width, height};
    window = XCreateSimpleWindow(display, RootWindow(display, screen), x, y, width, height, 0,
                                 BlackPixel(display, screen), WhitePixel(display, screen));
    XMapWindow(display, window);
    XSync(display, False); // with no window manager, mapped once the server has it
    return true;
}

void ParentWindow::destroy() {
    if (!window) return;
    // The server destroys the windows inside along with this one, so `inner` needs no call of its
    // own. Both ids are then cleared, which makes a second destroy, such as the destructor's, do
    // nothing.
    XDestroyWindow(sharedDisplay(), window);
    XSync(sharedDisplay(), False);
    window = inner = 0;
}

// Call it after create and before the editor opens: from here on handle() gives out the inner
// window, and childHandle() looks for the child there.
void ParentWindow::embedInInnerWindow() {
    Display* display = sharedDisplay();
    const int screen = DefaultScreen(display);
    inner = XCreateSimpleWindow(display, window, 0, 0, size.width, size.height, 0,
                                BlackPixel(display, screen), BlackPixel(display, screen));
    XMapWindow(display, inner);
    XSync(display, False);
}

void* ParentWindow::handle() const {
    return reinterpret_cast<void*>(inner ? inner : window);
}

void* ParentWindow::childHandle() const {
    Window root, parent, *list = nullptr;
    unsigned n = 0;
    if (!window) return nullptr;
    XQueryTree(sharedDisplay(), inner ? inner : window, &root, &parent, &list, &n);
    // The list runs from the bottom window to the top and is null when there are no children, so
    // the count is tested before it is read. The id is copied out before the list is freed.
    const Window c = n ? list[0] : 0;
    if (list) XFree(list);
    return reinterpret_cast<void*>(uintptr_t(c));
}

void ParentWindow::childOrigin(int& x, int& y) const {
    Display* display = sharedDisplay();
    Window ignored;
    XTranslateCoordinates(display, Window(reinterpret_cast<uintptr_t>(childHandle())),
                          DefaultRootWindow(display), 0, 0, &x, &y, &ignored);
}

void ParentWindow::pump() {
    // Waits until the server has handled all requests so far. False keeps events queued, so key
    // presses remain for nextKeyPress.
    XSync(sharedDisplay(), False);
}

int ParentWindow::children() const {
    Window root, parent, *list = nullptr;
    unsigned n = 0;
    if (!window) return 0;
    XQueryTree(sharedDisplay(), window, &root, &parent, &list, &n);
    if (list) XFree(list);
    return int(n);
}

void ParentWindow::takeFocus() {
    // X gives the focus only to a viewable window, so create must have mapped this one before.
    XSetInputFocus(sharedDisplay(), window, RevertToParent, CurrentTime);
    XSync(sharedDisplay(), False);
}

bool ParentWindow::childHasFocus() const {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(sharedDisplay(), &focus, &revert);
    return childHandle() && focus == Window(reinterpret_cast<uintptr_t>(childHandle()));
}

bool ParentWindow::hasFocus() const {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(sharedDisplay(), &focus, &revert);
    return focus == window;
}

void ParentWindow::watchKeys() {
    XSelectInput(sharedDisplay(), window, KeyPressMask);
    XSync(sharedDisplay(), False);
}

std::string ParentWindow::nextKeyPress() {
    Display* display = sharedDisplay();
    XEvent e;
    // The child sends keys on over a connection of its own.
    for (int tries = 0; tries < 200; ++tries) {
        // XSync also brings arrived events into the queue, where XCheckWindowEvent looks without
        // blocking. With 200 tries 10 ms apart, the wait is about two seconds.
        XSync(display, False);
        if (XCheckWindowEvent(display, window, KeyPressMask, &e)) {
            // Column 0 is the key without modifiers, so shift+s reads "s". Control is the only
            // modifier that shows in the result.
            const char* name = XKeysymToString(XLookupKeysym(&e.xkey, 0));
            return std::string(e.xkey.state & ControlMask ? "ctrl+" : "") + (name ? name : "?");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return "";
}

void ParentWindow::paint(uint32_t rgb) {
    Display* display = sharedDisplay();
    XWindowAttributes a;
    XGetWindowAttributes(display, window, &a);
    // Dividing a mask eight bits wide by 0xFF gives the place of its lowest bit: 0xFF0000 / 0xFF =
    // 0x10000, so red 0x11 becomes 0x110000.
    const unsigned long pixel = (rgb >> 16 & 0xFF) * (a.visual->red_mask / 0xFF) +
                                (rgb >> 8 & 0xFF) * (a.visual->green_mask / 0xFF) +
                                (rgb & 0xFF) * (a.visual->blue_mask / 0xFF);
    // Setting the background draws nothing by itself; XClearWindow then fills the window with it.
    XSetWindowBackground(display, window, pixel);
    XClearWindow(display, window);
    XSync(display, False);
}

void ParentWindow::resizeChild(int width, int height) {
    XResizeWindow(sharedDisplay(), Window(reinterpret_cast<uintptr_t>(childHandle())),
                  unsigned(width), unsigned(height));
    XSync(sharedDisplay(), False);
}

Image ParentWindow::child() const {
    Image img;
    Display* display = sharedDisplay();
    const Window c = Window(reinterpret_cast<uintptr_t>(childHandle()));
    XWindowAttributes a;
    if (!c || !XGetWindowAttributes(display, c, &a)) return img;
    // XGetImage needs the child to be viewable and wholly on the screen, or the server answers
    // with an error. screenHolds lets a test check the size beforehand.
    XImage* x =
        XGetImage(display, c, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap);
    if (!x) return img;
    img.width = a.width;
    img.height = a.height;
    img.pixels.resize(size_t(a.width) * a.height);
    for (int y = 0; y < a.height; ++y)
        for (int i = 0; i < a.width; ++i)
            img.pixels[size_t(y) * a.width + i] = channels(a.visual, XGetPixel(x, i, y));
    // Frees the pixel data together with the structure.
    XDestroyImage(x);
    return img;
}

#endif

std::string ParentWindow::differenceFrom(const Image& expected) const {
    // The first comparison comes before any sleep, so a match costs no delay. After five seconds
    // the latest difference is returned.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    std::string difference = compareImages(expected, child());
    while (!difference.empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        difference = compareImages(expected, child());
    }
    return difference;
}

// GoogleTest runs TearDown after a failed or skipped SetUp too, so an effect made here is closed
// even when no parent could be.
void EditorHostTest::SetUp() {
    effect = host.create();
    ASSERT_NE(effect, nullptr);
    if (!parent.create(parentX, parentY, parentWidth, parentHeight))
        GTEST_SKIP() << "no window system to open the editor in";
}

EditorState EditorHostTest::state() {
    EditorState s{};
    for (int i = 0; i < 5; ++i)
        s.knobs[i] = param(i);
    s.rateMode = int(param(5));
    return s;
}

// The child is counted only after the pump. A failed ASSERT leaves this function but not the
// calling test, which goes on unless it checks for it.
void EditorHostTest::open() {
    ASSERT_EQ(host.dispatch(effect, effEditOpen, 0, 0, parent.handle()), 1);
    parent.pump();
    ASSERT_EQ(parent.children(), 1);
}

void EditorHostTest::idle() {
    host.dispatch(effect, effEditIdle);
    parent.pump();
}

void EditorHostTest::close() {
    host.dispatch(effect, effEditClose);
    parent.pump();
    EXPECT_EQ(parent.children(), 0);
}
