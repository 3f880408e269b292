#include "editor/SDEditor.h"

#include "info/parameters.h"

SDEditor::SDEditor(AudioEffect* effect) : AEffGUIEditor(effect) {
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
    CFrame* newFrame = panel.makeFrame(ptr, this);
    if (!newFrame) {
        systemWindow = nullptr;
        return false;
    }
    ParameterValues values;
    for (int32_t parameter = 0; parameter < kNumParams; ++parameter)
        setValue(values, parameter, effect->getParameter(parameter));
    if (!Panel::isRateMode(values.sampleRateMode)) {
        // The plain path: the host is not told of this repair.
        effect->setParameter(kSampleRate, float(kRateModes[0].mode));
        values.sampleRateMode = currentRateMode();
    }
    panel.addControls(newFrame, this, values);
    // Only now may setParameter reach the controls.
    publishFrame(newFrame);
    return true;
}

void SDEditor::close() {
    AEffGUIEditor::close();
}

int32_t SDEditor::currentRateMode() const {
    return rateModeFromFloat(effect->getParameter(kSampleRate));
}

void SDEditor::setParameter(int32_t index, float value) {
    const FrameUse use(*this); // may come from any thread
    if (!use.frame()) return;
    // The lamps show the mode the effect stored, not the value passed.
    panel.setParameter(index, index == kSampleRate ? effect->getParameter(kSampleRate) : value);
}

void SDEditor::valueChanged(CDrawContext* /*context*/, CControl* control) {
    const std::optional<Panel::Edit> edit = Panel::editOf(*control);
    if (!edit) return;
    effect->setParameterAutomated(edit->parameter, edit->value);
    control->setDirty(true);
}

void SDEditor::beginEdit(int32_t tag) {
    AEffGUIEditor::beginEdit(Panel::parameterOfTag(tag));
}

void SDEditor::endEdit(int32_t tag) {
    AEffGUIEditor::endEdit(Panel::parameterOfTag(tag));
}
