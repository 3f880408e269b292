// The adapter between the plug-in interface's editor and our GUI toolkit:
// redraws the frame that its subclass opens on idle, and passes edits and
// keys along.
#pragma once

#include <cstdint>

#include "gui/cframe.h"
#include "vst/aeffeditor.h"
#include "vst/audioeffect.h"

class AEffGUIEditor : public AEffEditor, private CAfterInput {
public:
    explicit AEffGUIEditor(AudioEffect* effect);
    ~AEffGUIEditor() override;

    bool getRect(ERect** rect) override;
    bool open(void* ptr) override;
    void close() override;
    bool isOpen() override { return frame != nullptr; }
    void idle() override;
    bool onKeyDown(VstKeyCode& keyCode) override;
    bool onKeyUp(VstKeyCode& keyCode) override;
    bool setKnobMode(int32_t val) override;
    bool destroyEffectLater() override { return deferToEndOfInput(); }

    // The effect calls this after storing a parameter, from any thread.
    virtual void setParameter(int32_t /*index*/, float /*value*/) {}
    // A user's edit of a parameter, told to the host through the effect.
    virtual void beginEdit(int32_t index);
    virtual void endEdit(int32_t index);
    // An idle pass that controls ask for while they follow the mouse: at most
    // one in about 100 ms, and none while the host's idle callback runs.
    virtual void doIdleStuff();

    CFrame* getFrame() const { return frame; }
    static int32_t getKnobMode();

protected:
    // The host closed the effect while input was being handled.
    void runAfterInput() override { delete effect; }

    // The frame that the subclass made in open and destroys in close; the
    // window's thread only.
    void setFrame(CFrame* newFrame) { frame = newFrame; }

    ERect rect{};
    CFrame* frame = nullptr;
    uint32_t nextIdleDue; // ticks when the next doIdleStuff pass may run
    bool inIdleStuff = false;
};
