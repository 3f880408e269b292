#include "editor/SDEditor.h"

#include "effect/parameters.h"
#include "resources/resource_ids.h"

namespace {
constexpr int32_t kKnobImages = 128;
constexpr int32_t kKnobImageHeight = 48;
constexpr CColor kKnobKeyColor{24, 0, 26, 255};
constexpr CColor kLampKeyColor{0, 0, 0, 255};

bool isRateMode(int32_t mode) {
    return mode >= 7 && mode <= 10;
}

// The parameter a control's tag drives: a knob's tag is its parameter, a
// lamp's tag the rate mode it selects.
int32_t parameterOfTag(int32_t tag) {
    return isRateMode(tag) ? int32_t(kSampleRate) : tag;
}
} // namespace

// In field order: the top row left to right, the second row, then mix.
const SDEditor::KnobPlace SDEditor::kKnobs[5] = {
    {&SDEditor::tremoloDepthKnob, kTremoloDepth, CRect(48, 150, 96, 198)},
    {&SDEditor::stereoPannerKnob, kStereoPanner, CRect(154, 150, 202, 198)},
    {&SDEditor::tremoloSpeedKnob, kTremoloSpeed, CRect(45, 227, 93, 275)},
    {&SDEditor::pannerSpeedKnob, kPannerSpeed, CRect(156, 227, 204, 275)},
    {&SDEditor::mixKnob, kMix, CRect(104, 275, 152, 323)},
};

const SDEditor::LampPlace SDEditor::kLamps[4] = {
    {&SDEditor::rateLamp44k1, 7, CRect(48, 341, 61, 354)},
    {&SDEditor::rateLamp48k, 8, CRect(78, 341, 91, 354)},
    {&SDEditor::rateLamp88k2, 9, CRect(160, 341, 173, 354)},
    {&SDEditor::rateLamp96k, 10, CRect(190, 341, 203, 354)},
};

SDEditor::SDEditor(AudioEffect* effect) : AEffGUIEditor(effect) {
    backgroundBitmap = new CBitmap(kBitmapBackground);
    knobBitmap = new CBitmap(kBitmapKnobStrip);
    lampBitmap = new CBitmap(kBitmapRateLamp);
    rect.top = 0;
    rect.left = 0;
    rect.bottom = 400;
    rect.right = 253;
}

SDEditor::~SDEditor() {
    close(); // a host that destroys the effect with its window open
    backgroundBitmap->forget();
    knobBitmap->forget();
    lampBitmap->forget();
    backgroundBitmap = knobBitmap = lampBitmap = nullptr;
}

bool SDEditor::open(void* ptr) {
    close(); // a second open without close starts over
    AEffGUIEditor::open(ptr);
    CFrame* newFrame = new CFrame(
        CRect(0, 0, backgroundBitmap->getWidth(), backgroundBitmap->getHeight()), ptr, this);
    if (ptr && newFrame->isHeadless()) {
        // No window could be made in that parent: refused, with nothing left.
        newFrame->forget();
        systemWindow = nullptr;
        return false;
    }
    newFrame->setBackground(backgroundBitmap);
    knobBitmap->setTransparentColor(kKnobKeyColor);
    lampBitmap->setTransparentColor(kLampKeyColor);
    addKnobs(newFrame);

    int32_t mode = currentRateMode();
    if (!isRateMode(mode)) {
        // The plain path: the host is not told of this repair.
        effect->setParameter(kSampleRate, 7.0f);
        mode = currentRateMode();
    }
    addLamps(newFrame, mode);
    // Only now may setParameter reach the controls.
    publishFrame(newFrame);
    return true;
}

void SDEditor::addKnobs(CFrame* newFrame) {
    for (const KnobPlace& k : kKnobs) {
        auto* knob = new CAnimKnob(k.rect, this, k.tag, kKnobImages, kKnobImageHeight, knobBitmap,
                                   CPoint(0, 0));
        this->*k.field = knob;
        knob->setValue(effect->getParameter(k.tag));
        knob->setTransparency(true);
        newFrame->addView(knob);
    }
}

void SDEditor::addLamps(CFrame* newFrame, int32_t rateMode) {
    for (const LampPlace& l : kLamps) {
        auto* lamp = new COnOffButton(l.rect, this, l.tag, lampBitmap, kUpdateBeforeListener);
        this->*l.field = lamp;
        lamp->setValue(l.tag == rateMode ? 1.0f : 0.0f);
        newFrame->addView(lamp);
        lamp->setTransparency(true);
    }
}

void SDEditor::close() {
    AEffGUIEditor::close();
}

int32_t SDEditor::currentRateMode() const {
    return rateModeFromFloat(effect->getParameter(kSampleRate));
}

void SDEditor::showRateMode(int32_t rateMode) {
    if (!isRateMode(rateMode)) return; // the lamps keep the last valid mode
    for (const LampPlace& l : kLamps)
        if (COnOffButton* lamp = this->*l.field) lamp->setValue(l.tag == rateMode ? 1.0f : 0.0f);
}

void SDEditor::setParameter(int32_t index, float value) {
    const FrameUse use(*this); // may come from any thread
    if (!use.frame()) return;
    if (index >= kTremoloDepth && index <= kMix) {
        for (const KnobPlace& k : kKnobs)
            if (k.tag == index && this->*k.field) (this->*k.field)->setValue(value);
    } else if (index == kSampleRate) {
        showRateMode(currentRateMode());
    }
}

void SDEditor::valueChanged(CDrawContext* /*context*/, CControl* control) {
    const int32_t tag = control->getTag();
    if (tag >= kTremoloDepth && tag <= kMix)
        effect->setParameterAutomated(tag, control->getValue());
    else if (isRateMode(tag))
        effect->setParameterAutomated(parameterOfTag(tag), float(tag));
    else
        return;
    control->setDirty(true);
}

void SDEditor::beginEdit(int32_t tag) {
    AEffGUIEditor::beginEdit(parameterOfTag(tag));
}

void SDEditor::endEdit(int32_t tag) {
    AEffGUIEditor::endEdit(parameterOfTag(tag));
}
