// The editor's window content: a background, the views on it, and the one
// offscreen surface they all draw into. With a parent window the frame shows
// the surface in a child window; with none it is headless and only draws.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gui/cbitmap.h"
#include "gui/cview.h"

class PlatformWindow;

// What views may ask of whoever owns their frame: the editor.
class CFrameOwner {
public:
    virtual ~CFrameOwner() = default;
    virtual void beginEdit(int32_t index) = 0;
    virtual void endEdit(int32_t index) = 0;
    virtual void doIdleStuff() = 0;
};

// Work that waits while views handle input on this thread: a view's handler
// may call out (to a host) and be asked from there to free what the handler
// is still using.
class CAfterInput {
public:
    virtual ~CAfterInput() = default;

protected:
    // Schedules runAfterInput for the end of the input being handled on this
    // thread; false, with nothing scheduled, when none is.
    bool deferToEndOfInput();
    virtual void runAfterInput() = 0;

private:
    friend class CFrame;
    CAfterInput* nextWaiting = nullptr;
};

class CFrame : public CView {
public:
    // Held while input is delivered, by the frame and by a window back end
    // around a message that delivers several: a view's handler may close the
    // window (through the host) or ask for an idle pass, which must not read
    // the next event inside this one. When the outermost one on a thread
    // ends, the work that waited for it runs.
    class Delivery;

    CFrame(const CRect& size, void* systemWindow, CFrameOwner* owner);
    ~CFrame() override;

    // Drawn opaque at (0, 0); the frame holds its own reference.
    void setBackground(CBitmap* bitmap);
    CBitmap* getBackground() const { return background; }

    // The frame takes over the creator's reference together with one of its
    // own, and drops both when it is destroyed.
    void addView(CView* view);
    int32_t getNbViews() const { return int32_t(views.size()); }
    CView* getView(int32_t index) const;

    // A frame of another size with no views, as if new: its window takes
    // the size, and an open gesture ends. Views the input being handled may
    // still use go once it has unwound.
    void resizeAndClear(int32_t width, int32_t height);

    // Input and exposure first, then every dirty view is redrawn over the
    // background behind it, and the changed area is shown. The first pass
    // draws everything.
    void idle();
    void dispatchPendingPaint();
    // Everything: the background, then each view in the order added.
    void draw(CDrawContext* context) override;

    // Called by the window: this area must be shown again.
    void invalidate(const CRect& area);
    // The frame's pixels, fully drawn first if nothing was yet.
    const uint32_t* prepareSurface();

    // Input from the window, in window coordinates. Only the left button
    // acts: a press starts a gesture on the view under the mouse, which gets
    // the moves until the left button is released; other buttons, and the
    // wheel and keys during a gesture, are left alone. Tab and Shift+Tab move
    // the focus through the views that want it, in the order they were added.
    bool onMouseDown(const CPoint& where, int32_t buttons) override;
    bool onMouseMoved(const CPoint& where, int32_t buttons) override;
    bool onMouseUp(const CPoint& where, int32_t buttons) override;
    // Ends the gesture without a release (the system took the mouse away, or
    // the window went).
    void onMouseCancel() override;
    bool onWheel(const CPoint& where, float distance, int32_t buttons) override;
    bool onKeyDown(const CKeyCode& key) override;
    bool onKeyUp(const CKeyCode& key) override;
    // The window takes the keyboard focus when clicked: for a front end
    // whose host forwards no keys.
    void takeFocusOnClick();
    void setFocusView(CView* view) { focusView = view; }
    CView* getFocusView() const { return focusView; }

    CFrameOwner* getOwner() const { return owner; }
    void* getSystemWindow() const { return systemWindow; }
    // The frame's own child window in the parent; null when headless.
    void* getChildWindow() const;
    bool isHeadless() const { return !window; }
    int32_t getWidth() const { return size.width(); }
    int32_t getHeight() const { return size.height(); }
    const uint32_t* getSurface() const { return surface.data(); }
    uint32_t getPixel(int32_t x, int32_t y) const { return surface[size_t(y) * getWidth() + x]; }

private:
    void cancelGesture();
    CView* viewAt(const CPoint& where) const;
    bool moveFocus(bool forward);
    void redrawDirtyViews();
    void releaseRetired();
    void present();

    void* systemWindow;
    CFrameOwner* owner;
    CBitmap* background = nullptr;
    std::vector<CView*> views;
    std::vector<CView*> retired; // taken off while input was delivered
    CView* mouseView = nullptr;
    CView* focusView = nullptr;
    std::vector<uint32_t> surface;
    CDrawContext context;
    CRect pending; // drawn or exposed, not yet shown
    bool drawnOnce = false;
    int32_t delivering = 0;
    std::unique_ptr<PlatformWindow> window;
};

class CFrame::Delivery {
public:
    explicit Delivery(CFrame& frame);
    // Around a call that may deliver input to a frame inside, so that the
    // work waiting for input waits for the whole call.
    Delivery();
    ~Delivery();
    Delivery(const Delivery&) = delete;
    Delivery& operator=(const Delivery&) = delete;

private:
    friend class CAfterInput;
    CFrame* const frame;
    const bool outermost;           // of the thread
    CAfterInput* waiting = nullptr; // on the outermost: the work for its end
};
