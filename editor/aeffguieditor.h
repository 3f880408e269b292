// The adapter between the plug-in interface's editor and our GUI toolkit: owns
// the frame while the window is open, redraws it on idle, and passes edits
// and keys along.
#pragma once

#include <atomic>
#include <cstdint>

#include "gui/cframe.h"
#include "vst/aeffeditor.h"
#include "vst/audioeffect.h"

class AEffGUIEditor : public AEffEditor, public CFrameOwner {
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

    // The effect calls this after storing a parameter, from any thread.
    virtual void setParameter(int32_t /*index*/, float /*value*/) {}
    void beginEdit(int32_t index) override;
    void endEdit(int32_t index) override;
    // An idle pass that controls ask for while they follow the mouse: at most
    // one in about 100 ms, and none while the host's idle callback runs.
    void doIdleStuff() override;

    CFrame* getFrame() const { return frame; }
    static int32_t getKnobMode();

protected:
    // The frame as a call from another thread (a host's setParameter) sees it.
    // Such a call holds a FrameUse while it touches controls; close() takes the
    // frame away from new users and waits for the running ones before it frees
    // anything, so no control is used after it is gone.
    class FrameUse {
    public:
        explicit FrameUse(AEffGUIEditor& editor) : users(editor.sharedFrameUsers) {
            users.fetch_add(1);
            current = editor.sharedFrame.load();
        }
        ~FrameUse() { users.fetch_sub(1); }
        FrameUse(const FrameUse&) = delete;
        FrameUse& operator=(const FrameUse&) = delete;
        CFrame* frame() const { return current; }

    private:
        std::atomic<int32_t>& users;
        CFrame* current;
    };

    // Makes a finished frame the editor's, for this thread and for others.
    void publishFrame(CFrame* newFrame);

    ERect rect{};
    CFrame* frame = nullptr;
    uint32_t lLastTicks; // when the next doIdleStuff pass is due
    bool inIdleStuff = false;

private:
    std::atomic<CFrame*> sharedFrame{nullptr};
    std::atomic<int32_t> sharedFrameUsers{0};
};
