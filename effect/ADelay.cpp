// The effect's identity, parameters and programs around the audio core.
#include "effect/ADelay.h"

#include <cstdio>
#include <cstring>

#include "effect/SDEditor.h"
#include "info/identity.h"
#include "info/value_text.h"

static_assert(kValueTextLength == kVstMaxParamStrLen, "value texts fit the host's buffer");

namespace {

constexpr auto relaxed = std::memory_order_relaxed;

} // namespace

// The core comes first: the first rate mode, the rate factors, the tables and the
// oscillators at their start, all before program 0 is selected.
ADelay::ADelay(audioMasterCallback audioMaster)
    : AudioEffectX(audioMaster, kNumPrograms, kNumParams) {
    programs = new TremoloProgram[kNumPrograms];
    initFactoryPrograms();

    setProgram(0);

    setNumInputs(2);
    setNumOutputs(2);
    setUniqueID(vstFourCC('Z', 'U', 'R', 'E'));

    new SDEditor(this); // attaches itself as the effect's editor
}

// The base destroys the editor after this.
ADelay::~ADelay() {
    delete[] programs;
}

void ADelay::initFactoryPrograms() {
    for (int32_t i = 0; i < kNumPrograms; ++i) {
        copyValues(programs[i].values, kFactoryPrograms[i].values);
        copyText(programs[i].name, kFactoryPrograms[i].name, kVstMaxProgNameLen - 1);
    }
}

// --- Identity ----------------------------------------------------------------

bool ADelay::getEffectName(char* name) {
    copyText(name, kEffectName, kVstMaxEffectNameLen - 1);
    return true;
}

bool ADelay::getVendorString(char* text) {
    copyText(text, kVendorString, kVstMaxVendorStrLen - 1);
    return true;
}

bool ADelay::getProductString(char* text) {
    copyText(text, kProductString, kVstMaxProductStrLen - 1);
    return true;
}

// --- Parameters ----------------------------------------------------------------

void ADelay::setParameter(int32_t index, float value) {
    // The record first, then the field the audio reads.
    setValue(programs[curProgram.load(relaxed)].values, index, value);
    setValue(core.parameters, index, value);
    if (editor) static_cast<AEffGUIEditor*>(editor)->setParameter(index, value);
}

float ADelay::getParameter(int32_t index) {
    return valueOf(core.parameters, index);
}

// Names and labels are written whole: the longest take 14 bytes.
void ADelay::getParameterName(int32_t index, char* text) {
    if (isParameter(index)) std::strcpy(text, kParameterInfo[index].name);
}

void ADelay::getParameterLabel(int32_t index, char* text) {
    if (isParameter(index)) std::strcpy(text, kParameterInfo[index].label);
}

void ADelay::getParameterDisplay(int32_t index, char* text) {
    valueText(index, getParameter(index), text);
}

// --- Programs ------------------------------------------------------------------

void ADelay::setProgram(int32_t program) {
    curProgram.store(program, relaxed);
    const TremoloProgram& r = programs[program];
    for (int32_t index : kProgramChangeOrder)
        setParameter(index, valueOf(r.values, index));
}

void ADelay::setProgramName(char* name) {
    // At most 23 characters and the terminator, whatever the host sends.
    copyText(programs[curProgram.load(relaxed)].name, name, kVstMaxProgNameLen - 1);
}

void ADelay::getProgramName(char* name) {
    const int32_t program = curProgram.load(relaxed);
    const char* stored = programs[program].name;
    if (std::strcmp(stored, "Init") == 0)
        std::snprintf(name, kVstMaxProgNameLen, "Init %d", int(program) + 1);
    else
        copyText(name, stored, kVstMaxProgNameLen - 1);
}

bool ADelay::getProgramNameIndexed(int32_t /*category*/, int32_t index, char* text) {
    if (index < 0 || index >= kNumPrograms) return false;
    copyText(text, programs[index].name, kVstMaxProgNameLen - 1);
    return true;
}

namespace {
constexpr int32_t fourCharacters(const char (&code)[5]) {
    return int32_t(uint32_t(uint8_t(code[0])) << 24 | uint32_t(uint8_t(code[1])) << 16 |
                   uint32_t(uint8_t(code[2])) << 8 | uint32_t(uint8_t(code[3])));
}
constexpr int32_t kContentScaleIndex = fourCharacters("PreS");
constexpr intptr_t kContentScaleValue = fourCharacters("AeCs");
} // namespace

intptr_t ADelay::vendorSpecific(int32_t index, intptr_t value, void*, float opt) {
    if (index != kContentScaleIndex || value != kContentScaleValue || !editor) return 0;
    static_cast<SDEditor*>(editor)->setHostScale(opt);
    return 1;
}
