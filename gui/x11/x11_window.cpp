// The frame's child window on X11: its own Display connection, so the host's
// event loop is left alone; events are read when the frame idles.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "gui/cframe.h"
#include "gui/platform.h"

namespace {

// Xlib's default error handler ends the process. While our requests run, a
// handler of our own records errors instead (the parent may already be gone),
// and the host's handler is put back afterwards.
bool gErrorSeen = false;
int recordError(Display*, XErrorEvent*) {
    gErrorSeen = true;
    return 0;
}

template <class Requests> bool withErrorsTrapped(Display* display, Requests requests) {
    XSync(display, False);
    gErrorSeen = false;
    XErrorHandler previous = XSetErrorHandler(recordError);
    requests();
    XSync(display, False); // every error of these requests has arrived
    XSetErrorHandler(previous);
    return !gErrorSeen;
}

int32_t buttonsOf(unsigned state) {
    int32_t b = 0;
    if (state & Button1Mask) b |= kLButton;
    if (state & Button2Mask) b |= kMButton;
    if (state & Button3Mask) b |= kRButton;
    if (state & ShiftMask) b |= kShift;
    if (state & ControlMask) b |= kControl;
    if (state & Mod1Mask) b |= kAlt;
    return b;
}

int32_t modifiersOf(unsigned state) {
    return buttonsOf(state) & (kShift | kControl | kAlt);
}

struct KeyMap {
    KeySym sym;
    uint8_t virt;
};
const KeyMap kKeys[] = {
    {XK_BackSpace, kVirtualKeyBack},   {XK_Tab, kVirtualKeyTab},
    {XK_ISO_Left_Tab, kVirtualKeyTab}, {XK_Return, kVirtualKeyReturn},
    {XK_Escape, kVirtualKeyEscape},    {XK_space, kVirtualKeySpace},
    {XK_Left, kVirtualKeyLeft},        {XK_Up, kVirtualKeyUp},
    {XK_Right, kVirtualKeyRight},      {XK_Down, kVirtualKeyDown},
};

VstKeyCode keyCodeOf(XKeyEvent& event) {
    char text[8] = {};
    KeySym sym = NoSymbol;
    const int n = XLookupString(&event, text, sizeof text, &sym, nullptr);
    VstKeyCode key{0, 0, 0};
    for (const KeyMap& k : kKeys)
        if (k.sym == sym) key.virt = k.virt;
    if (!key.virt && n == 1) key.character = static_cast<unsigned char>(text[0]);
    if (event.state & ShiftMask) key.modifier |= kModifierShift;
    if (event.state & ControlMask) key.modifier |= kModifierControl;
    if (event.state & Mod1Mask) key.modifier |= kModifierAlternate;
    return key;
}

class X11Window : public PlatformWindow {
public:
    X11Window(CFrame& frame, Display* display) : frame(frame), display(display) {}
    ~X11Window() override;

    bool create(Window parent);
    void present(const CRect& area) override;
    void pollEvents() override;
    void dispatchPendingPaint() override;

private:
    bool pickVisual();
    void makeImage();
    void handle(XEvent& event);

    struct Route {
        int type;
        void (X11Window::*handle)(XEvent& event);
    };
    static const Route kRoutes[];
    void onExpose(XEvent& event);
    void onButtonPress(XEvent& event);
    void onButtonRelease(XEvent& event);
    void onMotion(XEvent& event);
    void onKeyPress(XEvent& event);
    void onKeyRelease(XEvent& event);
    void onDestroy(XEvent& event);

