// The frame's child window on X11, spoken through XCB on a connection of its
// own: the host's event loop and its Xlib error handler are left alone. A
// request whose failure matters is checked on its own; errors of the others
// come back as events and are dropped. Events are read when the frame idles.
#include <xcb/xcb.h>
#define XK_MISCELLANY
#define XK_LATIN1
#define XK_XKB_KEYS
#include <X11/keysymdef.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <memory>
#include <vector>

#include "gui/cframe.h"
#include "gui/platform.h"

namespace {

// One event as XCB hands it over, freed with free().
struct FreeEvent {
    void operator()(xcb_generic_event_t* e) const { std::free(e); }
};
using Event = std::unique_ptr<xcb_generic_event_t, FreeEvent>;

// The modifier and button bits of an event's state.
int32_t buttonsOf(uint16_t state) {
    int32_t b = 0;
    if (state & XCB_BUTTON_MASK_1) b |= kLButton;
    if (state & XCB_BUTTON_MASK_2) b |= kMButton;
    if (state & XCB_BUTTON_MASK_3) b |= kRButton;
    if (state & XCB_MOD_MASK_SHIFT) b |= kShift;
    if (state & XCB_MOD_MASK_CONTROL) b |= kControl;
    if (state & XCB_MOD_MASK_1) b |= kAlt;
    return b;
}

int32_t modifiersOf(uint16_t state) {
    return buttonsOf(state) & (kShift | kControl | kAlt);
}

// Shift, Control, Alt, Super and the like: they only qualify the key that
// comes with them.
bool isModifier(uint32_t sym) {
    return (sym >= XK_Shift_L && sym <= XK_Hyper_R) || sym == XK_ISO_Level3_Shift ||
           sym == XK_ISO_Level5_Shift || sym == XK_Mode_switch || sym == XK_Num_Lock;
}

struct KeyMap {
    uint32_t sym;
    uint8_t virt;
};
const KeyMap kKeys[] = {
    {XK_BackSpace, kVirtualKeyBack},   {XK_Tab, kVirtualKeyTab},
    {XK_ISO_Left_Tab, kVirtualKeyTab}, {XK_Return, kVirtualKeyReturn},
    {XK_Escape, kVirtualKeyEscape},    {XK_space, kVirtualKeySpace},
    {XK_Left, kVirtualKeyLeft},        {XK_Up, kVirtualKeyUp},
    {XK_Right, kVirtualKeyRight},      {XK_Down, kVirtualKeyDown},
};

// The keyboard's symbols by key code, as the server had them at creation.
class KeySymbols {
public:
    void load(xcb_connection_t* c, const xcb_setup_t* setup) {
        first = setup->min_keycode;
        const uint8_t count = uint8_t(setup->max_keycode - setup->min_keycode + 1);
        xcb_get_keyboard_mapping_reply_t* reply =
            xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, first, count), nullptr);
        if (!reply) return;
        perCode = reply->keysyms_per_keycode;
        const xcb_keysym_t* list = xcb_get_keyboard_mapping_keysyms(reply);
        syms.assign(list, list + xcb_get_keyboard_mapping_keysyms_length(reply));
        std::free(reply);
    }
    // The symbol of the key, shifted if Shift is held and the key has one.
    uint32_t of(uint8_t code, bool shifted) const {
        const size_t at = size_t(code - first) * perCode;
        if (code < first || perCode == 0 || at + perCode > syms.size()) return 0;
        const uint32_t shiftedSym = perCode > 1 ? syms[at + 1] : 0;
        return shifted && shiftedSym ? shiftedSym : syms[at];
    }

private:
    uint8_t first = 0;
    uint8_t perCode = 0;
    std::vector<xcb_keysym_t> syms;
};

class X11Window : public PlatformWindow {
public:
    X11Window(CFrame& frame, xcb_connection_t* connection, int screenNumber)
        : frame(frame), connection(connection), screenNumber(screenNumber) {}
    ~X11Window() override;

    bool create(xcb_window_t parent);
    void present(const CRect& area) override;
    void resize(int32_t width, int32_t height) override;
    void pollEvents() override;
    void dispatchPendingPaint() override;

private:
    bool pickVisual(const xcb_screen_t& screen);
    bool checked(xcb_void_cookie_t cookie);
    Event nextEvent();
    void handle(const xcb_generic_event_t& event);
    uint32_t pixelOf(uint32_t rgb) const;

