// The plug-in's LV2 window: the VST editor's panel, embedded in the host's
// parent window and driven by the host's idle calls, all on the host's UI
// thread. A user's edit writes its control port (float protocol) between the
// two touch notifications of the gesture, where the host offers them; values
// from the host (automation, presets) show at the next idle. It knows the
// plug-in only through its ports.
#include <lv2/atom/atom.h>
#include <lv2/options/options.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include <cstring>

#include "editor/panel.h"
#include "info/factory_programs.h"
#include "lv2/plugin_info.h"

namespace {

// A user's edit writes its control port between the two touch notifications;
// hosts need not echo a UI's own write, so the panel lights a clicked lamp.
// The URIDs of the scale option, where the host maps URIs.
struct ScaleOption {
    LV2_URID key = 0;
    LV2_URID floatType = 0;

    // The scale among the options; 0 where they hold none.
    double in(const LV2_Options_Option* options) const {
        for (const LV2_Options_Option* o = options; key && o && o->key; ++o)
            if (o->key == key && o->type == floatType && o->size == sizeof(float) && o->value) {
                float scale = 0;
                std::memcpy(&scale, o->value, sizeof scale);
                return scale > 0 ? scale : 0; // NaN too
            }
        return 0;
    }
};

class Window : private CAfterInput {
public:
    Window(LV2UI_Write_Function write, LV2UI_Controller controller, const LV2UI_Touch* touch,
           const LV2UI_Resize* resize, ScaleOption scaleOption, double hostScale)
        : write(write), controller(controller), touch(touch), resize(resize),
          scaleOption(scaleOption), hostScale(hostScale),
          panel({[this](int32_t index, bool started) { touchPort(index, started); },
                 [this](int32_t index, float value) { writePort(index, value); },
                 [this] { panel.idle(); }, true}) {}

    // Where the ports start; the host tells the values in force by port_event.
    bool open(void* parent) {
        parentWindow = parent;
        panel.setScale(wantedScale());
        return panel.open(parent, kFactoryPrograms[0].values);
    }
    // A new scale among the options; true where they held one.
    bool takeOptions(const LV2_Options_Option* options) {
        const double scale = scaleOption.in(options);
        if (scale <= 0) return false;
        hostScale = scale;
        if (panel.isOpen() && panel.setScale(wantedScale())) requestSize();
        return true;
    }
    LV2UI_Widget widget() const { return panel.getFrame()->getChildWindow(); }
    void portEvent(uint32_t port, uint32_t size, uint32_t format, const void* buffer);
    void idle() { panel.idle(); }
    // The host is done with the window. From inside the calls of an edit
    // (a write or touch of the control handling the input) the window goes
    // once that input has unwound, and tells the host nothing more.
    void cleanup() {
        panel.close();
        if (!deferToEndOfInput()) {
            delete this;
            return;
        }
        write = nullptr;
        touch = nullptr;
        resize = nullptr;
    }
    // The panel's size, for a host that sizes its container to the UI.
    void requestSize() const {
        if (resize) resize->ui_resize(resize->handle, panel.getWidth(), panel.getHeight());
    }

private:
    double wantedScale() { return chooseScale({userScale(), hostScale, screen.of(parentWindow)}); }
    void runAfterInput() override { delete this; }
    void touchPort(int32_t index, bool grabbed) {
        if (touch) touch->touch(touch->handle, controlPort(index), grabbed);
    }
    void writePort(int32_t index, float value) {
        if (!write) return;
        write(controller, controlPort(index), sizeof value, 0, &value);
    }

