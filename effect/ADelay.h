// The Daruriv effect: a tremolo followed by a stereo auto-panner.
#pragma once

#include <cstdint>

#include "dsp/tremolo_core.h"
#include "effect/programs.h"
#include "info/factory_programs.h"
#include "vst/audioeffectx.h"

class ADelay : public AudioEffectX {
public:
    explicit ADelay(audioMasterCallback audioMaster);
    ~ADelay() override;

    void processReplacing(float** inputs, float** outputs, int32_t sampleFrames) override {
        core.process(inputs, outputs, sampleFrames);
    }

    // Also writes the current program's record, so an edit is still there after switching programs
    // and back.
    void setParameter(int32_t index, float value) override;
    float getParameter(int32_t index) override;
    void getParameterName(int32_t index, char* text) override;
    void getParameterLabel(int32_t index, char* text) override;
    void getParameterDisplay(int32_t index, char* text) override;

    // Replays the stored values through setParameter, so the editor follows too. The program must
    // be a valid index.
    void setProgram(int32_t program) override;
    void setProgramName(char* name) override;
    // A program still called "Init" is shown numbered: index 2 reads "Init 3".
    // getProgramNameIndexed gives the stored name.
    void getProgramName(char* name) override;
    bool getProgramNameIndexed(int32_t category, int32_t index, char* text) override;

    bool getEffectName(char* name) override;
    bool getVendorString(char* text) override;
    bool getProductString(char* text) override;
    int32_t getVendorVersion() override { return 1000; }
    int32_t getPlugCategory() override { return kPlugCategEffect; }
    // The window's content scale, by the convention several hosts share:
    // index 'PreS', value 'AeCs', the scale in opt. 1 where it is taken.
    intptr_t vendorSpecific(int32_t index, intptr_t value, void* ptr, float opt) override;

private:
    void initFactoryPrograms();

    TremoloCore core; // the audio path and the parameter values
    // Owned array of kNumPrograms records, freed in the destructor.
    TremoloProgram* programs = nullptr;
};
