// The Daruriv panel: the background with the five knobs and the four rate
// lamps, laid out from the one table, and the lamps' one-lit group. It knows
// no plug-in format. A front end (the VST editor, the LV2 window) owns the
// frame and is every control's listener; it hears of the user's edits through
// the toolkit (valueChanged, and the frame owner's beginEdit and endEdit with
// the control's tag), turns them into parameter edits with editOf and
// parameterOfTag, and sets values from outside with setParameter.
#pragma once

#include <cstdint>
#include <optional>

#include "editor/panel_layout.h"
#include "info/parameter_values.h"
#include "gui/canimknob.h"
#include "gui/cbitmap.h"
#include "gui/cframe.h"
#include "gui/conoffbutton.h"

class Panel {
public:
    struct Edit {
        int32_t parameter;
        float value;
    };

    // Loads the three bitmaps, held until the panel goes.
    Panel();
    ~Panel();
    Panel(const Panel&) = delete;
    Panel& operator=(const Panel&) = delete;

    // A frame of the background's size in `parent`, headless without one;
    // null when the parent cannot take the window.
    CFrame* makeFrame(void* parent, CFrameOwner* owner) const;
    // The background and the nine controls, each reporting to `listener`: the
    // knobs at their values, the lamp of the rate mode lit.
    void addControls(CFrame* frame, CControlListener* listener, const ParameterValues& values);

    // A value from outside, from any thread, while the frame of the last
    // addControls exists. A knob takes it as it comes; a rate mode lights its
    // lamp and darkens the others, and any other mode leaves the lamps as they
    // are. Nothing is drawn until the frame's next idle pass.
    void setParameter(int32_t parameter, float value);

    // The parameter edit that a user's change of `control` makes: a knob's
    // value, or a lamp's rate mode as the value of kSampleRate. None for a
    // control of no parameter.
    static std::optional<Edit> editOf(const CControl& control);
    // The parameter whose edit a control brackets with its tag.
    static int32_t parameterOfTag(int32_t tag);
    static bool isRateMode(int32_t mode) { return findRateMode(mode) != nullptr; }

private:
    // The knob of a parameter; null before the first addControls, and for
    // anything but a knob's parameter.
    CAnimKnob* knob(int32_t parameter) const;
    void addKnobs(CFrame* frame, CControlListener* listener, const ParameterValues& values);
    void addLamps(CFrame* frame, CControlListener* listener, int32_t rateMode);
    void showRateMode(int32_t rateMode);

    // The controls are meaningful only while their frame exists.
    CAnimKnob* tremoloDepthKnob = nullptr;
    CAnimKnob* stereoPannerKnob = nullptr;
    CAnimKnob* tremoloSpeedKnob = nullptr;
    CAnimKnob* pannerSpeedKnob = nullptr;
    CAnimKnob* mixKnob = nullptr;
    CBitmap* backgroundBitmap;
    CBitmap* knobBitmap;
    CBitmap* lampBitmap;
    COnOffButton* rateLamp44k1 = nullptr;
    COnOffButton* rateLamp48k = nullptr;
    COnOffButton* rateLamp88k2 = nullptr;
    COnOffButton* rateLamp96k = nullptr;

    // The fields in the layout table's order.
    static CAnimKnob* Panel::*const kKnobFields[kNumKnobs];
    static COnOffButton* Panel::*const kLampFields[kNumLamps];
};
