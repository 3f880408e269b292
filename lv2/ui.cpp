// The plug-in's LV2 window: the VST editor's panel, embedded in the host's
// parent window and driven by the host's idle calls, all on the host's UI
// thread. A user's edit writes its control port (float protocol) between the
// two touch notifications of the gesture, where the host offers them; values
// from the host (automation, presets) show at the next idle. It knows the
// plug-in only through its ports.
#include <lv2/ui/ui.h>

#include <cstring>

#include "editor/panel.h"
#include "info/factory_programs.h"
#include "lv2/plugin_info.h"

namespace {

class Window : public CFrameOwner, public CControlListener {
public:
    Window(LV2UI_Write_Function write, LV2UI_Controller controller, const LV2UI_Touch* touch)
        : write(write), controller(controller), touch(touch) {}
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool open(void* parent);
    LV2UI_Widget widget() const { return frame->getChildWindow(); }
    void portEvent(uint32_t port, uint32_t size, uint32_t format, const void* buffer);
    // Input first, then every changed control is redrawn and shown.
    void idle() { frame->idle(); }

    // The controls bracket each edit with their tag, and ask for a redraw
    // while they follow the mouse.
    void beginEdit(int32_t tag) override { touchPort(tag, true); }
    void endEdit(int32_t tag) override { touchPort(tag, false); }
    void doIdleStuff() override { frame->idle(); }
    void valueChanged(CDrawContext* context, CControl* control) override;

private:
    void writePort(int32_t parameter, float value);
    void touchPort(int32_t tag, bool grabbed);

    LV2UI_Write_Function write;
    LV2UI_Controller controller;
    const LV2UI_Touch* touch; // null where the host offers none
    Panel panel;
    CFrame* frame = nullptr;
};

Window::~Window() {
    // A gesture still open ends here, with its touch released.
    if (frame) frame->forget();
}

bool Window::open(void* parent) {
    frame = panel.makeFrame(parent, this);
    if (!frame) return false;
    // Where the ports start; the host tells the values in force by port_event.
    panel.addControls(frame, this, kFactoryPrograms[0].values);
    return true;
}

void Window::portEvent(uint32_t port, uint32_t size, uint32_t format, const void* buffer) {
    if (format != 0 || size != sizeof(float) || port >= kNumPorts ||
        portInfo(port).kind != PortKind::control)
        return;
    float value = 0.0f;
    std::memcpy(&value, buffer, sizeof value);
    panel.setParameter(portInfo(port).which, value);
}

void Window::valueChanged(CDrawContext* /*context*/, CControl* control) {
    const std::optional<Panel::Edit> edit = Panel::editOf(*control);
    if (!edit) return;
    writePort(edit->parameter, edit->value);
    // Hosts need not echo a UI's own write: the lamps show it as if one had.
    if (edit->parameter == kSampleRate) panel.setParameter(edit->parameter, edit->value);
    control->setDirty(true);
}

void Window::writePort(int32_t parameter, float value) {
    write(controller, controlPort(parameter), sizeof value, 0, &value);
}

void Window::touchPort(int32_t tag, bool grabbed) {
    if (touch) touch->touch(touch->handle, controlPort(Panel::parameterOfTag(tag)), grabbed);
}

Window* windowOf(LV2UI_Handle handle) {
    return static_cast<Window*>(handle);
}

const void* featureData(const LV2_Feature* const* features, const char* uri) {
    for (const LV2_Feature* const* f = features; f && *f; ++f)
        if (std::strcmp((*f)->URI, uri) == 0) return (*f)->data;
    return nullptr;
}

LV2UI_Handle instantiate(const LV2UI_Descriptor*, const char* /*plugin*/, const char* /*bundle*/,
                         LV2UI_Write_Function write, LV2UI_Controller controller,
                         LV2UI_Widget* widget, const LV2_Feature* const* features) {
    void* parent = const_cast<void*>(featureData(features, LV2_UI__parent));
    const auto* touch = static_cast<const LV2UI_Touch*>(featureData(features, LV2_UI__touch));
    if (!parent) return nullptr; // nothing to embed the panel in
    Window* window = nullptr;
    try {
        window = new Window(write, controller, touch);
    } catch (...) { // no window, and nothing escapes to the host
        return nullptr;
    }
    if (!window->open(parent)) {
        delete window;
        return nullptr;
    }
    *widget = window->widget();
    return window;
}

void cleanup(LV2UI_Handle handle) {
    delete windowOf(handle);
}

void portEvent(LV2UI_Handle handle, uint32_t port, uint32_t size, uint32_t format,
               const void* buffer) {
    windowOf(handle)->portEvent(port, size, format, buffer);
}

int idle(LV2UI_Handle handle) {
    windowOf(handle)->idle();
    return 0; // the host's parent window decides when the panel goes
}

const LV2UI_Idle_Interface kIdleInterface = {idle};

const void* extensionData(const char* uri) {
    return std::strcmp(uri, LV2_UI__idleInterface) == 0 ? &kIdleInterface : nullptr;
}

const LV2UI_Descriptor kDescriptor = {kUiUri, instantiate, cleanup, portEvent, extensionData};

} // namespace

LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor(uint32_t index) {
    return index == 0 ? &kDescriptor : nullptr;
}
