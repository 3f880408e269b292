#include "editor/panel.h"

#include "resources/resource_ids.h"

namespace {

CRect rectOf(const ControlPlace& place) {
    return CRect(place.left, place.top, place.right, place.bottom);
}

CColor colorOf(const KeyColor& key) {
    return CColor{key.red, key.green, key.blue, 255};
}

} // namespace

CAnimKnob* Panel::*const Panel::kKnobFields[kNumKnobs] = {
    &Panel::tremoloDepthKnob, &Panel::stereoPannerKnob, &Panel::tremoloSpeedKnob,
    &Panel::pannerSpeedKnob,  &Panel::mixKnob,
};
COnOffButton* Panel::*const Panel::kLampFields[kNumLamps] = {
    &Panel::rateLamp44k1,
    &Panel::rateLamp48k,
    &Panel::rateLamp88k2,
    &Panel::rateLamp96k,
};

Panel::Panel()
    : backgroundBitmap(new CBitmap(kBitmapBackground)), knobBitmap(new CBitmap(kBitmapKnobStrip)),
      lampBitmap(new CBitmap(kBitmapRateLamp)) {}

Panel::~Panel() {
    backgroundBitmap->forget();
    knobBitmap->forget();
    lampBitmap->forget();
}

CFrame* Panel::makeFrame(void* parent, CFrameOwner* owner) const {
    auto* frame = new CFrame(
        CRect(0, 0, backgroundBitmap->getWidth(), backgroundBitmap->getHeight()), parent, owner);
    if (parent && frame->isHeadless()) {
        // No window could be made in that parent: refused, with nothing left.
        frame->forget();
        return nullptr;
    }
    return frame;
}

void Panel::addControls(CFrame* frame, CControlListener* listener, const ParameterValues& values) {
    frame->setBackground(backgroundBitmap);
    knobBitmap->setTransparentColor(colorOf(kKnobKeyColor));
    lampBitmap->setTransparentColor(colorOf(kLampKeyColor));
    addKnobs(frame, listener, values);
    addLamps(frame, listener, values.sampleRateMode);
}

void Panel::addKnobs(CFrame* frame, CControlListener* listener, const ParameterValues& values) {
    for (int32_t i = 0; i < kNumKnobs; ++i) {
        const ControlPlace& place = kKnobPlaces[i];
        auto* knob = new CAnimKnob(rectOf(place), listener, place.tag, kKnobImages, kKnobImageSize,
                                   knobBitmap, CPoint(0, 0));
        this->*kKnobFields[i] = knob;
        knob->setValue(valueOf(values, place.tag));
        knob->setTransparency(true);
        frame->addView(knob);
    }
}

void Panel::addLamps(CFrame* frame, CControlListener* listener, int32_t rateMode) {
    for (int32_t i = 0; i < kNumLamps; ++i) {
        const ControlPlace& place = kLampPlaces[i];
        auto* lamp =
            new COnOffButton(rectOf(place), listener, place.tag, lampBitmap, kUpdateBeforeListener);
        this->*kLampFields[i] = lamp;
        lamp->setValue(place.tag == rateMode ? 1.0f : 0.0f);
        frame->addView(lamp);
        lamp->setTransparency(true);
    }
}

CAnimKnob* Panel::knob(int32_t parameter) const {
    for (int32_t i = 0; i < kNumKnobs; ++i)
        if (kKnobPlaces[i].tag == parameter) return this->*kKnobFields[i];
    return nullptr;
}

void Panel::showRateMode(int32_t rateMode) {
    if (!isRateMode(rateMode)) return; // the lamps keep the last valid mode
    for (int32_t i = 0; i < kNumLamps; ++i)
        if (COnOffButton* lamp = this->*kLampFields[i])
            lamp->setValue(kLampPlaces[i].tag == rateMode ? 1.0f : 0.0f);
}

void Panel::setParameter(int32_t parameter, float value) {
    if (parameter == kSampleRate)
        showRateMode(rateModeFromFloat(value));
    else if (CAnimKnob* k = knob(parameter))
        k->setValue(value);
}

std::optional<Panel::Edit> Panel::editOf(const CControl& control) {
    const int32_t tag = control.getTag();
    if (tag >= kTremoloDepth && tag <= kMix) return Edit{tag, control.getValue()};
    // Whatever the lamp's own value now is.
    if (isRateMode(tag)) return Edit{kSampleRate, float(tag)};
    return std::nullopt;
}

int32_t Panel::parameterOfTag(int32_t tag) {
    return isRateMode(tag) ? int32_t(kSampleRate) : tag;
}
