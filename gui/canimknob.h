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

    // Left drag (round the knob, or up/down and left/right in the linear
    // mode; Alt at the press swaps the two, Shift makes linear drags finer),
    // Ctrl+click for the default, the wheel, and the arrow keys while focused.
    bool onMouseDown(const CPoint& where, int32_t buttons) override;
    bool onMouseMoved(const CPoint& where, int32_t buttons) override;
    bool onMouseUp(const CPoint& where, int32_t buttons) override;
    void onMouseCancel() override;
    bool onWheel(const CPoint& where, float distance, int32_t buttons) override;
    bool onKeyDown(const CKeyCode& key) override;
    bool onKeyUp(const CKeyCode& key) override;
    bool wantsFocus() const override { return true; }

    // The value the angle of `where` around the centre stands for: the start
    // angle is 0, the end of the clockwise sweep 1, and the gap between them
    // gives the nearer end. NaN at the centre itself, which has no angle.
    float valueAtAngle(const CPoint& where) const;
    // A circular step further than half the range from the last accepted
    // value keeps the value at the end it came from.
    static float pinned(float value, float lastAccepted);
    // Linear drags: units moved right less units moved down, per divisor,
    // with `pixelsPerUnit` pixels to a unit.
    static float linearValue(float start, const CPoint& from, const CPoint& to, bool fine,
                             float pixelsPerUnit = 1.0f);
    // A drag of the same distance on the screen turns the knob as far at
    // every scale of the panel.
    void setPixelsPerUnit(float pixels) { pixelsPerUnit = pixels > 0 ? pixels : 1.0f; }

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
    struct Drag {
        bool active = false;
        bool linear = false;
        bool fine = false; // Shift as the last step saw it
        CPoint anchor;     // where the linear rule counts from
        CPoint last;       // the mouse at the last step
        float anchorValue = 0.0f;
        float accepted = 0.0f; // the value the last step left
    };
    void step(float value);
    void endDrag();
    // One edit of its own: a wheel notch, a key step, a Ctrl+click.
    void editOnce(float value);

    Drag drag;
    int32_t subPixmaps;
    int32_t heightOfOneImage;
    CPoint offset;
    bool inverseBitmap = false;
    float startAngle; // radians, counter-clockwise from three o'clock: 225 degrees
    float rangeAngle; // radians swept clockwise: 270 degrees
    float radius;     // pointer length: half the width
    float pixelsPerUnit = 1.0f;
    static std::atomic<int32_t> knobMode;
};
