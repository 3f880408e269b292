// The window extension: embedded in the host's parent window only, at the
// artwork's size at the window's scale; the host sets the scale, never a
// size.
#include <cstring>

#include "clap/plugin.h"
#include "clap/window.h"
#include "editor/panel_layout.h"

namespace {

bool guiApiSupported(const clap_plugin*, const char* api, bool floating) {
    // The names are compared as strings, since the host passes its own copy of the text.
    return !floating && api && std::strcmp(api, ClapWindow::api()) == 0;
}

bool guiPreferredApi(const clap_plugin*, const char** api, bool* floating) {
    // Either pointer may be null; the other is still filled in and the answer stays true.
    if (api) *api = ClapWindow::api();
    if (floating) *floating = false;
    return true;
}

bool guiCreate(const clap_plugin* plugin, const char* api, bool floating) {
    return ClapEffect::of(plugin).createWindow(api, floating);
}

void guiDestroy(const clap_plugin* plugin) {
    // Without a window this does nothing, so a second call is harmless.
    ClapEffect::of(plugin).destroyWindow();
}

bool guiSetScale(const clap_plugin* plugin, double scale) {
    ClapWindow* window = ClapEffect::of(plugin).getWindow();
    // A scale set before guiCreate is refused, as there is no window yet to hold it.
    return window && window->setHostScale(scale);
}

bool guiSize(const clap_plugin* plugin, uint32_t* width, uint32_t* height) {
    ClapWindow* window = ClapEffect::of(plugin).getWindow();
    // The size belongs to the live window, so there is none to report before guiCreate or after
    // guiDestroy.
    if (!width || !height || !window) return false;
    window->currentSize(*width, *height);
    return true;
}

bool guiCanResize(const clap_plugin*) {
    return false;
}

bool guiResizeHints(const clap_plugin* plugin, clap_gui_resize_hints* hints) {
    // Neither direction may be resized; the current width and height stand as the ratio to keep.
    uint32_t width = 0, height = 0;
    if (!hints || !guiSize(plugin, &width, &height)) return false;
    *hints = {false, false, true, width, height};
    return true;
}

bool guiAdjustSize(const clap_plugin* plugin, uint32_t* width, uint32_t* height) {
    // The host's proposal is not read: it is overwritten with the current size.
    return guiSize(plugin, width, height);
}

bool guiSetSize(const clap_plugin*, uint32_t, uint32_t) {
    return false;
}

bool guiSetParent(const clap_plugin* plugin, const clap_window* parent) {
    // The api name is compared before the record is handed on, because it tells which kind of
    // window handle the record holds.
    ClapWindow* window = ClapEffect::of(plugin).getWindow();
    return window && parent && parent->api && std::strcmp(parent->api, ClapWindow::api()) == 0 &&
           window->setParent(*parent);
}

bool guiSetTransient(const clap_plugin*, const clap_window*) {
    return false; // embedded only
}

void guiSuggestTitle(const clap_plugin*, const char*) {}

// The host shows and hides its parent window; the panel lives in it.
bool guiShowOrHide(const clap_plugin* plugin) {
    // One function fills both the show and the hide entry of kGui; it changes nothing and only
    // tells whether a window exists.
    return ClapEffect::of(plugin).getWindow() != nullptr;
}

void timerTick(const clap_plugin* plugin, clap_id id) {
    ClapWindow* window = ClapEffect::of(plugin).getWindow();
    // A tick is dropped when the window is already gone or when the id is not that of its own
    // timer.
    if (window && window->ownsTimer(id)) window->tick();
}

} // namespace

// Filled by position: the two guiShowOrHide entries at the end are show and hide, in that order.
const clap_plugin_gui kGui = {
    guiApiSupported, guiPreferredApi, guiCreate,       guiDestroy,    guiSetScale,
    guiSize,         guiCanResize,    guiResizeHints,  guiAdjustSize, guiSetSize,
    guiSetParent,    guiSetTransient, guiSuggestTitle, guiShowOrHide, guiShowOrHide,
};

const clap_plugin_timer_support kTimerSupport = {timerTick};
