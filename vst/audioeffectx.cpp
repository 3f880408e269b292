/*
 * Adds the VST 2 requests on top of those AudioEffect already answers. The dispatcher here is
 * reached first, looks in its own table, and passes opcodes it does not list to the base class.
 * Handlers unpack index, value, ptr and opt into typed arguments, turn away null buffers where one
 * is needed, and call a method of the effect or its editor. Yes-or-no results go through answer,
 * while numbers are returned as they are.
 */
#include "vst/audioeffectx.h"

#include <cmath>

#include "vst/aeffeditor.h"
#include "vst/dispatch_table.h"

namespace {

// --- Requests added with VST 2, one small handler each -----------------------

using Table = DispatchTable<AudioEffectX>;

// Answers the host expects as 1 or 0.
intptr_t answer(bool b) {
    return b ? 1 : 0;
}

intptr_t onCanBeAutomated(AudioEffectX& e, int32_t index, intptr_t, void*, float) {
    return answer(e.canParameterBeAutomated(index));
}
intptr_t onString2Parameter(AudioEffectX& e, int32_t index, intptr_t, void* ptr, float) {
    // The test of ptr comes first, so a null buffer gives 0 and the method is not called. The text
    // handlers below rely on the same order.
    return answer(ptr && e.string2parameter(index, static_cast<char*>(ptr)));
}
intptr_t onGetProgramNameIndexed(AudioEffectX& e, int32_t index, intptr_t value, void* ptr, float) {
    // The arguments change places: the host sends the program in index and the category in value,
    // while the method takes the category first.
    return answer(ptr && e.getProgramNameIndexed(int32_t(value), index, static_cast<char*>(ptr)));
}
intptr_t onGetPlugCategory(AudioEffectX& e, int32_t, intptr_t, void*, float) {
    return e.getPlugCategory();
}
intptr_t onSetBypass(AudioEffectX& e, int32_t, intptr_t value, void*, float) {
    return answer(e.setBypass(value != 0));
}
intptr_t onGetEffectName(AudioEffectX& e, int32_t, intptr_t, void* ptr, float) {
    return answer(ptr && e.getEffectName(static_cast<char*>(ptr)));
}
intptr_t onGetVendorString(AudioEffectX& e, int32_t, intptr_t, void* ptr, float) {
    return answer(ptr && e.getVendorString(static_cast<char*>(ptr)));
}
intptr_t onGetProductString(AudioEffectX& e, int32_t, intptr_t, void* ptr, float) {
    return answer(ptr && e.getProductString(static_cast<char*>(ptr)));
}
intptr_t onGetVendorVersion(AudioEffectX& e, int32_t, intptr_t, void*, float) {
    return e.getVendorVersion();
}
intptr_t onCanDo(AudioEffectX& e, int32_t, intptr_t, void* ptr, float) {
    // Returned without answer because it has three meanings: 1 for yes, 0 for unknown and -1 for
    // no. Through answer, -1 would turn into 1 and a refusal into a yes.
    return ptr ? e.canDo(static_cast<char*>(ptr)) : 0;
}
intptr_t onGetTailSize(AudioEffectX& e, int32_t, intptr_t, void*, float) {
    return e.getGetTailSize();
}
intptr_t onGetParameterProperties(AudioEffectX& e, int32_t index, intptr_t, void* ptr, float) {
    return answer(ptr && e.getParameterProperties(index, ptr));
}
intptr_t onGetVstVersion(AudioEffectX& e, int32_t, intptr_t, void*, float) {
    return e.getVstVersion();
}

// The key as the host packs it: character in index, virtual key in value,
// modifiers in opt.
VstKeyCode keyOf(int32_t index, intptr_t value, float opt) {
    // Converting a float to int is undefined for NaN, infinities and values outside the range of
    // int, so those give no modifiers. The limit is 2 to the power 31; the largest float below it,
    // 2147483520, still fits.
    const int modifiers = std::isfinite(opt) && std::fabs(opt) < 2147483648.0f ? int(opt) : 0;
    // Keeps the low eight bits of both: a value of 0x141 becomes virtual key 0x41.
    return VstKeyCode{index, uint8_t(value & 0xff), uint8_t(modifiers & 0xff)};
}
intptr_t onEditKeyDown(AudioEffectX& e, int32_t index, intptr_t value, void*, float opt) {
    // The editor gets a reference to this local, so it must copy the key if it needs it after the
    // call.
    VstKeyCode key = keyOf(index, value, opt);
    AEffEditor* editor = e.getEditor();
    return answer(editor && editor->onKeyDown(key));
}
intptr_t onEditKeyUp(AudioEffectX& e, int32_t index, intptr_t value, void*, float opt) {
    VstKeyCode key = keyOf(index, value, opt);
    AEffEditor* editor = e.getEditor();
    return answer(editor && editor->onKeyUp(key));
}
intptr_t onSetEditKnobMode(AudioEffectX& e, int32_t, intptr_t value, void*, float) {
    AEffEditor* editor = e.getEditor();
    return answer(editor && editor->setKnobMode(int32_t(value)));
}
intptr_t onGetCurrentMidiProgram(AudioEffectX& e, int32_t, intptr_t, void*, float) {
    return e.getCurrentMidiProgram();
}
intptr_t onGetSpeakerArrangement(AudioEffectX& e, int32_t, intptr_t value, void* ptr, float) {
    // The request returns two pointers but has a single ptr argument, so the address for the input
    // side travels as an integer in value. intptr_t is wide enough to hold it, and both addresses
    // must be present before the method is called.
    auto** input = reinterpret_cast<VstSpeakerArrangement**>(value);
    auto** output = static_cast<VstSpeakerArrangement**>(ptr);
    if (!input || !output) return 0;
    return answer(e.getSpeakerArrangement(input, output));
}
intptr_t onSetTotalSampleToProcess(AudioEffectX& e, int32_t, intptr_t value, void*, float) {
    return e.setTotalSampleToProcess(int32_t(value));
}
intptr_t onSetProcessPrecision(AudioEffectX& e, int32_t, intptr_t value, void*, float) {
    return answer(e.setProcessPrecision(int32_t(value)));
}
intptr_t onVendorSpecific(AudioEffectX& e, int32_t index, intptr_t value, void* ptr, float opt) {
    return e.vendorSpecific(index, value, ptr, opt);
}

// These rows are looked up before those of the base class, so an opcode listed in both tables
// would be answered here.
constexpr Table::Route kRoutes[] = {
    {effCanBeAutomated, onCanBeAutomated},
    {effString2Parameter, onString2Parameter},
    {effGetProgramNameIndexed, onGetProgramNameIndexed},
    {effGetPlugCategory, onGetPlugCategory},
    {effSetBypass, onSetBypass},
    {effGetEffectName, onGetEffectName},
    {effGetVendorString, onGetVendorString},
    {effGetProductString, onGetProductString},
    {effGetVendorVersion, onGetVendorVersion},
    {effCanDo, onCanDo},
    {effGetTailSize, onGetTailSize},
    {effGetParameterProperties, onGetParameterProperties},
    {effGetVstVersion, onGetVstVersion},
    {effEditKeyDown, onEditKeyDown},
    {effEditKeyUp, onEditKeyUp},
    {effSetEditKnobMode, onSetEditKnobMode},
    {effGetCurrentMidiProgram, onGetCurrentMidiProgram},
    {effGetSpeakerArrangement, onGetSpeakerArrangement},
    {effSetTotalSampleToProcess, onSetTotalSampleToProcess},
    {effSetProcessPrecision, onSetProcessPrecision},
    {effVendorSpecific, onVendorSpecific},
};

constexpr Table kHandlers(kRoutes);

} // namespace

bool AudioEffectX::sizeWindow(int32_t width, int32_t height) {
    audioMasterCallback host = getAudioMaster();
    // The width travels in index and the height in value. With no host callback, as after
    // closeForHost has put off the deletion, the answer is false.
    return host && host(getAeffect(), audioMasterSizeWindow, width, height, nullptr, 0.0f) != 0;
}

intptr_t AudioEffectX::dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr,
                                  float opt) {
    // Finding a handler settles the request: its 0 is returned as the answer and does not lead on
    // to the base class.
    if (Table::Handler handler = kHandlers.find(opcode))
        return handler(*this, index, value, ptr, opt);
    // effOpen, for instance, has no row here and is answered by the base. The qualified name
    // matters, since a plain virtual call would come straight back to this method.
    return AudioEffect::dispatcher(opcode, index, value, ptr, opt);
}
