#include "editor/aeffguieditor.h"

#include "gui/canimknob.h"
#include "gui/platform.h"

#include <thread>

#ifdef _WIN32
#include <ole2.h>
#endif

AEffGUIEditor::AEffGUIEditor(AudioEffect* effect)
    : AEffEditor(effect), lLastTicks(systemTickCount()) {
    if (effect) effect->setEditor(this);
    platformEditorCreated();
#ifdef _WIN32
    OleInitialize(nullptr);
#endif
}

AEffGUIEditor::~AEffGUIEditor() {
#ifdef _WIN32
    OleUninitialize();
#endif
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

void AEffGUIEditor::publishFrame(CFrame* newFrame) {
    frame = newFrame;
    sharedFrame.store(newFrame);
}

void AEffGUIEditor::close() {
    // Sequentially consistent: a FrameUse either is counted before this store
    // (and waited for) or loads the null frame.
    sharedFrame.store(nullptr);
    while (sharedFrameUsers.load() != 0)
        std::this_thread::yield(); // a setParameter call lasts nanoseconds
    if (frame) frame->forget();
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
    if (int32_t(lLastTicks - now) > 0) {
        sleepMilliseconds(4);
        now += 4;
        if (int32_t(lLastTicks - now) > 50) return;
    }
    idle();
    if (frame) frame->dispatchPendingPaint();
    lLastTicks = now + 100;
    inIdleStuff = true;
    if (effect) effect->masterIdle();
    inIdleStuff = false;
}
