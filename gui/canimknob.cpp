#include "gui/canimknob.h"

#include <cmath>

namespace {
constexpr double kPi = 3.14159265358979323846;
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
    const float value = getValue();
    const int32_t y = imageOffset(value, subPixmaps, heightOfOneImage);
    drawBackground(context, CPoint(offset.x, offset.y + y));
    drawnAs(value);
}
