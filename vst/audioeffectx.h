// The 2.x extension of the effect base: identity, capabilities and the
// requests added with VST 2.
#pragma once

#include "vst/audioeffect.h"

// A declaration is enough, as only pointers to it are passed on here.
struct VstSpeakerArrangement;

class AudioEffectX : public AudioEffect {
public:
    AudioEffectX(audioMasterCallback audioMaster, int32_t numPrograms, int32_t numParams)
        : AudioEffect(audioMaster, numPrograms, numParams) {}

    // Says yes for any index, without a range check.
    virtual bool canParameterBeAutomated(int32_t /*index*/) { return true; }
    virtual bool string2parameter(int32_t /*index*/, char* /*text*/) { return false; }
    virtual bool getParameterProperties(int32_t /*index*/, void* /*p*/) { return false; }

    virtual bool getProgramNameIndexed(int32_t /*category*/, int32_t /*index*/, char* /*text*/) {
        return false;
    }

    virtual bool getEffectName(char* /*name*/) { return false; }
    virtual bool getVendorString(char* /*text*/) { return false; }
    virtual bool getProductString(char* /*text*/) { return false; }
    virtual int32_t getVendorVersion() { return 0; }
    virtual int32_t getPlugCategory() { return kPlugCategUnknown; }
    virtual int32_t getVstVersion() { return kVstVersion; }
    virtual intptr_t canDo(char* /*text*/) { return 0; }
    virtual int32_t getGetTailSize() { return 0; }
    virtual bool setBypass(bool /*onOff*/) { return false; }
    virtual int32_t getCurrentMidiProgram() { return -1; }
    virtual bool getSpeakerArrangement(VstSpeakerArrangement** input,
                                       VstSpeakerArrangement** output) {
        *input = nullptr;
        *output = nullptr;
        return false;
    }
    virtual int32_t setTotalSampleToProcess(int32_t value) { return value; }
    virtual bool setProcessPrecision(int32_t /*precision*/) { return false; }
    // A request that some hosts agree on outside the standard ones.
    virtual intptr_t vendorSpecific(int32_t /*index*/, intptr_t /*value*/, void* /*ptr*/,
                                    float /*opt*/) {
        return 0;
    }
    // Asks the host to give the editor's window this size.
    bool sizeWindow(int32_t width, int32_t height);

    intptr_t dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr,
                        float opt) override;
};
