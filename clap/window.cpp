#include "clap/window.h"

#include <utility>

#include "editor/panel_layout.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// How often the window looks for host changes and input.
constexpr uint32_t kTickMilliseconds = 30;

#ifdef _WIN32
// startTimer uses the object's address as the timer id, so the id leads back to the window and the
// timer must stop before the object goes.
void CALLBACK onOwnTimer(HWND, UINT, UINT_PTR id, DWORD) {
    reinterpret_cast<ClapWindow*>(id)->tick();
}
#endif

} // namespace

ClapWindow::ClapWindow(ClapWindowLink link)
    : link(std::move(link)), panel({[this](int32_t index, bool started) { edit(index, started); },
                                    [this](int32_t index, float value) { change(index, value); },
                                    [this] { panel.idle(); }, true}) {}

ClapWindow::~ClapWindow() {
    close();
}

void ClapWindow::destroy() {
    close();
    if (!deferToEndOfInput()) delete this;
}

// Outside input the frame goes at once and ends its gesture itself; inside,
// it outlives the close, so the gesture is ended here.
void ClapWindow::close() {
    if (closed) return;
    stopTimer();
    panel.close();
    for (int32_t index = 0; index < kNumParams; ++index)
        if (editing[index]) edit(index, false);
    closed = true;
}

const char* ClapWindow::api() {
#ifdef _WIN32
    return kClapWindowApiWin32;
#else
    return kClapWindowApiX11;
#endif
}

bool ClapWindow::setParent(const clap_window& parent) {
    const CFrame::Delivery hostMayCloseUs; // inside register_timer
#ifdef _WIN32
    void* native = parent.win32;
#else
    void* native = reinterpret_cast<void*>(uintptr_t(parent.x11));
#endif
    if (!native || closed) return false;
    stopTimer(); // the last parent's
    // The size the host was last told, before the new parent's screen counts.
    const int32_t askedWidth = panel.getWidth(), askedHeight = panel.getHeight();
    parentWindow = native;
    panel.setScale(wantedScale());
    ParameterValues values;
    for (int32_t index = 0; index < kNumParams; ++index) {
        shown[index] = link.hostValue(index);
        setValue(values, index, shown[index]);
    }
    if (!panel.open(native, values)) return false;
    panel.getFrame()->takeFocusOnClick(); // CLAP forwards no keys: it takes its own
    const bool ticking = startTimer();
    if (closed) { // by the host, inside: its timer goes back, if the instance is still there
        stopTimer();
        return false;
    }
    if (!ticking) { // a window that never ticks would ignore every drag
        panel.close();
        return false;
    }
    panel.idle();
    if (panel.getWidth() != askedWidth || panel.getHeight() != askedHeight) askHostForSize();
    return true;
}

void ClapWindow::askHostForSize() {
    link.requestResize(uint32_t(panel.getWidth()), uint32_t(panel.getHeight()));
}

double ClapWindow::wantedScale() {
    return chooseScale({userScale(), hostScale, screen.of(parentWindow)});
}

bool ClapWindow::setHostScale(double scale) {
    hostScale = scale > 0 ? scale : 0; // NaN too
    if (panel.isOpen() && panel.setScale(wantedScale())) askHostForSize();
    return true;
}

void ClapWindow::currentSize(uint32_t& width, uint32_t& height) {
    if (!panel.isOpen()) panel.setScale(wantedScale());
    width = uint32_t(panel.getWidth());
    height = uint32_t(panel.getHeight());
}

void ClapWindow::tick() {
    const CFrame::Delivery unwinding; // what the host destroys inside goes at its end
    for (int32_t index = 0; index < kNumParams; ++index) {
        const float value = link.hostValue(index);
        if (editing[index] || value == shown[index]) continue; // the user's hand wins
        shown[index] = value;
        panel.parameterChanged(index, value);
    }
    panel.idle();
    if (!closed) link.sendWaitingEdits();
}

void ClapWindow::edit(int32_t index, bool started) {
    if (closed) return;
    editing[index] = started;
    link.sendEdit({started ? UserEdit::gestureBegin : UserEdit::gestureEnd, index, 0.0f});
}

void ClapWindow::change(int32_t index, float value) {
    if (closed) return;
    link.sendEdit({UserEdit::change, index, value});
}

bool ClapWindow::startTimer() {
#ifdef _WIN32
    auto* child = static_cast<HWND>(panel.getFrame()->getChildWindow());
    ownTimerRunning = child && SetTimer(child, reinterpret_cast<UINT_PTR>(this), kTickMilliseconds,
                                        onOwnTimer) != 0;
    return ownTimerRunning;
#else
    hostTimerRunning = link.registerHostTimer(kTickMilliseconds, hostTimer);
    return hostTimerRunning;
#endif
}

void ClapWindow::stopTimer() {
#ifdef _WIN32
    if (ownTimerRunning && panel.getFrame())
        KillTimer(static_cast<HWND>(panel.getFrame()->getChildWindow()),
                  reinterpret_cast<UINT_PTR>(this));
#else
    if (hostTimerRunning) link.unregisterHostTimer(hostTimer);
#endif
    ownTimerRunning = hostTimerRunning = false;
}
