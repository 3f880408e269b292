#include "effect/SDEditor.h"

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
    rect.top = 0;
    rect.left = 0;
    rect.bottom = kPanelHeight;
    rect.right = kPanelWidth;
}

SDEditor::~SDEditor() {
    close(); // a host that destroys the effect with its window open
}

bool SDEditor::open(void* ptr) {
    close(); // a second open without close starts over
    AEffGUIEditor::open(ptr);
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
