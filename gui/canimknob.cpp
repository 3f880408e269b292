/*
 * Turns left drags, wheel notches and arrow keys into a knob value, and draws that value as one
 * image of a vertical strip. A press opens an edit and fills in `drag`, moves go through step(),
 * and endDrag() closes the edit on release or cancel. Wheel, keys and Ctrl+click use editOnce(), a
 * whole edit in one call; wheel and keys are refused while a drag is active, whose edit is still
 * open.
 */
#include "gui/canimknob.h"

#include <cmath>

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr float kLinearPixels = 200.0f;
constexpr float kFineLinearPixels = 300.0f;
constexpr float kFineFactor = 0.1f;     // Shift on the wheel and the arrows
constexpr int32_t kFarOffset = 1 << 30; // past any strip, still safe to add to

int32_t truncated(double v) {
    if (!(v > -2e9 && v < 2e9)) return 0; // NaN and values far off the knob
    return int32_t(v);
}
} // namespace

std::atomic<int32_t> CAnimKnob::knobMode{kCircularMode};

CAnimKnob::CAnimKnob(const CRect& size, CControlListener* listener, int32_t tag, int32_t subPixmaps,
                     int32_t heightOfOneImage, CBitmap* background, const CPoint& offset)
    : CControl(size, listener, tag, background), subPixmaps(subPixmaps),
      heightOfOneImage(heightOfOneImage), offset(offset), startAngle(float(kPi * 5.0 / 4.0)),
      rangeAngle(float(kPi * 3.0 / 2.0)), radius(float(size.width()) / 2.0f) {}

// With 5 images of 40 rows, range is 160: value 0.6 gives 96, rounded down to 80, the third image.
// Value 1 gives 160, the last image, without rounding.
int32_t CAnimKnob::imageOffset(float value, int32_t subPixmaps, int32_t heightOfOneImage) {
    if (!(value >= 0.0f) || heightOfOneImage <= 0) return 0; // NaN too
    const int32_t range = heightOfOneImage * (subPixmaps - 1);
    const float product = value * float(range);
    // Beyond the last image: drawn as far as the strip reaches.
    if (product >= float(kFarOffset)) return kFarOffset;
    int32_t y = int32_t(product);
    if (y < range) y -= y % heightOfOneImage;
    return y;
}

// The angle falls as the value rises, which is clockwise, and the sine is subtracted because y
// grows downwards. With radius 20, value 0 ends at (6, 34), lower left, and 0.5 at (20, 0), the
// top.
CPoint CAnimKnob::pointerEnd(float value) const {
    const double a = double(startAngle) - double(rangeAngle) * double(value);
    const double r = radius;
    return CPoint(truncated(r + std::cos(a) * r + 0.5), truncated(r - std::sin(a) * r + 0.5));
}

bool CAnimKnob::isDirty() const {
    if (isMarked()) return true;
    const float value = getValue();
    const float drawn = getDrawnValue();
    if (value == drawn) return false;
    return pointerEnd(value) != pointerEnd(drawn);
}

void CAnimKnob::draw(CDrawContext* context) {
    // Read once, since another thread may set the value during the draw; drawnAs() must record the
    // value whose image was drawn.
    const float value = getValue();
    const int32_t y = imageOffset(value, subPixmaps, heightOfOneImage);
    drawBackground(context, CPoint(offset.x, offset.y + y));
    drawnAs(value);
}

float CAnimKnob::valueAtAngle(const CPoint& where) const {
    const double dx = double(where.x) - (double(size.left) + size.width() / 2.0);
    const double dy = (double(size.top) + size.height() / 2.0) - double(where.y);
    if (dx == 0.0 && dy == 0.0) return std::nanf("");
    // The clockwise angle from the start. Straight up is 225 - 90 = 135 degrees out of 270, so
    // 0.5. In the 90 degree gap, 300 gives 1 and 330 gives 0.
    double turned = std::fmod(double(startAngle) - std::atan2(dy, dx), 2.0 * kPi);
    if (turned < 0.0) turned += 2.0 * kPi;
    const double range = rangeAngle;
    if (turned <= range) return float(turned / range);
    return turned - range < (2.0 * kPi - range) / 2.0 ? 1.0f : 0.0f;
}

// From 0.95, a pointer that crosses the gap to 0.02 is 0.93 away, so the result is 1 instead of a
// drop to the bottom.
float CAnimKnob::pinned(float value, float lastAccepted) {
    if (std::fabs(value - lastAccepted) <= 0.5f) return value;
    return lastAccepted > 0.5f ? 1.0f : 0.0f;
}

