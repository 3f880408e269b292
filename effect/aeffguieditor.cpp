#include "effect/aeffguieditor.h"

#include "gui/canimknob.h"
#include "gui/platform.h"

AEffGUIEditor::AEffGUIEditor(AudioEffect* effect)
    : AEffEditor(effect), nextIdleDue(systemTickCount()) {
    if (effect) effect->setEditor(this);
    // No OLE: nothing here drags and drops, and a host's COM on its threads
    // is the host's, whichever thread makes or closes the effect.
    platformEditorCreated();
}

AEffGUIEditor::~AEffGUIEditor() {
    platformEditorDestroyed();
}

bool AEffGUIEditor::getRect(ERect** r) {
    if (!r) return false;
    *r = &rect;
    return true;
}

bool AEffGUIEditor::open(void* ptr) {
    systemWindow = ptr;
    return true;
}

void AEffGUIEditor::close() {
    frame = nullptr;
}

void AEffGUIEditor::idle() {
    if (inIdleStuff || !frame) return;
    frame->idle();
}

namespace {
// The toolkit's keys have the host's values: virtual keys and modifiers pass
// as they come.
CKeyCode toolkitKey(const VstKeyCode& key) {
    return CKeyCode{key.character, key.virt, key.modifier};
}
} // namespace

bool AEffGUIEditor::onKeyDown(VstKeyCode& keyCode) {
    return frame && frame->onKeyDown(toolkitKey(keyCode));
}

bool AEffGUIEditor::onKeyUp(VstKeyCode& keyCode) {
    return frame && frame->onKeyUp(toolkitKey(keyCode));
}

bool AEffGUIEditor::setKnobMode(int32_t val) {
    CAnimKnob::setKnobMode(val);
    return true;
}

int32_t AEffGUIEditor::getKnobMode() {
    return CAnimKnob::getKnobMode();
}

void AEffGUIEditor::beginEdit(int32_t index) {
    if (effect) effect->beginEdit(index);
}

void AEffGUIEditor::endEdit(int32_t index) {
    if (effect) effect->endEdit(index);
}

void AEffGUIEditor::doIdleStuff() {
    uint32_t now = systemTickCount();
    // Signed differences keep the comparisons right across the counter's wrap.
    if (int32_t(nextIdleDue - now) > 0) {
        sleepMilliseconds(4);
        now += 4;
        if (int32_t(nextIdleDue - now) > 50) return;
    }
    idle();
    if (frame) frame->dispatchPendingPaint();
    nextIdleDue = now + 100;
    inIdleStuff = true;
    if (effect) effect->masterIdle();
    inIdleStuff = false;
}
