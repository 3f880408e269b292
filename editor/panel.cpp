#include "editor/panel.h"

#include <thread>
#include <utility>

#include "resources/resource_ids.h"

namespace {

CRect rectOf(const ControlPlace& place) {
    return CRect(place.left, place.top, place.right, place.bottom);
}

CColor colorOf(const KeyColor& key) {
    return CColor{key.red, key.green, key.blue, 255};
}

bool isRateMode(int32_t mode) {
    return findRateMode(mode) != nullptr;
}

bool isKnobParameter(int32_t tag) {
    for (const ControlPlace& place : kKnobPlaces)
        if (place.tag == tag) return true;
    return false;
}

// A knob's tag is its parameter; a lamp's is the rate mode it selects.
int32_t parameterOfTag(int32_t tag) {
    return isRateMode(tag) ? int32_t(kSampleRate) : tag;
}

} // namespace

class Panel::ControlUse {
public:
    explicit ControlUse(Panel& panel) : users(panel.sharedFrameUsers) {
        users.fetch_add(1);
        current = panel.sharedFrame.load();
    }
    ~ControlUse() { users.fetch_sub(1); }
    ControlUse(const ControlUse&) = delete;
    ControlUse& operator=(const ControlUse&) = delete;
    CFrame* frame() const { return current; }

private:
    std::atomic<int32_t>& users;
    CFrame* current;
};

Panel::Panel(PanelFrontEnd frontEnd)
    : frontEnd(std::move(frontEnd)), backgroundBitmap(new CBitmap(kBitmapBackground)),
      knobBitmap(new CBitmap(kBitmapKnobStrip)), lampBitmap(new CBitmap(kBitmapRateLamp)) {}

Panel::~Panel() {
    close();
    backgroundBitmap->forget();
    knobBitmap->forget();
    lampBitmap->forget();
}

bool Panel::open(void* parent, const ParameterValues& values) {
    if (!openFrame(parent)) return false;
    addControls(values);
    return true;
}

bool Panel::openFrame(void* parent) {
    close();
    auto* newFrame = new CFrame(
        CRect(0, 0, backgroundBitmap->getWidth(), backgroundBitmap->getHeight()), parent, this);
    if (parent && newFrame->isHeadless()) {
        // No window could be made in that parent: refused, with nothing left.
        newFrame->forget();
        return false;
    }
    frame = newFrame;
    return true;
}

void Panel::addControls(const ParameterValues& values, CControlListener* listener) {
    frame->setBackground(backgroundBitmap);
    knobBitmap->setTransparentColor(colorOf(kKnobKeyColor));
    lampBitmap->setTransparentColor(colorOf(kLampKeyColor));
    if (!listener) listener = this;
    addKnobs(values, listener);
    addLamps(rateModeOf(values), listener);
    // Only now may values from other threads reach the controls.
    sharedFrame.store(frame);
}

void Panel::close() {
    // Sequentially consistent: a ControlUse either is counted before this
    // store (and waited for) or loads the null frame.
    sharedFrame.store(nullptr);
    while (sharedFrameUsers.load() != 0)
        std::this_thread::yield(); // a parameterChanged call lasts nanoseconds
    if (frame) frame->forget();
    frame = nullptr;
}

void Panel::addKnobs(const ParameterValues& values, CControlListener* listener) {
    for (int32_t i = 0; i < kNumKnobs; ++i) {
        const ControlPlace& place = kKnobPlaces[i];
        auto* knob = new CAnimKnob(rectOf(place), listener, place.tag, kKnobImages, kKnobImageSize,
                                   knobBitmap, CPoint(0, 0));
        knobs[i] = knob;
        knob->setValue(valueOf(values, place.tag));
        knob->setTransparency(true);
        frame->addView(knob);
    }
}

void Panel::addLamps(int32_t rateMode, CControlListener* listener) {
    for (int32_t i = 0; i < kNumLamps; ++i) {
        const ControlPlace& place = kLampPlaces[i];
        auto* lamp =
            new COnOffButton(rectOf(place), listener, place.tag, lampBitmap, kUpdateBeforeListener);
        rateLamps[i] = lamp;
        lamp->setValue(place.tag == rateMode ? 1.0f : 0.0f);
        frame->addView(lamp);
        lamp->setTransparency(true);
    }
}

CAnimKnob* Panel::knob(int32_t parameter) const {
    for (int32_t i = 0; i < kNumKnobs; ++i)
        if (kKnobPlaces[i].tag == parameter) return knobs[i];
    return nullptr;
}

void Panel::showRateMode(int32_t rateMode) {
    if (!isRateMode(rateMode)) return; // the lamps keep the last valid mode
    for (int32_t i = 0; i < kNumLamps; ++i)
        if (COnOffButton* lamp = rateLamps[i])
            lamp->setValue(kLampPlaces[i].tag == rateMode ? 1.0f : 0.0f);
}

void Panel::parameterChanged(int32_t index, float value) {
    const ControlUse use(*this);
    if (!use.frame()) return;
    if (index == kSampleRate)
        showRateMode(rateModeFromFloat(value));
    else if (CAnimKnob* k = knob(index))
        k->setValue(value);
}

void Panel::idle() {
    if (frame) frame->idle();
}

void Panel::valueChanged(CDrawContext* /*context*/, CControl* control) {
    const int32_t tag = control->getTag();
    if (isKnobParameter(tag))
        frontEnd.setParameterValue(tag, control->getValue());
    else if (isRateMode(tag)) // whatever the lamp's own value now is
        frontEnd.setParameterValue(kSampleRate, float(tag));
    else
        return;
    if (isRateMode(tag) && frontEnd.lampFollowsClick) parameterChanged(kSampleRate, float(tag));
    control->setDirty(true);
}

void Panel::beginEdit(int32_t tag) {
    frontEnd.editParameter(parameterOfTag(tag), true);
}

void Panel::endEdit(int32_t tag) {
    frontEnd.editParameter(parameterOfTag(tag), false);
}

void Panel::doIdleStuff() {
    frontEnd.idleWhileEditing();
}
