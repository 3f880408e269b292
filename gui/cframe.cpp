/*
 * Draws a list of views over a background into an offscreen surface it owns, and passes mouse and
 * key input to them. Mouse handlers and key presses run inside a Delivery, which holds a reference
 * on the frame and delays the release of removed views, because a handler may close the window or
 * clear the views. A view that accepts a press is kept in mouseView and gets the moves until the
 * gesture ends. Changed areas gather in `pending` until present() hands them to the platform
 * window.
 */
#include "gui/cframe.h"

#include <algorithm>

#include "gui/platform.h"

namespace {
int32_t nonNegative(int32_t v) {
    return std::max(v, 0);
}

bool isTab(const CKeyCode& key) {
    return key.virt == kVirtualKeyTab && (key.modifier & ~kModifierShift) == 0;
}
} // namespace

// The thread's slot holds its outermost delivery, which keeps the work that
// waits for its end.
bool CAfterInput::deferToEndOfInput() {
    auto* outermost = static_cast<CFrame::Delivery*>(threadSlot());
    if (!outermost) return false;
    // The link lives in the object itself, so it may be queued once at a time. Work is pushed at
    // the head and so runs in reverse order of arrival.
    nextWaiting = outermost->waiting;
    outermost->waiting = this;
    return true;
}

CFrame::Delivery::Delivery(CFrame& frame) : frame(&frame), outermost(!threadSlot()) {
    frame.remember();
    ++frame.delivering;
    if (outermost) setThreadSlot(this);
}

// Without a frame there is nothing to keep alive, but work on this thread can still be deferred to
// its end.
CFrame::Delivery::Delivery() : frame(nullptr), outermost(!threadSlot()) {
    if (outermost) setThreadSlot(this);
}

CFrame::Delivery::~Delivery() {
    if (frame) {
        if (--frame->delivering == 0) frame->releaseRetired();
        frame->forget(); // the last reference if the window was closed meanwhile
    }
    if (!outermost) return;
    // Cleared first, so a Delivery opened by the waiting work counts as outermost and runs its own
    // list.
    setThreadSlot(nullptr);
    while (CAfterInput* work = waiting) {
        waiting = work->nextWaiting;
        work->runAfterInput(); // may free the work itself
    }
}

CFrame::CFrame(const CRect& size, void* systemWindow, CFrameOwner* owner)
    : CView(CRect(0, 0, nonNegative(size.width()), nonNegative(size.height()))),
      systemWindow(systemWindow), owner(owner),
      surface(size_t(nonNegative(size.width())) * size_t(nonNegative(size.height())), 0u),
      context(surface.data(), this->size.width(), this->size.height()) {
    // Comes last, so the platform window is given a frame whose surface and context are ready.
    if (systemWindow) window = createPlatformWindow(*this, systemWindow);
}

CFrame::~CFrame() {
    cancelGesture(); // a gesture still open is ended, so its edit is closed
    window.reset();
    retired.insert(retired.end(), views.begin(), views.end());
    releaseRetired();
    setBackground(nullptr);
}

void CFrame::setBackground(CBitmap* bitmap) {
    // The new bitmap is taken before the old one is dropped: if both are the same, the reverse
    // order could free it.
    if (bitmap) bitmap->remember();
    if (background) background->forget();
    background = bitmap;
    drawnOnce = false;
}

// A view may be added once: each add takes one reference, but releaseRetired() drops two. The
// second is the creator's, who must not drop it again.
void CFrame::addView(CView* view) {
    if (!view) return;
    view->remember();
    view->setFrame(this);
    views.push_back(view);
}

void CFrame::releaseRetired() {
    for (CView* view : retired) {
        view->forget(); // the frame's own reference
        view->forget(); // the creator's, handed over by addView
    }
    retired.clear();
}

void CFrame::resizeAndClear(int32_t width, int32_t height) {
    cancelGesture();
    focusView = nullptr;
    retired.insert(retired.end(), views.begin(), views.end());
    views.clear();
    // Inside a Delivery a removed view may still have a handler running, so the release waits
    // until `delivering` is back to 0.
    if (!delivering) releaseRetired();
    size = CRect(0, 0, nonNegative(width), nonNegative(height));
    surface.assign(size_t(size.width()) * size_t(size.height()), 0u);
    // assign() may move the pixels, and the old context would then point to freed memory.
    context = CDrawContext(surface.data(), size.width(), size.height());
    drawnOnce = false;
    pending = CRect();
    if (window) window->resize(size.width(), size.height());
}

CView* CFrame::getView(int32_t index) const {
    return index >= 0 && index < getNbViews() ? views[size_t(index)] : nullptr;
}

void CFrame::draw(CDrawContext* target) {
    if (background) background->draw(target, size);
    for (CView* view : views)
        view->draw(target);
    setDirty(false);
}

void CFrame::redrawDirtyViews() {
    for (CView* view : views) {
        if (!view->isDirty()) continue;
        // The background is read at the view's own position, so a view at (30, 40) gets the
        // panel's pixels from (30, 40) and the picture lines up.
        const CRect& area = view->getViewSize();
        // The panel behind the view first, so left-out pixels show it.
        if (background) background->draw(&context, area, CPoint(area.left, area.top));
        view->draw(&context);
        invalidate(area);
    }
}

