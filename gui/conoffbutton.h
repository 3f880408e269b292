// A two-state button drawn from a bitmap of two images: upper off, lower on.
#pragma once

#include <cstdint>

#include "gui/ccontrol.h"

enum COnOffButtonStyle : int32_t {
    kUpdateBeforeListener = 0, // show the new state first, then tell the listener
    kUpdateAfterListener = 1,
};

class COnOffButton : public CControl {
public:
    COnOffButton(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background,
                 int32_t style = kUpdateBeforeListener);

    void draw(CDrawContext* context) override;
    int32_t getStyle() const { return style; }

    // A left click toggles and reports, whatever the modifiers.
    bool onMouseDown(const CPoint& where, int32_t buttons) override;

private:
    int32_t style;
};
