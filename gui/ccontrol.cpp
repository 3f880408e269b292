/*
 * Clamps and stores a control's value, tracks whether it still has to be drawn, and passes user
 * edits outward. The listener hears of values, while the frame's owner hears where an edit begins
 * and ends. Without a frame or an owner, beginEdit and endEdit only flip the editing flag.
 */
#include "gui/ccontrol.h"

#include "gui/cframe.h"

namespace {
CFrameOwner* ownerOf(const CView& view) {
    return view.getFrame() ? view.getFrame()->getOwner() : nullptr;
}
} // namespace

CControl::CControl(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background)
    : CView(size), tag(tag), listener(listener) {
    setBackground(background);
}

CControl::~CControl() {
    setBackground(nullptr);
}

void CControl::bounceValue() {
    const float v = getValue();
    if (v > maxValue)
        setValue(maxValue);
    else if (v < minValue)
        setValue(minValue);
}

void CControl::setBackground(CBitmap* bitmap) {
    // The new bitmap is counted before the old one is let go, so setting the same bitmap again
    // cannot free it in between.
    if (bitmap) bitmap->remember();
    if (background) background->forget();
    background = bitmap;
}

bool CControl::isDirty() const {
    return isMarked() || getValue() != drawnValue;
}

void CControl::setDirty(bool value) {
    CView::setDirty(value);
    if (!value) drawnValue = getValue();
}

void CControl::drawBackground(CDrawContext* context, const CPoint& offset) {
    if (!background) return;
    if (getTransparency())
        background->drawTransparent(context, size, offset);
    else
        background->draw(context, size, offset);
}

void CControl::beginEdit() {
    if (editing) return;
    // Set before the owner is called, so a nested beginEdit from its handler finds the edit
    // already open.
    editing = true;
    if (CFrameOwner* owner = ownerOf(*this)) owner->beginEdit(tag);
}

void CControl::endEdit() {
    if (!editing) return;
    editing = false;
    if (CFrameOwner* owner = ownerOf(*this)) owner->endEdit(tag);
}

void CControl::changeValue(float newValue) {
    if (!(newValue >= minValue)) newValue = minValue; // NaN too
    if (newValue > maxValue) newValue = maxValue;
    setValue(newValue);
    // isDirty is virtual, so a derived control decides which changes are large enough to be told.
    if (isDirty()) tellListener();
}

void CControl::tellListener() {
    if (listener) listener->valueChanged(nullptr, this);
}

void CControl::idleStuff() {
    if (CFrameOwner* owner = ownerOf(*this)) owner->doIdleStuff();
}

void CControl::takeFocus() {
    if (CFrame* frame = getFrame()) frame->setFocusView(this);
}
