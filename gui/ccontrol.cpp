#include "gui/ccontrol.h"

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