    CFrame& frame;
    Display* display;
    Window window = 0;
    GC gc = nullptr;
    XVisualInfo visual{};
    Colormap colormap = 0;
    XImage* image = nullptr;
    bool direct = false; // the image points straight at the frame's surface
    bool alive = false;
};

bool X11Window::pickVisual() {
    const int screen = DefaultScreen(display);
    if (!XMatchVisualInfo(display, screen, 24, TrueColor, &visual)) return false;
    colormap = XCreateColormap(display, RootWindow(display, screen), visual.visual, AllocNone);
    return true;
}

bool X11Window::create(Window parent) {
    if (!pickVisual()) return false;
    const unsigned width = unsigned(frame.getWidth() > 0 ? frame.getWidth() : 1);
    const unsigned height = unsigned(frame.getHeight() > 0 ? frame.getHeight() : 1);
    XSetWindowAttributes attributes{};
    attributes.colormap = colormap;
    attributes.border_pixel = 0;
    attributes.background_pixmap = None;
    attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                            KeyPressMask | KeyReleaseMask | StructureNotifyMask;
    alive = withErrorsTrapped(display, [&] {
        window = XCreateWindow(
            display, parent, 0, 0, width, height, 0, visual.depth, InputOutput, visual.visual,
            CWColormap | CWBorderPixel | CWBackPixmap | CWEventMask, &attributes);
        gc = XCreateGC(display, window, 0, nullptr);
        XMapWindow(display, window);
    });
    if (alive) makeImage();
    return alive;
}

void X11Window::makeImage() {
    const int width = frame.getWidth(), height = frame.getHeight();
    if (width <= 0 || height <= 0) return;
    // The surface is 0x00RRGGBB in native order, which is what a 24-bit visual
    // with these masks takes on a little-endian client; others get a copy.
    const bool sameFormat = visual.red_mask == 0xFF0000 && visual.green_mask == 0xFF00 &&
                            visual.blue_mask == 0xFF && ImageByteOrder(display) == LSBFirst;
    image = XCreateImage(display, visual.visual, unsigned(visual.depth), ZPixmap, 0, nullptr,
                         unsigned(width), unsigned(height), 32, 0);
    if (!image) return;
    direct = sameFormat && image->bits_per_pixel == 32 && image->bytes_per_line == width * 4;
    if (direct)
        image->data = reinterpret_cast<char*>(const_cast<uint32_t*>(frame.getSurface()));
    else
        image->data = static_cast<char*>(calloc(size_t(image->bytes_per_line), size_t(height)));
}

X11Window::~X11Window() {
    if (image) {
        if (direct) image->data = nullptr; // the frame owns those pixels
        XDestroyImage(image);
    }
    withErrorsTrapped(display, [&] {
        if (gc) XFreeGC(display, gc);
        if (window && alive) XDestroyWindow(display, window);
        if (colormap) XFreeColormap(display, colormap);
    });
    XCloseDisplay(display);
}

void X11Window::present(const CRect& area) {
    if (!alive || !image || area.isEmpty()) return;
    const uint32_t* pixels = frame.prepareSurface();
    if (!direct) {
        for (int32_t y = area.top; y < area.bottom; ++y)
            for (int32_t x = area.left; x < area.right; ++x) {
                const uint32_t p = pixels[size_t(y) * frame.getWidth() + x];
                XPutPixel(image, x, y,
                          (p >> 16 & 0xFF) * (visual.red_mask / 0xFF) +
                              (p >> 8 & 0xFF) * (visual.green_mask / 0xFF) +
                              (p & 0xFF) * (visual.blue_mask / 0xFF));
            }
    }
    alive = withErrorsTrapped(display, [&] {
        XPutImage(display, window, gc, image, area.left, area.top, area.left, area.top,
                  unsigned(area.width()), unsigned(area.height()));
    });
}

void X11Window::onExpose(XEvent& event) {
    const XExposeEvent& e = event.xexpose;
    frame.invalidate(CRect(e.x, e.y, e.x + e.width, e.y + e.height));
}

// Button 1 acts; 4 and 5 are the wheel's notches up and down; the middle and
// right buttons are not passed on. The server keeps sending motion to the
// window while a button is held, so no grab is needed.
void X11Window::onButtonPress(XEvent& event) {
    const XButtonEvent& e = event.xbutton;
    const CPoint where(e.x, e.y);
    if (e.button == Button4 || e.button == Button5)
        frame.onWheel(where, e.button == Button4 ? 1.0f : -1.0f, modifiersOf(e.state));
    else if (e.button == Button1)
        frame.onMouseDown(where, kLButton | modifiersOf(e.state));
}

void X11Window::onButtonRelease(XEvent& event) {
    const XButtonEvent& e = event.xbutton;
    if (e.button == Button1) frame.onMouseUp(CPoint(e.x, e.y), kLButton | modifiersOf(e.state));
}

void X11Window::onMotion(XEvent& event) {
    // Only the latest of the moves queued one after another counts.
    XEvent next;
    while (XPending(display) > 0 && XPeekEvent(display, &next) && next.type == MotionNotify)
        XNextEvent(display, &event);
    frame.onMouseMoved(CPoint(event.xmotion.x, event.xmotion.y), buttonsOf(event.xmotion.state));
}

void X11Window::onKeyPress(XEvent& event) {
    frame.onKeyDown(keyCodeOf(event.xkey));
}

void X11Window::onKeyRelease(XEvent& event) {
    frame.onKeyUp(keyCodeOf(event.xkey));
}

void X11Window::onDestroy(XEvent& event) {
    if (event.xdestroywindow.window == window) alive = false; // the host went first
}

const X11Window::Route X11Window::kRoutes[] = {
    {Expose, &X11Window::onExpose},
    {ButtonPress, &X11Window::onButtonPress},
    {ButtonRelease, &X11Window::onButtonRelease},
    {MotionNotify, &X11Window::onMotion},
    {KeyPress, &X11Window::onKeyPress},
    {KeyRelease, &X11Window::onKeyRelease},
    {DestroyNotify, &X11Window::onDestroy},
};

void X11Window::handle(XEvent& event) {
    for (const Route& r : kRoutes)
        if (r.type == event.type) (this->*r.handle)(event);
}

void X11Window::pollEvents() {
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        handle(event);
    }
}

void X11Window::dispatchPendingPaint() {
    XEvent event;
    if (alive && XCheckTypedWindowEvent(display, window, Expose, &event)) {
        handle(event);
        present(CRect(0, 0, frame.getWidth(), frame.getHeight()));
    }
}

} // namespace

std::unique_ptr<PlatformWindow> createPlatformWindow(CFrame& frame, void* parent) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return nullptr; // no X server: the frame stays headless
    auto window = std::make_unique<X11Window>(frame, display);
    if (!window->create(Window(reinterpret_cast<uintptr_t>(parent)))) return nullptr;
    return window;
}
