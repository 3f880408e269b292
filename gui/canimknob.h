// A rotary knob drawn as one of a strip of images stacked top to bottom.
#pragma once

#include <atomic>
#include <cstdint>

#include "gui/ccontrol.h"

// How drags turn mouse movement into a value; one mode for every knob.
enum CKnobMode : int32_t {
    kCircularMode = 0,
    kRelativCircularMode = 1,
    kLinearMode = 2,
};

class CAnimKnob : public CControl {
public:
    CAnimKnob(const CRect& size, CControlListener* listener, int32_t tag, int32_t subPixmaps,
              int32_t heightOfOneImage, CBitmap* background, const CPoint& offset = CPoint());

    void draw(CDrawContext* context) override;
    // An unmarked knob is dirty only once its pointer end moved a whole pixel.
    bool isDirty() const override;

    // Vertical offset into the strip of the image that shows `value`.
    static int32_t imageOffset(float value, int32_t subPixmaps, int32_t heightOfOneImage);
    // Pointer end for `value`, relative to the knob's top-left corner.
    CPoint pointerEnd(float value) const;

    int32_t getSubPixmaps() const { return subPixmaps; }
    int32_t getHeightOfOneImage() const { return heightOfOneImage; }
    float getStartAngle() const { return startAngle; }
    float getRangeAngle() const { return rangeAngle; }
    bool getInverseBitmap() const { return inverseBitmap; }

    static void setKnobMode(int32_t mode) { knobMode.store(mode, std::memory_order_relaxed); }
    static int32_t getKnobMode() { return knobMode.load(std::memory_order_relaxed); }

private:
    int32_t subPixmaps;
    int32_t heightOfOneImage;
    CPoint offset;
    bool inverseBitmap = false;
    float startAngle; // radians, counter-clockwise from three o'clock: 225 degrees
    float rangeAngle; // radians swept clockwise: 270 degrees
    float radius;     // pointer length: half the width
    static std::atomic<int32_t> knobMode;
};
