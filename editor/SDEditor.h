// The Daruriv editor: the panel in the host's window, kept in step with the
// effect's parameters in both directions.
#pragma once

#include <cstdint>

#include "editor/aeffguieditor.h"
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
    // Control to parameter, through the automated path.
    void valueChanged(CDrawContext* context, CControl* control) override;
    // The controls bracket each edit with their tag; the host hears of the
    // parameter: a lamp's edit is one of kSampleRate.
    void beginEdit(int32_t tag) override;
    void endEdit(int32_t tag) override;

private:
    int32_t currentRateMode() const;

    // The bitmaps and the nine controls; the controls are meaningful only
    // while the frame exists.
    Panel panel;
};
