#include "gui/conoffbutton.h"

COnOffButton::COnOffButton(const CRect& size, CControlListener* listener, int32_t tag,
                           CBitmap* background, int32_t style)
    : CControl(size, listener, tag, background), style(style) {}

void COnOffButton::draw(CDrawContext* context) {
    const float value = getValue();
    const CBitmap* bitmap = getBackground();
    const int32_t half = bitmap ? bitmap->getHeight() / 2 : 0;
    drawBackground(context, CPoint(0, value != 0.0f ? half : 0));
    drawnAs(value);
}
