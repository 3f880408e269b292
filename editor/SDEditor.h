// The Daruriv editor: the panel in the host's window, kept in step with the
// effect's parameters in both directions.
#pragma once

#include <cstdint>

#include "editor/aeffguieditor.h"
#include "editor/panel.h"
#include "gui/ccontrol.h"

class SDEditor : public AEffGUIEditor, public CControlListener, private PanelFrontEnd {
public:
    explicit SDEditor(AudioEffect* effect);
    ~SDEditor() override;

    bool open(void* ptr) override;
    void close() override;
    // Parameter to control; nothing is drawn here.
    void setParameter(int32_t index, float value) override;
    // Control to parameter: every control reports its user's change here,
    // and the panel turns it into the parameter's value.
    void valueChanged(CDrawContext* context, CControl* control) override;

private:
    // The panel's verbs: a user's edit goes to the host through the effect's
    // automated path, bracketed by begin and end; while a control follows
    // the mouse, the base's idle pass shows it.
    void editParameter(int32_t index, bool started) override;
    void setParameterValue(int32_t index, float value) override;
    void idleWhileEditing() override { doIdleStuff(); }

    int32_t currentRateMode() const;

    Panel panel{*this}; // the bitmaps, and the frame and controls while open
};