    struct Route {
        uint8_t type;
        void (X11Window::*handle)(const xcb_generic_event_t& event);
    };
    static const Route kRoutes[];
    void onExpose(const xcb_generic_event_t& event);
    void paintBeyondFrame(const CRect& exposed);
    void declareFixedSize(uint16_t width, uint16_t height);
    void onButtonPress(const xcb_generic_event_t& event);
    void takeFocus(xcb_timestamp_t time);
    void onButtonRelease(const xcb_generic_event_t& event);
    void onMotion(const xcb_generic_event_t& event);
    void onKeyPress(const xcb_generic_event_t& event);
    void onKeyRelease(const xcb_generic_event_t& event);
    void passOn(const xcb_key_press_event_t& e, bool press);
    void sendUpFrom(xcb_window_t from, xcb_window_t below, const xcb_key_press_event_t& e,
                    uint32_t mask);
    xcb_window_t parentOf(xcb_window_t w);
    struct Focus {
        xcb_window_t window = XCB_NONE;
        uint8_t revertTo = XCB_INPUT_FOCUS_PARENT;
    };
    Focus focusNow();
    xcb_window_t giveFocusBack(xcb_timestamp_t time);
    void onDestroy(const xcb_generic_event_t& event);
    CKeyCode keyCodeOf(const xcb_key_press_event_t& e) const;

    CFrame& frame;
    xcb_connection_t* connection;
    int screenNumber;
    xcb_window_t window = 0;
    xcb_window_t parent = 0;
    Focus focusBefore; // where a click took the focus from
    xcb_gcontext_t gc = 0;
    xcb_colormap_t colormap = 0;
    xcb_visualid_t visual = 0;
    uint8_t depth = 0;
    uint32_t masks[3] = {}; // red, green, blue
    bool lsbFirst = true;
    KeySymbols keys;
    std::deque<Event> queued; // read while looking for paint requests
    Event lookahead;          // read while looking past a move
    std::vector<uint32_t> band;
    bool alive = false;
};

bool X11Window::checked(xcb_void_cookie_t cookie) {
    xcb_generic_error_t* error = xcb_request_check(connection, cookie);
    std::free(error);
    return error == nullptr;
}

bool X11Window::pickVisual(const xcb_screen_t& screen) {
    for (auto d = xcb_screen_allowed_depths_iterator(&screen); d.rem; xcb_depth_next(&d)) {
        if (d.data->depth != 24) continue;
        for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v)) {
            if (v.data->_class != XCB_VISUAL_CLASS_TRUE_COLOR) continue;
            visual = v.data->visual_id;
            depth = 24;
            masks[0] = v.data->red_mask;
            masks[1] = v.data->green_mask;
            masks[2] = v.data->blue_mask;
            return true;
        }
    }
    return false;
}

bool X11Window::create(xcb_window_t parentWindow) {
    parent = parentWindow;
    const xcb_setup_t* setup = xcb_get_setup(connection);
    auto roots = xcb_setup_roots_iterator(setup);
    for (int i = 0; i < screenNumber && roots.rem; ++i)
        xcb_screen_next(&roots);
    if (!roots.rem || !pickVisual(*roots.data)) return false;
    // Whole 32-bit pixels, as the surface has them.
    bool whole = false;
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
        if (f.data->depth == depth) whole = f.data->bits_per_pixel == 32;
    if (!whole) return false;
    lsbFirst = setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;
    keys.load(connection, setup);

    colormap = xcb_generate_id(connection);
    xcb_create_colormap(connection, XCB_COLORMAP_ALLOC_NONE, colormap, roots.data->root, visual);
    const uint16_t width = uint16_t(frame.getWidth() > 0 ? frame.getWidth() : 1);
    const uint16_t height = uint16_t(frame.getHeight() > 0 ? frame.getHeight() : 1);
    const uint32_t events = XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_BUTTON_PRESS |
                            XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION |
                            XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE |
                            XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    // In the order of their bits: background, border, events, colormap.
    const uint32_t values[] = {XCB_BACK_PIXMAP_NONE, 0, events, colormap};
    window = xcb_generate_id(connection);
    // The parent may not exist, or not take a child of this visual.
    if (!checked(xcb_create_window_checked(connection, depth, window, parent, 0, 0, width, height,
                                           0, XCB_WINDOW_CLASS_INPUT_OUTPUT, visual,
                                           XCB_CW_BACK_PIXMAP | XCB_CW_BORDER_PIXEL |
                                               XCB_CW_EVENT_MASK | XCB_CW_COLORMAP,
                                           values)))
        return false;
    alive = true;
    native = reinterpret_cast<void*>(uintptr_t(window));
    gc = xcb_generate_id(connection);
    xcb_create_gc(connection, gc, window, 0, nullptr);
    declareFixedSize(width, height);
    xcb_map_window(connection, window);
    xcb_flush(connection);
    return true;
}

