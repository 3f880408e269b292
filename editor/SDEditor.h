// The Daruriv editor: the panel with five knobs and the four rate lamps.
#pragma once

#include <cstdint>

#include "gui/canimknob.h"
#include "gui/cbitmap.h"
#include "gui/ccontrol.h"
#include "gui/conoffbutton.h"
#include "vst/aeffguieditor.h"

class SDEditor : public AEffGUIEditor, public CControlListener {
public:
    explicit SDEditor(AudioEffect* effect);
    ~SDEditor() override;

    bool open(void* ptr) override;
    void close() override;
    // Parameter to control; nothing is drawn here.
    void setParameter(int32_t index, float value) override;
    // Control to parameter, through the automated path.
    void valueChanged(CDrawContext* context, CControl* control) override;
    // The controls bracket each edit with their tag; the host hears of the
    // parameter: a lamp's edit is one of kSampleRate.
    void beginEdit(int32_t tag) override;
    void endEdit(int32_t tag) override;

private:
    struct KnobPlace {
        CAnimKnob* SDEditor::*field;
        int32_t tag;
        CRect rect;
    };
    struct LampPlace {
        COnOffButton* SDEditor::*field;
        int32_t tag; // the rate mode it selects
        CRect rect;
    };
    static const KnobPlace kKnobs[5];
    static const LampPlace kLamps[4];

    void addKnobs(CFrame* newFrame);
    void addLamps(CFrame* newFrame, int32_t rateMode);
    int32_t currentRateMode() const;
    void showRateMode(int32_t rateMode);

    // The control fields are meaningful only while the frame exists.
    CAnimKnob* tremoloDepthKnob = nullptr;
    CAnimKnob* stereoPannerKnob = nullptr;
    CAnimKnob* tremoloSpeedKnob = nullptr;
    CAnimKnob* pannerSpeedKnob = nullptr;
    CAnimKnob* mixKnob = nullptr;
    CBitmap* backgroundBitmap = nullptr;
    CBitmap* knobBitmap = nullptr;
    CBitmap* lampBitmap = nullptr;
    COnOffButton* rateLamp44k1 = nullptr;
    COnOffButton* rateLamp48k = nullptr;
    COnOffButton* rateLamp88k2 = nullptr;
    COnOffButton* rateLamp96k = nullptr;
};
