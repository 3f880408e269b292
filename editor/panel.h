// The Daruriv panel, the editor that every plug-in format's window adapts:
// the background with the knobs and the rate lamps, laid out from
// the one table, and the lamps' one-lit group. It owns the frame and the
// controls, hears every user gesture, and speaks to its front end (the VST
// editor, the LV2 window, ...) through three verbs: the front end is told
// editParameter and setParameterValue, and tells the panel parameterChanged.
// It knows no plug-in format.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

#include "editor/panel_layout.h"
#include "editor/panel_scale.h"
#include "gui/canimknob.h"
#include "gui/cbitmap.h"
#include "gui/cframe.h"
#include "gui/conoffbutton.h"
#include "info/parameter_values.h"

// What a window of a plug-in format does with the user's gestures.
struct PanelFrontEnd {
    // A user's edit of a parameter begins (started) or ends; always in pairs.
    std::function<void(int32_t index, bool started)> editParameter;
    // A user's change of a parameter, between the two.
    std::function<void(int32_t index, float value)> setParameterValue;
    // A control that follows the mouse asks for its change to be shown.
    std::function<void()> idleWhileEditing;
    // The lamp a user clicks lights at once, for a host that need not echo
    // the change; off where the format's own answer lights it.
    bool lampFollowsClick = false;
};

class Panel : public CControlListener, public CFrameOwner {
public:
    // Loads the three bitmaps at scale 1, held until the panel goes or takes
    // another scale.
    explicit Panel(PanelFrontEnd frontEnd);
    ~Panel() override;
    Panel(const Panel&) = delete;
    Panel& operator=(const Panel&) = delete;

    // The frame of the background's size in `parent` (headless without one),
    // with the controls: the knobs at their values, the lamp of the rate
    // mode lit. False, with nothing made, when the parent cannot take the
    // window. An open panel is closed first.
    bool open(void* parent, const ParameterValues& values);
    // The same in two steps, for a front end that reads the values once the
    // window exists: the empty frame, then the controls. The controls report
    // to the panel, or to a listener that the front end is and that passes
    // each report on to the panel's valueChanged.
    bool openFrame(void* parent);
    void addControls(const ParameterValues& values, CControlListener* listener = nullptr);
    // The frame and its controls go; a gesture still open ends first.
    void close();
    bool isOpen() const { return frame != nullptr; }

    // Another scale, drawn as drawnScale gives it. An open panel is laid out
    // anew in its window at the new size, with the values it shows; a
    // gesture still open ends. False where the scale stays as it was.
    bool setScale(double requested);
    double getScale() const { return scale; }
    // The panel's size in pixels at its scale.
    int32_t getWidth() const { return panelWidthAt(scale); }
    int32_t getHeight() const { return panelHeightAt(scale); }
    CFrame* getFrame() const { return frame; }

    // A value set from outside, from any thread, while open or not: a knob
    // takes it as it comes; a rate mode lights its lamp and darkens the
    // others, and any other mode leaves the lamps as they are. Nothing is
    // drawn until the next idle pass.
    void parameterChanged(int32_t index, float value);
    // Input, then every changed control is redrawn and shown.
    void idle();

    // The controls report here.
    void valueChanged(CDrawContext* context, CControl* control) override;
    void beginEdit(int32_t tag) override;
    void endEdit(int32_t tag) override;
    void doIdleStuff() override;

private:
    // A call from another thread holds one while it touches controls; close
    // takes the frame away from new users and waits for the running ones
    // before it frees anything.
    class ControlUse;

    struct Bitmaps;
    static bool loadBitmaps(double scale, Bitmaps& into);
    void takeBitmaps(const Bitmaps& bitmaps);
    void releaseBitmaps();
    // No other thread reaches the controls from now on; the calls that
    // already do are waited for.
    void stopSharingControls();
    ParameterValues shownValues() const;
    CRect scaled(const ControlPlace& place) const;
    void addKnobs(const ParameterValues& values, CControlListener* listener);
    void addLamps(int32_t rateMode, CControlListener* listener);
    // The knob of a parameter; null for anything but a knob's parameter.
    CAnimKnob* knob(int32_t parameter) const;
    void showRateMode(int32_t rateMode);

    const PanelFrontEnd frontEnd;
    double scale = kPanelScales[0];
    CControlListener* controlListener = nullptr; // what the controls report to
    int32_t shownRateMode = 0;                   // of the lit lamp
    // The controls, in the layout's order, are meaningful only while their
    // frame exists; each has its name too.
    CAnimKnob* knobs[kNumKnobs] = {};
    CAnimKnob*& tremoloDepthKnob = knobs[knobSlotOf(kTremoloDepth)];
    CAnimKnob*& stereoPannerKnob = knobs[knobSlotOf(kStereoPanner)];
    CAnimKnob*& tremoloSpeedKnob = knobs[knobSlotOf(kTremoloSpeed)];
    CAnimKnob*& pannerSpeedKnob = knobs[knobSlotOf(kPannerSpeed)];
    CAnimKnob*& mixKnob = knobs[knobSlotOf(kMix)];
    CBitmap* backgroundBitmap;
    CBitmap* knobBitmap;
    CBitmap* lampBitmap;
    COnOffButton* rateLamps[kNumLamps] = {};
    COnOffButton*& rateLamp44k1 = rateLamps[lampSlotOf(kRateModes[0].mode)];
    COnOffButton*& rateLamp48k = rateLamps[lampSlotOf(kRateModes[1].mode)];
    COnOffButton*& rateLamp88k2 = rateLamps[lampSlotOf(kRateModes[2].mode)];
    COnOffButton*& rateLamp96k = rateLamps[lampSlotOf(kRateModes[3].mode)];

    CFrame* frame = nullptr; // the window's thread only
    std::atomic<CFrame*> sharedFrame{nullptr};
    std::atomic<int32_t> sharedFrameUsers{0};
};