X11Window::~X11Window() {
    if (gc) xcb_free_gc(connection, gc);
    if (colormap) xcb_free_colormap(connection, colormap);
    // Gone once this returns, as the host sees its window tree. A window the
    // host destroyed first only answers with an error, which is dropped.
    if (alive) checked(xcb_destroy_window_checked(connection, window));
    queued.clear();
    lookahead.reset();
    xcb_disconnect(connection);
}

uint32_t X11Window::pixelOf(uint32_t rgb) const {
    return (rgb >> 16 & 0xFF) * (masks[0] / 0xFF) + (rgb >> 8 & 0xFF) * (masks[1] / 0xFF) +
           (rgb & 0xFF) * (masks[2] / 0xFF);
}

void X11Window::present(const CRect& area) {
    if (!alive || area.isEmpty()) return;
    const uint32_t* pixels = frame.prepareSurface();
    const bool same = masks[0] == 0xFF0000 && masks[1] == 0xFF00 && masks[2] == 0xFF && lsbFirst;
    const uint32_t w = uint32_t(area.width());
    // As many rows a request as the server takes.
    const uint32_t room = xcb_get_maximum_request_length(connection) * 4 - 32;
    const int32_t rows = int32_t(room / (w * 4) > 0 ? room / (w * 4) : 1);
    for (int32_t top = area.top; top < area.bottom; top += rows) {
        const int32_t n = top + rows < area.bottom ? rows : area.bottom - top;
        band.resize(size_t(w) * size_t(n));
        for (int32_t y = 0; y < n; ++y) {
            const uint32_t* src = pixels + size_t(top + y) * frame.getWidth() + area.left;
            uint32_t* dst = &band[size_t(y) * w];
            for (uint32_t x = 0; x < w; ++x) {
                const uint32_t p = same ? src[x] : pixelOf(src[x]);
                dst[x] = lsbFirst ? p : __builtin_bswap32(p);
            }
        }
        xcb_put_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, gc, uint16_t(w), uint16_t(n),
                      int16_t(area.left), int16_t(top), 0, depth, uint32_t(band.size() * 4),
                      reinterpret_cast<const uint8_t*>(band.data()));
    }
    xcb_flush(connection);
}

void X11Window::resize(int32_t width, int32_t height) {
    if (!alive) return;
    const uint32_t size[] = {uint32_t(width > 0 ? width : 1), uint32_t(height > 0 ? height : 1)};
    declareFixedSize(uint16_t(size[0]), uint16_t(size[1]));
    xcb_configure_window(connection, window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                         size);
    xcb_flush(connection);
}

// Min and max size in WM_NORMAL_HINTS: embedders that read them (suil, and
// with it Ardour) keep the window at the frame's size instead of stretching it.
void X11Window::declareFixedSize(uint16_t width, uint16_t height) {
    constexpr uint32_t kMinSize = 1 << 4, kMaxSize = 1 << 5, kBaseSize = 1 << 8;
    // flags, x, y, width, height, min, max, increments, aspects, base, gravity
    uint32_t hints[18] = {kMinSize | kMaxSize | kBaseSize};
    hints[5] = hints[7] = hints[15] = width;
    hints[6] = hints[8] = hints[16] = height;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NORMAL_HINTS,
                        XCB_ATOM_WM_SIZE_HINTS, 32, 18, hints);
}

void X11Window::onExpose(const xcb_generic_event_t& event) {
    const auto& e = reinterpret_cast<const xcb_expose_event_t&>(event);
    const CRect exposed(e.x, e.y, e.x + e.width, e.y + e.height);
    frame.invalidate(exposed);
    paintBeyondFrame(exposed);
}

// A host may make the window larger than the frame. The window has no
// background of its own (so the frame never flickers), so what lies beyond
// the frame is filled with the colour of the artwork's bottom-right corner:
// never the stale pixels of whatever was there before.
void X11Window::paintBeyondFrame(const CRect& exposed) {
    const int32_t width = frame.getWidth(), height = frame.getHeight();
    if (width <= 0 || height <= 0) return;
    const CRect right(std::max(width, exposed.left), exposed.top, exposed.right, exposed.bottom);
    const CRect below(exposed.left, std::max(height, exposed.top), std::min(width, exposed.right),
                      exposed.bottom);
    xcb_rectangle_t parts[2];
    uint32_t count = 0;
    for (const CRect& part : {right, below})
        if (!part.isEmpty())
            parts[count++] = {int16_t(part.left), int16_t(part.top), uint16_t(part.width()),
                              uint16_t(part.height())};
    if (!count) return;
    const uint32_t edge = pixelOf(frame.prepareSurface()[size_t(width) * size_t(height) - 1]);
    xcb_change_gc(connection, gc, XCB_GC_FOREGROUND, &edge);
    xcb_poly_fill_rectangle(connection, window, gc, count, parts);
    xcb_flush(connection);
}

