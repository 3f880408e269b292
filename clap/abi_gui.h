// The CLAP 1.2 window extension and the host's timers and file descriptors
// that drive a window, from their published layouts.
#pragma once

#include "clap/abi.h"

// The api names below are compared as text, not by address, since host and plug-in each hold their
// own copy.
inline constexpr const char kClapExtGui[] = "clap.gui";
inline constexpr const char kClapWindowApiX11[] = "x11";
inline constexpr const char kClapWindowApiWin32[] = "win32";

// api tells which union member is valid, so compare it before reading one. guiSetParent does this
// before it passes the window on.
struct clap_window {
    const char* api;
    union {
        void* cocoa;
        void* uikit;
        unsigned long x11; // an X11 Window id
        void* win32;       // an HWND
        void* ptr;
    };
};

// The two aspect numbers are a ratio, so only their proportion counts. They matter when
// preserve_aspect_ratio is set.
struct clap_gui_resize_hints {
    bool can_resize_horizontally;
    bool can_resize_vertically;
    bool preserve_aspect_ratio;
    uint32_t aspect_ratio_width;
    uint32_t aspect_ratio_height;
};

// The host calls create first, then sizes, set_parent and show, and destroy last. Between destroy
// and the next create there is no window, so the functions that need one must cope with its
// absence.
struct clap_plugin_gui {
    bool (*is_api_supported)(const clap_plugin* plugin, const char* api, bool is_floating);
    bool (*get_preferred_api)(const clap_plugin* plugin, const char** api, bool* is_floating);
    bool (*create)(const clap_plugin* plugin, const char* api, bool is_floating);
    void (*destroy)(const clap_plugin* plugin);
    bool (*set_scale)(const clap_plugin* plugin, double scale);
    bool (*get_size)(const clap_plugin* plugin, uint32_t* width, uint32_t* height);
    bool (*can_resize)(const clap_plugin* plugin);
    bool (*get_resize_hints)(const clap_plugin* plugin, clap_gui_resize_hints* hints);
    // width and height go in as the host's wish and come out as the nearest size the plug-in
    // accepts.
    bool (*adjust_size)(const clap_plugin* plugin, uint32_t* width, uint32_t* height);
    bool (*set_size)(const clap_plugin* plugin, uint32_t width, uint32_t height);
    bool (*set_parent)(const clap_plugin* plugin, const clap_window* window);
    bool (*set_transient)(const clap_plugin* plugin, const clap_window* window);
    void (*suggest_title)(const clap_plugin* plugin, const char* title);
    bool (*show)(const clap_plugin* plugin);
    bool (*hide)(const clap_plugin* plugin);
};

struct clap_host_gui {
    void (*resize_hints_changed)(const clap_host* host);
    // True means only that the host took up the request; the new size may arrive later through
    // set_size.
    bool (*request_resize)(const clap_host* host, uint32_t width, uint32_t height);
    bool (*request_show)(const clap_host* host);
    bool (*request_hide)(const clap_host* host);
    void (*closed)(const clap_host* host, bool was_destroyed);
};

inline constexpr const char kClapExtTimerSupport[] = "clap.timer-support";

// The plug-in's half of the timers: the host calls it on the main thread for each timer registered
// below.
struct clap_plugin_timer_support {
    void (*on_timer)(const clap_plugin* plugin, clap_id timer_id);
};

struct clap_host_timer_support {
    // The host picks the id and writes it to timer_id. Keep it: on_timer tells timers apart by it,
    // and unregister_timer needs it.
    bool (*register_timer)(const clap_host* host, uint32_t period_ms, clap_id* timer_id);
    bool (*unregister_timer)(const clap_host* host, clap_id timer_id);
};

inline constexpr const char kClapExtPosixFdSupport[] = "clap.posix-fd-support";

// Used both ways: in register_fd and modify_fd they say what to watch for, in on_fd what has
// happened.
enum : uint32_t {
    kClapPosixFdRead = 1u << 0,
    kClapPosixFdWrite = 1u << 1,
    kClapPosixFdError = 1u << 2,
};

struct clap_plugin_posix_fd_support {
    void (*on_fd)(const clap_plugin* plugin, int fd, uint32_t flags);
};

struct clap_host_posix_fd_support {
    bool (*register_fd)(const clap_host* host, int fd, uint32_t flags);
    bool (*modify_fd)(const clap_host* host, int fd, uint32_t flags);
    // Unregister before closing the descriptor, as the system may give the same number to another
    // file.
    bool (*unregister_fd)(const clap_host* host, int fd);
};

#if INTPTR_MAX == INT64_MAX
// The pointer members make the union 8 bytes even where unsigned long has 4, as on 64-bit Windows.
static_assert(sizeof(clap_window) == 16, "clap_window size");
static_assert(offsetof(clap_window, x11) == 8, "clap_window layout");
static_assert(sizeof(clap_gui_resize_hints) == 12, "clap_gui_resize_hints size");
// Three bools take 3 bytes, and one byte of padding aligns the first number.
static_assert(offsetof(clap_gui_resize_hints, aspect_ratio_width) == 4, "resize hints layout");
static_assert(sizeof(clap_plugin_gui) == 15 * sizeof(void*), "clap_plugin_gui size");
// Ten functions come before it: 10 times 8. With hide at 112, the fifteenth slot, this catches a
// shifted table.
static_assert(offsetof(clap_plugin_gui, set_parent) == 80, "clap_plugin_gui layout");
static_assert(offsetof(clap_plugin_gui, hide) == 112, "clap_plugin_gui layout");
static_assert(sizeof(clap_host_gui) == 40, "clap_host_gui size");
static_assert(sizeof(clap_host_timer_support) == 16, "clap_host_timer_support size");
static_assert(sizeof(clap_host_posix_fd_support) == 24, "clap_host_posix_fd_support size");
#endif