float CAnimKnob::linearValue(float start, const CPoint& from, const CPoint& to, bool fine,
                             float pixelsPerUnit) {
    const float moved = float((to.x - from.x) - (to.y - from.y)) / pixelsPerUnit;
    return start + moved / (fine ? kFineLinearPixels : kLinearPixels);
}

void CAnimKnob::step(float value) {
    changeValue(value);
    // Read back because changeValue() clamps: the next pinned() or new anchor must start from the
    // value the control really holds.
    drag.accepted = getValue();
    idleStuff();
}

bool CAnimKnob::onMouseDown(const CPoint& where, int32_t buttons) {
    if (!(buttons & kLButton)) return false;
    takeFocus();
    // Ctrl has to be the sole modifier; with Shift or Alt as well, the press starts a drag.
    if ((buttons & (kShift | kControl | kAlt)) == kControl) {
        editOnce(getDefaultValue());
        return true;
    }
    beginEdit();
    drag.active = true;
    drag.linear = (getKnobMode() == kLinearMode) != ((buttons & kAlt) != 0);
    drag.fine = (buttons & kShift) != 0;
    drag.anchor = drag.last = where;
    drag.anchorValue = drag.accepted = getValue();
    if (!drag.linear) {
        const float v = valueAtAngle(where); // the value jumps to the clicked angle
        step(std::isnan(v) ? getValue() : v);
    }
    return true;
}

bool CAnimKnob::onMouseMoved(const CPoint& where, int32_t buttons) {
    if (!drag.active) return false;
    if (drag.linear) {
        const bool fine = (buttons & kShift) != 0;
        // After 40 units 0.2 has been added; with the old anchor, pressing Shift would recount
        // them as 0.133 and the value would jump back.
        if (fine != drag.fine) { // Shift changed: go on from here at the new rate
            drag.fine = fine;
            drag.anchor = drag.last;
            drag.anchorValue = drag.accepted;
        }
        drag.last = where;
        // Counted from the anchor, not from the previous step, so after overshooting an end the
        // mouse must come back the same distance before the value moves.
        step(linearValue(drag.anchorValue, drag.anchor, where, fine, pixelsPerUnit));
    } else {
        drag.last = where;
        const float v = valueAtAngle(where);
        // pinned() would turn NaN into 0 or 1, so at the centre the value is left alone.
        if (!std::isnan(v)) step(pinned(v, drag.accepted));
    }
    return true;
}

void CAnimKnob::endDrag() {
    if (!drag.active) return;
    // Cleared before endEdit(), so a call that comes back here from it finds no drag and the edit
    // is closed once.
    drag.active = false;
    endEdit();
}

bool CAnimKnob::onMouseUp(const CPoint&, int32_t) {
    const bool was = drag.active;
    endDrag();
    return was;
}

void CAnimKnob::onMouseCancel() {
    endDrag();
}

void CAnimKnob::editOnce(float value) {
    beginEdit();
    changeValue(value);
    endEdit();
}

bool CAnimKnob::onWheel(const CPoint&, float distance, int32_t buttons) {
    if (distance == 0.0f || drag.active) return false;
    takeFocus();
    const float inc = getWheelInc() * ((buttons & kShift) ? kFineFactor : 1.0f);
    editOnce(getValue() + distance * inc);
    return true;
}

namespace {
// +1 or -1 for the arrows, with Shift alone allowed beside them; 0 otherwise.
int arrowDirection(const CKeyCode& key) {
    if (key.modifier & ~kModifierShift) return 0;
    switch (key.virt) {
    case kVirtualKeyUp:
    case kVirtualKeyRight:
        return 1;
    case kVirtualKeyDown:
    case kVirtualKeyLeft:
        return -1;
    default:
        return 0;
    }
}
} // namespace

bool CAnimKnob::onKeyDown(const CKeyCode& key) {
    const int direction = arrowDirection(key);
    if (!direction || drag.active) return false;
    const float inc = getWheelInc() * ((key.modifier & kModifierShift) ? kFineFactor : 1.0f);
    editOnce(getValue() + float(direction) * inc);
    return true;
}

bool CAnimKnob::onKeyUp(const CKeyCode& key) {
    return arrowDirection(key) != 0; // the release of a key that was used
}
