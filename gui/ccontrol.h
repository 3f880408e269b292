// A view with a value, a tag and a listener that hears of user changes.
#pragma once

#include <atomic>
#include <cstdint>

#include "gui/cbitmap.h"
#include "gui/cview.h"

class CControl;

class CControlListener {
public:
    virtual ~CControlListener() = default;
    virtual void valueChanged(CDrawContext* context, CControl* control) = 0;
    virtual int32_t controlModifierClicked(CDrawContext* /*context*/, CControl* /*control*/,
                                           int32_t /*buttons*/) {
        return 0;
    }
};

class CControl : public CView {
public:
    // The control holds its own reference to `background`.
    CControl(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background);
    ~CControl() override;

    // The host may set values from any thread; the window's thread draws them.
    virtual void setValue(float value) { this->value.store(value, std::memory_order_relaxed); }
    virtual float getValue() const { return value.load(std::memory_order_relaxed); }
    void setMin(float value) { minValue = value; }
    float getMin() const { return minValue; }
    void setMax(float value) { maxValue = value; }
    float getMax() const { return maxValue; }
    void setDefaultValue(float value) { defaultValue = value; }
    float getDefaultValue() const { return defaultValue; }
    void setWheelInc(float value) { wheelInc = value; }
    float getWheelInc() const { return wheelInc; }
    // Clamps the value into min..max.
    void bounceValue();

    void setTag(int32_t value) { tag = value; }
    int32_t getTag() const { return tag; }
    void setListener(CControlListener* value) { listener = value; }
    CControlListener* getListener() const { return listener; }

    void setBackground(CBitmap* bitmap);
    CBitmap* getBackground() const { return background; }

    // Dirty when marked, or when the value differs from the one last drawn.
    bool isDirty() const override;
    // false records the current value as drawn.
    void setDirty(bool value = true) override;

protected:
    // The user's edit of this control, as the editor that owns the frame
    // hears of it: begin and end always in pairs, with the tag.
    void beginEdit();
    void endEdit();
    bool isEditing() const { return editing; }
    // A user change: the value clamped into min..max, and told to the
    // listener only when it shows.
    void changeValue(float newValue);
    void tellListener();
    // An idle pass of the editor, so the change shows while the mouse moves.
    void idleStuff();
    void takeFocus();

    float getDrawnValue() const { return drawnValue; }
    bool isMarked() const { return CView::isDirty(); }
    // After drawing `shown`: clean, and `shown` is what the screen has. A value
    // set meanwhile from another thread keeps the control dirty.
    void drawnAs(float shown) {
        CView::setDirty(false);
        drawnValue = shown;
    }
    // The background's area at `offset` into the control's rectangle, with
    // the key colour left out when transparency is on.
    void drawBackground(CDrawContext* context, const CPoint& offset);

private:
    std::atomic<float> value{0.0f};
    float drawnValue = 0.0f;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    float defaultValue = 0.5f;
    float wheelInc = 0.1f;
    int32_t tag;
    CControlListener* listener;
    CBitmap* background = nullptr;
    bool editing = false;
};
