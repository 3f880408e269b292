/*
 * Shows one half of its bitmap according to the value, and completes a whole edit, from begin to
 * end, within a single left press.
 */
#include "gui/conoffbutton.h"

COnOffButton::COnOffButton(const CRect& size, CControlListener* listener, int32_t tag,
                           CBitmap* background, int32_t style)
    : CControl(size, listener, tag, background), style(style) {}

void COnOffButton::draw(CDrawContext* context) {
    // Read once, so the image drawn and the value recorded as drawn agree even if another thread
    // sets a new one meanwhile.
    const float value = getValue();
    const CBitmap* bitmap = getBackground();
    const int32_t half = bitmap ? bitmap->getHeight() / 2 : 0;
    drawBackground(context, CPoint(0, value != 0.0f ? half : 0));
    drawnAs(value);
}

bool COnOffButton::onMouseDown(const CPoint&, int32_t buttons) {
    if (!(buttons & kLButton)) return false;
    takeFocus();
    const float v = getValue();
    setValue(v >= 1.0f || v <= -1.0f ? 0.0f : 1.0f); // by the integer part
    if (style == kUpdateBeforeListener) idleStuff();
    beginEdit();
    // Told directly rather than through changeValue, whose dirty check could stay silent once the
    // idle pass has drawn the new state.
    tellListener();
    if (style == kUpdateAfterListener) idleStuff();
    endEdit();
    return true;
}
