// The Daruriv editor: the panel in the host's window, kept in step with the
// effect's parameters in both directions.
#pragma once

#include <cstdint>

#include "effect/aeffguieditor.h"
#include "editor/panel.h"
#include "gui/ccontrol.h"

class SDEditor : public AEffGUIEditor, public CControlListener {
public:
    explicit SDEditor(AudioEffect* effect);
    ~SDEditor() override;

    // The panel's size at the scale it will open at.
    bool getRect(ERect** rect) override;
    bool open(void* ptr) override;
    void close() override;
    // On Windows the window follows its parent's density as it changes.
    void idle() override;
    // The host's scale of the window's content (0 for none); an open window
    // takes it at once and asks the host for its new size.
    void setHostScale(float scale);
    // A scale that every other source gives way to, for pictures of the
    // window (0 for none).
    void setExactScale(double scale) { exactScale = scale; }
    // Parameter to control; nothing is drawn here.
    void setParameter(int32_t index, float value) override;
    // Control to parameter: every control reports its user's change here,
    // and the panel turns it into the parameter's value.
    void valueChanged(CDrawContext* context, CControl* control) override;

private:
    int32_t currentRateMode() const;
    // The scale from the user's setting, the host's and the screen's.
    double wantedScale(void* parent);
    // The rectangle of the panel at its scale.
    void takePanelSize();
    // The scale into an open window, which asks the host for its size.
    void rescaleOpenWindow();
    // The panel's size, asked of the host (audioMasterSizeWindow).
    void askHostForSize();

    double hostScale = 0;
    double exactScale = 0;
    ScreenScaleCache screen;
#ifdef _WIN32
    uint32_t nextScreenCheck = 0; // ticks
#endif

    Panel panel; // the bitmaps, and the frame and controls while open
};
