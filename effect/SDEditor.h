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

    bool open(void* ptr) override;
    void close() override;
    // Parameter to control; nothing is drawn here.
    void setParameter(int32_t index, float value) override;
    // Control to parameter: every control reports its user's change here,
    // and the panel turns it into the parameter's value.
    void valueChanged(CDrawContext* context, CControl* control) override;

private:
    int32_t currentRateMode() const;

    Panel panel; // the bitmaps, and the frame and controls while open
};