// Button 1 acts; 4 and 5 are the wheel's notches up and down; the middle and
// right buttons are not passed on. The server keeps sending motion to the
// window while a button is held, so no grab is needed.
void X11Window::onButtonPress(const xcb_generic_event_t& event) {
    const auto& e = reinterpret_cast<const xcb_button_press_event_t&>(event);
    const CPoint where(e.event_x, e.event_y);
    if (e.detail == 4 || e.detail == 5) {
        frame.onWheel(where, e.detail == 4 ? 1.0f : -1.0f, modifiersOf(e.state));
    } else if (e.detail == 1) {
        if (focusOnClick) takeFocus(e.time);
        frame.onMouseDown(where, kLButton | modifiersOf(e.state));
    }
}

// At the click's own time, so a focus change that came later stands; the
// focus goes back to the host's window when this one goes. Where it came from
// is kept for the keys that the window has no use for.
void X11Window::takeFocus(xcb_timestamp_t time) {
    const Focus focus = focusNow();
    if (focus.window != window) focusBefore = focus;
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, window, time);
    xcb_flush(connection);
}

X11Window::Focus X11Window::focusNow() {
    Focus now;
    xcb_get_input_focus_reply_t* reply =
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
    if (reply) now = {reply->focus, reply->revert_to};
    std::free(reply);
    return now;
}

// To the window that had the focus before the click, or the host's window if
// that was none or is gone; answers where it went.
xcb_window_t X11Window::giveFocusBack(xcb_timestamp_t time) {
    const xcb_window_t before = focusBefore.window;
    if (before != XCB_NONE && before != XCB_INPUT_FOCUS_POINTER_ROOT &&
        checked(xcb_set_input_focus_checked(connection, focusBefore.revertTo, before, time)))
        return before;
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, parent, time);
    return parent;
}

// A key the window has no use for goes to the host, as if the window had not
// asked for keys: up from the host's window to whichever ancestor asks for
// it. Where a click took the focus, the focus goes back first to the window
// that had it, and the key to that window, so that the host's shortcuts work
// again. Modifiers wait for the key they go with.
void X11Window::passOn(const xcb_key_press_event_t& e, bool press) {
    if (isModifier(keys.of(e.detail, false))) return;
    const uint32_t mask = press ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE;
    if (press && focusOnClick && focusNow().window == window)
        sendUpFrom(giveFocusBack(e.time), XCB_NONE, e, mask);
    else
        sendUpFrom(parent, window, e, mask);
    xcb_flush(connection);
}

// As the server passes an event on that a window does not ask for: to the
// first window from `from` up that some client asks it for, in that window's
// terms (a receiver finds its own window in the event, and the child on the
// way); dropped at a window that forbids passing it on, or at the root.
void X11Window::sendUpFrom(xcb_window_t from, xcb_window_t below, const xcb_key_press_event_t& e,
                           uint32_t mask) {
    for (xcb_window_t at = from; at != XCB_NONE; below = at, at = parentOf(at)) {
        xcb_get_window_attributes_reply_t* a = xcb_get_window_attributes_reply(
            connection, xcb_get_window_attributes(connection, at), nullptr);
        if (!a) return; // gone
        const uint32_t asked = a->all_event_masks, kept = a->do_not_propagate_mask;
        std::free(a);
        if (asked & mask) {
            xcb_key_press_event_t sent = e;
            sent.event = at;
            sent.child = below;
            xcb_translate_coordinates_reply_t* t = xcb_translate_coordinates_reply(
                connection, xcb_translate_coordinates(connection, e.root, at, e.root_x, e.root_y),
                nullptr);
            if (t) {
                sent.event_x = t->dst_x;
                sent.event_y = t->dst_y;
            }
            std::free(t);
            xcb_send_event(connection, 0, at, mask, reinterpret_cast<const char*>(&sent));
            return;
        }
        if (kept & mask) return;
    }
}

xcb_window_t X11Window::parentOf(xcb_window_t w) {
    xcb_query_tree_reply_t* tree =
        xcb_query_tree_reply(connection, xcb_query_tree(connection, w), nullptr);
    const xcb_window_t up = tree ? tree->parent : XCB_NONE;
    std::free(tree);
    return up;
}

