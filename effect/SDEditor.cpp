#include "effect/SDEditor.h"

#include "gui/platform.h"
#include "vst/audioeffectx.h"

#ifdef _WIN32
namespace {
// How often an open window looks at its parent's density: it changes as the
// window moves to another screen (WM_DPICHANGED reaches top-level windows).
constexpr uint32_t kScreenCheckMilliseconds = 500;
} // namespace
#endif

// The panel's verbs: a user's edit goes to the host through the effect's
// automated path, bracketed by begin and end; while a control follows the
// mouse, the base's idle pass shows it.
SDEditor::SDEditor(AudioEffect* effect)
    : AEffGUIEditor(effect), panel({[this](int32_t index, bool started) {
                                        if (started)
                                            beginEdit(index);
                                        else
                                            endEdit(index);
                                    },
                                    [this](int32_t index, float value) {
                                        this->effect->setParameterAutomated(index, value);
                                    },
                                    [this] { doIdleStuff(); }}) {
    takePanelSize();
}

double SDEditor::wantedScale(void* parent) {
    if (exactScale > 0) return drawnScale(exactScale);
    return chooseScale({userScale(), hostScale, screen.of(parent)});
}

void SDEditor::takePanelSize() {
    rect.top = 0;
    rect.left = 0;
    rect.bottom = int16_t(panel.getHeight());
    rect.right = int16_t(panel.getWidth());
}

bool SDEditor::getRect(ERect** r) {
    if (!isOpen()) {
        panel.setScale(wantedScale(nullptr));
        takePanelSize();
    }
    return AEffGUIEditor::getRect(r);
}

void SDEditor::setHostScale(float scale) {
    hostScale = scale > 0 ? scale : 0; // NaN too
    if (isOpen()) rescaleOpenWindow();
}

void SDEditor::rescaleOpenWindow() {
    if (!panel.setScale(wantedScale(systemWindow))) return;
    takePanelSize();
    askHostForSize();
}

void SDEditor::askHostForSize() {
    static_cast<AudioEffectX*>(effect)->sizeWindow(rect.right, rect.bottom);
}

void SDEditor::idle() {
#ifdef _WIN32
    const uint32_t now = systemTickCount();
    if (isOpen() && int32_t(now - nextScreenCheck) >= 0) {
        nextScreenCheck = now + kScreenCheckMilliseconds;
        screen.forget();
        rescaleOpenWindow();
    }
#endif
    AEffGUIEditor::idle();
}

SDEditor::~SDEditor() {
    close(); // a host that destroys the effect with its window open
}

bool SDEditor::open(void* ptr) {
    close(); // a second open without close starts over
    AEffGUIEditor::open(ptr);
    const ERect asked = rect; // the size the host last read
    panel.setScale(wantedScale(ptr));
    takePanelSize();
    if (!panel.openFrame(ptr)) {
        systemWindow = nullptr;
        return false;
    }
    ParameterValues values;
    for (int32_t parameter = 0; parameter < kNumParams; ++parameter)
        setValue(values, parameter, effect->getParameter(parameter));
    if (!findRateMode(rateModeOf(values))) {
        // The plain path: the host is not told of this repair.
        effect->setParameter(kSampleRate, float(kRateModes[0].mode));
        setValue(values, kSampleRate, float(currentRateMode()));
    }
    // Until the controls are all there, setParameter reaches none of them.
    panel.addControls(values, this);
    setFrame(panel.getFrame());
    if (asked.right != rect.right || asked.bottom != rect.bottom) askHostForSize();
    return true;
}

void SDEditor::close() {
    AEffGUIEditor::close();
    panel.close();
}

int32_t SDEditor::currentRateMode() const {
    return rateModeFromFloat(effect->getParameter(kSampleRate));
}

void SDEditor::setParameter(int32_t index, float value) {
    // The lamps show the mode the effect stored, not the value passed.
    panel.parameterChanged(index, index == kSampleRate ? effect->getParameter(kSampleRate) : value);
}

void SDEditor::valueChanged(CDrawContext* context, CControl* control) {
    panel.valueChanged(context, control);
}