// Later calls return the surface without drawing it all again. The pointer holds until
// resizeAndClear() reassigns the surface.
const uint32_t* CFrame::prepareSurface() {
    if (!drawnOnce) {
        draw(&context);
        drawnOnce = true;
        invalidate(size);
    }
    return surface.data();
}

void CFrame::idle() {
    // Events are not read inside the handler of another one.
    const bool read = window && !delivering;
    // Opened after `read` is worked out, because it raises `delivering` itself. An idle pass from
    // inside a handler thus redraws and presents but does not poll.
    const Delivery delivery(*this);
    if (read) window->pollEvents();
    // The Delivery above holds one reference, so a count of 1 means that nobody else holds the
    // frame.
    if (getNbReference() > 1) { // not closed by a handler meanwhile
        if (drawnOnce)
            redrawDirtyViews();
        else
            prepareSurface();
        present();
    }
}

void* CFrame::getChildWindow() const {
    return window ? window->nativeWindow() : nullptr;
}

void CFrame::takeFocusOnClick() {
    if (window) window->takeFocusOnClick();
}

void CFrame::dispatchPendingPaint() {
    if (window) window->dispatchPendingPaint();
}

void CFrame::invalidate(const CRect& area) {
    pending = pending.united(area.intersected(size));
}

void CFrame::present() {
    if (pending.isEmpty()) return;
    const CRect area = pending;
    // Emptied before the call, so an area invalidated during it is kept for the next one.
    pending = CRect();
    if (window) window->present(area);
}

// A view with the mouse disabled is passed over, and the input goes to the one beneath it.
CView* CFrame::viewAt(const CPoint& where) const {
    // Views added later lie on top.
    for (auto it = views.rbegin(); it != views.rend(); ++it)
        if ((*it)->getMouseEnabled() && (*it)->getViewSize().pointInside(where)) return *it;
    return nullptr;
}

bool CFrame::onMouseDown(const CPoint& where, int32_t buttons) {
    if (!(buttons & kLButton) || mouseView) return false;
    const Delivery delivery(*this);
    CView* view = viewAt(where);
    if (!view || !view->onMouseDown(where, buttons)) return false;
    // If the handler called resizeAndClear(), mouseView was still unset and the gesture could not
    // be cancelled there. The view is still alive, as the Delivery holds back its release.
    if (std::find(views.begin(), views.end(), view) == views.end()) {
        view->onMouseCancel(); // taken off inside: its gesture ends there
        return true;
    }
    mouseView = view;
    return true;
}

bool CFrame::onMouseMoved(const CPoint& where, int32_t buttons) {
    const Delivery delivery(*this);
    // There is no hit test, so a drag goes on when the mouse leaves the view's area.
    return mouseView && mouseView->onMouseMoved(where, buttons);
}

bool CFrame::onMouseUp(const CPoint& where, int32_t buttons) {
    if (!(buttons & kLButton) || !mouseView) return false;
    const Delivery delivery(*this);
    CView* view = mouseView;
    // Cleared first, so a resizeAndClear() from the handler does not also cancel the gesture that
    // is ending.
    mouseView = nullptr;
    return view->onMouseUp(where, buttons);
}

void CFrame::onMouseCancel() {
    if (!mouseView) return;
    const Delivery delivery(*this);
    cancelGesture();
}

void CFrame::cancelGesture() {
    if (!mouseView) return;
    CView* view = mouseView;
    mouseView = nullptr;
    view->onMouseCancel();
}

bool CFrame::onWheel(const CPoint& where, float distance, int32_t buttons) {
    if (mouseView) return false;
    const Delivery delivery(*this);
    CView* view = viewAt(where);
    return view && view->onWheel(where, distance, buttons);
}

bool CFrame::moveFocus(bool forward) {
    const int32_t n = getNbViews();
    if (n == 0) return false;
    int32_t at = -1;
    for (int32_t i = 0; i < n; ++i)
        if (views[size_t(i)] == focusView) at = i;
    if (at < 0) at = forward ? -1 : n; // nothing focused: start at an end
    for (int32_t step = 1; step <= n; ++step) {
        // In C++ % keeps the sign, hence the added n: with 3 views, going back from index 0 gives
        // (-1 + 3) % 3 = 2. Step n returns to the starting view, so a lone focusable view keeps
        // the focus and the call still succeeds.
        CView* view = views[size_t(((at + (forward ? step : -step)) % n + n) % n)];
        if (view->wantsFocus()) {
            focusView = view;
            return true;
        }
    }
    return false;
}

bool CFrame::onKeyDown(const CKeyCode& key) {
    if (mouseView) return false;
    const Delivery delivery(*this);
    if (isTab(key)) return moveFocus(!(key.modifier & kModifierShift));
    return focusView && focusView->onKeyDown(key);
}

bool CFrame::onKeyUp(const CKeyCode& key) {
    if (mouseView) return false;
    if (isTab(key)) {
        // The same condition under which moveFocus() succeeds, so the press and the release of Tab
        // are reported alike.
        for (CView* view : views)
            if (view->wantsFocus()) return true; // the release of a Tab that moved the focus
        return false;
    }
    return focusView && focusView->onKeyUp(key);
}