    LV2UI_Write_Function write; // null once the host cleaned up
    LV2UI_Controller controller;
    const LV2UI_Touch* touch;   // null where the host offers none, or cleaned up
    const LV2UI_Resize* resize; // null where the host offers none
    const ScaleOption scaleOption;
    double hostScale;
    void* parentWindow = nullptr;
    ScreenScaleCache screen;
    Panel panel; // a gesture still open ends when it goes
};

void Window::portEvent(uint32_t port, uint32_t size, uint32_t format, const void* buffer) {
    if (format != 0 || size != sizeof(float) || port >= kNumPorts ||
        portInfo(port).kind != PortKind::control)
        return;
    float value = 0.0f;
    std::memcpy(&value, buffer, sizeof value);
    panel.parameterChanged(portInfo(port).which, value);
}

Window* windowOf(LV2UI_Handle handle) {
    return static_cast<Window*>(handle);
}

const void* featureData(const LV2_Feature* const* features, const char* uri) {
    for (const LV2_Feature* const* f = features; f && *f; ++f)
        if ((*f)->URI && std::strcmp((*f)->URI, uri) == 0) return (*f)->data;
    return nullptr;
}

ScaleOption scaleOptionOf(const LV2_Feature* const* features) {
    const auto* map = static_cast<const LV2_URID_Map*>(featureData(features, LV2_URID__map));
    if (!map || !map->map) return {};
    return {map->map(map->handle, LV2_UI__scaleFactor), map->map(map->handle, LV2_ATOM__Float)};
}

LV2UI_Handle instantiate(const LV2UI_Descriptor*, const char* /*plugin*/, const char* /*bundle*/,
                         LV2UI_Write_Function write, LV2UI_Controller controller,
                         LV2UI_Widget* widget, const LV2_Feature* const* features) {
    void* parent = const_cast<void*>(featureData(features, LV2_UI__parent));
    const auto* touch = static_cast<const LV2UI_Touch*>(featureData(features, LV2_UI__touch));
    const auto* resize = static_cast<const LV2UI_Resize*>(featureData(features, LV2_UI__resize));
    if (!parent || !write) return nullptr; // nothing to embed the panel in, or to tell edits to
    if (touch && !touch->touch) touch = nullptr;
    if (resize && !resize->ui_resize) resize = nullptr;
    const ScaleOption scaleOption = scaleOptionOf(features);
    const auto* options =
        static_cast<const LV2_Options_Option*>(featureData(features, LV2_OPTIONS__options));
    Window* window = nullptr;
    try {
        window = new Window(write, controller, touch, resize, scaleOption, scaleOption.in(options));
    } catch (...) { // no window, and nothing escapes to the host
        return nullptr;
    }
    if (!window->open(parent)) {
        delete window;
        return nullptr;
    }
    if (widget) *widget = window->widget();
    window->requestSize();
    return window;
}

void cleanup(LV2UI_Handle handle) {
    windowOf(handle)->cleanup();
}

void portEvent(LV2UI_Handle handle, uint32_t port, uint32_t size, uint32_t format,
               const void* buffer) {
    if (buffer) windowOf(handle)->portEvent(port, size, format, buffer);
}

int idle(LV2UI_Handle handle) {
    windowOf(handle)->idle();
    return 0; // the host's parent window decides when the panel goes
}

const LV2UI_Idle_Interface kIdleInterface = {idle};

// The window reports no options; it takes a new scale.
uint32_t getOptions(LV2_Handle, LV2_Options_Option*) {
    return LV2_OPTIONS_ERR_BAD_KEY;
}
uint32_t setOptions(LV2_Handle handle, const LV2_Options_Option* options) {
    return windowOf(handle)->takeOptions(options) ? LV2_OPTIONS_SUCCESS : LV2_OPTIONS_ERR_BAD_KEY;
}

const LV2_Options_Interface kOptionsInterface = {getOptions, setOptions};

const void* extensionData(const char* uri) {
    if (!uri) return nullptr;
    if (std::strcmp(uri, LV2_UI__idleInterface) == 0) return &kIdleInterface;
    if (std::strcmp(uri, LV2_OPTIONS__interface) == 0) return &kOptionsInterface;
    return nullptr;
}

const LV2UI_Descriptor kDescriptor = {kUiUri, instantiate, cleanup, portEvent, extensionData};

} // namespace

LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor(uint32_t index) {
    return index == 0 ? &kDescriptor : nullptr;
}