void X11Window::onButtonRelease(const xcb_generic_event_t& event) {
    const auto& e = reinterpret_cast<const xcb_button_release_event_t&>(event);
    if (e.detail == 1)
        frame.onMouseUp(CPoint(e.event_x, e.event_y), kLButton | modifiersOf(e.state));
}

void X11Window::onMotion(const xcb_generic_event_t& event) {
    // Only the latest of the moves queued one after another counts.
    const xcb_generic_event_t* latest = &event;
    Event later;
    while ((lookahead = nextEvent()) && (lookahead->response_type & 0x7F) == XCB_MOTION_NOTIFY) {
        later = std::move(lookahead);
        latest = later.get();
    }
    const auto& e = reinterpret_cast<const xcb_motion_notify_event_t&>(*latest);
    frame.onMouseMoved(CPoint(e.event_x, e.event_y), buttonsOf(e.state));
}

CKeyCode X11Window::keyCodeOf(const xcb_key_press_event_t& e) const {
    const uint32_t sym = keys.of(e.detail, (e.state & XCB_MOD_MASK_SHIFT) != 0);
    CKeyCode key{0, 0, 0};
    for (const KeyMap& k : kKeys)
        if (k.sym == sym) key.virt = k.virt;
    if (!key.virt && sym >= 0x20 && sym <= 0x7E) key.character = int32_t(sym); // Latin-1 text
    if (e.state & XCB_MOD_MASK_SHIFT) key.modifier |= kModifierShift;
    if (e.state & XCB_MOD_MASK_CONTROL) key.modifier |= kModifierControl;
    if (e.state & XCB_MOD_MASK_1) key.modifier |= kModifierAlternate;
    return key;
}

void X11Window::onKeyPress(const xcb_generic_event_t& event) {
    const auto& e = reinterpret_cast<const xcb_key_press_event_t&>(event);
    if (!frame.onKeyDown(keyCodeOf(e))) passOn(e, true);
}

void X11Window::onKeyRelease(const xcb_generic_event_t& event) {
    const auto& e = reinterpret_cast<const xcb_key_release_event_t&>(event);
    if (!frame.onKeyUp(keyCodeOf(e))) passOn(e, false);
}

// The host destroyed its window, and this one with it: a gesture still open
// ends now.
void X11Window::onDestroy(const xcb_generic_event_t& event) {
    const auto& e = reinterpret_cast<const xcb_destroy_notify_event_t&>(event);
    if (e.window != window) return;
    alive = false;
    frame.onMouseCancel();
}

const X11Window::Route X11Window::kRoutes[] = {
    {XCB_EXPOSE, &X11Window::onExpose},
    {XCB_BUTTON_PRESS, &X11Window::onButtonPress},
    {XCB_BUTTON_RELEASE, &X11Window::onButtonRelease},
    {XCB_MOTION_NOTIFY, &X11Window::onMotion},
    {XCB_KEY_PRESS, &X11Window::onKeyPress},
    {XCB_KEY_RELEASE, &X11Window::onKeyRelease},
    {XCB_DESTROY_NOTIFY, &X11Window::onDestroy},
};

// Errors (type 0) of unchecked requests are among the events: none matters
// here, so none has a route.
void X11Window::handle(const xcb_generic_event_t& event) {
    const uint8_t type = event.response_type & 0x7F;
    for (const Route& r : kRoutes)
        if (r.type == type) (this->*r.handle)(event);
}

Event X11Window::nextEvent() {
    if (lookahead) return std::move(lookahead);
    if (!queued.empty()) {
        Event e = std::move(queued.front());
        queued.pop_front();
        return e;
    }
    return Event(xcb_poll_for_event(connection));
}

void X11Window::pollEvents() {
    while (Event event = nextEvent())
        handle(*event);
}

void X11Window::dispatchPendingPaint() {
    if (!alive) return;
    // Paint requests are handled now; the rest waits, in order, for the
    // next pass.
    while (Event e = Event(xcb_poll_for_event(connection)))
        queued.push_back(std::move(e));
    bool painted = false;
    for (auto it = queued.begin(); it != queued.end() && !painted;) {
        if (((*it)->response_type & 0x7F) == XCB_EXPOSE) {
            handle(**it);
            it = queued.erase(it);
            painted = true;
        } else {
            ++it;
        }
    }
    if (painted) present(CRect(0, 0, frame.getWidth(), frame.getHeight()));
}

} // namespace

std::unique_ptr<PlatformWindow> createPlatformWindow(CFrame& frame, void* parent) {
    int screen = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screen);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return nullptr; // no X server
    }
    auto window = std::make_unique<X11Window>(frame, connection, screen);
    if (!window->create(xcb_window_t(reinterpret_cast<uintptr_t>(parent)))) return nullptr;
    return window;
}
