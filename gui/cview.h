// Something with a rectangle that a frame draws and sends input to.
#pragma once

#include <cstdint>

#include "gui/cdrawcontext.h"
#include "gui/creferencecounter.h"
#include "gui/geometry.h"
#include "gui/keys.h"

class CFrame;

class CView : public CReferenceCounter {
public:
    explicit CView(const CRect& size) : size(size) {}

    virtual void draw(CDrawContext* context) = 0;

    // Dirty views are redrawn at the frame's next idle pass.
    virtual bool isDirty() const { return dirty; }
    virtual void setDirty(bool value = true) { dirty = value; }

    const CRect& getViewSize() const { return size; }
    CFrame* getFrame() const { return frame; }
    void setFrame(CFrame* owner) { frame = owner; }
    bool getMouseEnabled() const { return mouseEnabled; }
    void setMouseEnabled(bool value) { mouseEnabled = value; }
    bool getTransparency() const { return transparency; }
    void setTransparency(bool value) { transparency = value; }

    // Input from the frame, in window coordinates; each answers whether the
    // view used it. A view that takes the left button-down gets the moves and
    // the button-up that follow, or onMouseCancel when the gesture is taken
    // away (the system took the mouse, or the frame is going).
    virtual bool onMouseDown(const CPoint& /*where*/, int32_t /*buttons*/) { return false; }
    virtual bool onMouseMoved(const CPoint& /*where*/, int32_t /*buttons*/) { return false; }
    virtual bool onMouseUp(const CPoint& /*where*/, int32_t /*buttons*/) { return false; }
    virtual void onMouseCancel() {}
    // Distance in wheel notches, positive away from the user.
    virtual bool onWheel(const CPoint& /*where*/, float /*distance*/, int32_t /*buttons*/) {
        return false;
    }
    virtual bool onKeyDown(const CKeyCode& /*key*/) { return false; }
    virtual bool onKeyUp(const CKeyCode& /*key*/) { return false; }
    // Whether Tab stops at this view.
    virtual bool wantsFocus() const { return false; }

protected:
    CRect size;

private:
    CFrame* frame = nullptr;
    bool dirty = true; // a new view has never been drawn
    bool mouseEnabled = true;
    bool transparency = false;
};
