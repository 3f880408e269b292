/*
 * Connects the C function pointers of the AEffect record to the virtual methods of AudioEffect. A
 * host call enters through one of the static callbacks, which finds the instance in the record's
 * object field; requests go on to the virtual dispatcher, which looks up a handler by opcode and
 * calls the matching operation. Derived classes therefore change behaviour by overriding methods,
 * without touching the record. In the other direction, calls to the host go through audioMaster,
 * which may be null and is tested first each time. The instance ends in closeForHost, which
 * deletes it or leaves that to the editor.
 */
#include "vst/audioeffect.h"

#include <cstring>

#include "vst/aeffeditor.h"
#include "vst/dispatch_table.h"
#include "text/number_text.h"

namespace {

// The constructor stores an AudioEffect pointer as void*, so the cast must name exactly that type.
// Casting to a derived class here could give a wrong address if its base did not start at offset
// zero.
AudioEffect* effectOf(AEffect* e) {
    return static_cast<AudioEffect*>(e->object);
}

// The record can hold plain function pointers but not member functions, hence these small
// forwarders. The call is virtual, so a request reaches the most derived dispatcher first.
intptr_t dispatchEffClass(AEffect* e, int32_t opcode, int32_t index, intptr_t value, void* ptr,
                          float opt) {
    return effectOf(e)->dispatcher(opcode, index, value, ptr, opt);
}
void setParameterClass(AEffect* e, int32_t index, float value) {
    effectOf(e)->setParameter(index, value);
}
float getParameterClass(AEffect* e, int32_t index) {
    return effectOf(e)->getParameter(index);
}
void processClass(AEffect* e, float** in, float** out, int32_t frames) {
    effectOf(e)->process(in, out, frames);
}
void processReplacingClass(AEffect* e, float** in, float** out, int32_t frames) {
    effectOf(e)->processReplacing(in, out, frames);
}
void processDoubleReplacingClass(AEffect* e, double** in, double** out, int32_t frames) {
    effectOf(e)->processDoubleReplacing(in, out, frames);
}

// --- Requests of VST 1, one small handler each -------------------------------

using Table = DispatchTable<AudioEffect>;

intptr_t onOpen(AudioEffect& e, int32_t, intptr_t, void*, float) {
    e.open();
    return 0;
}
intptr_t onClose(AudioEffect& e, int32_t, intptr_t, void*, float) {
    // The instance may be gone when this returns, so the answer is a constant and e must not be
    // used again.
    e.closeForHost();
    return 1;
}
intptr_t onSetProgram(AudioEffect& e, int32_t, intptr_t value, void*, float) {
    // The range is tested at full width, before the cast. On a 64-bit target 0x100000000 would
    // narrow to 0 and select the first program; here it is ignored, as are negative numbers.
    if (value >= 0 && value < e.getAeffect()->numPrograms) e.setProgram(int32_t(value));
    return 0;
}
intptr_t onGetProgram(AudioEffect& e, int32_t, intptr_t, void*, float) {
    return e.getProgram();
}
intptr_t onSetProgramName(AudioEffect& e, int32_t, intptr_t, void* ptr, float) {
    if (ptr) e.setProgramName(static_cast<char*>(ptr));
    return 0;
}
intptr_t onGetProgramName(AudioEffect& e, int32_t, intptr_t, void* ptr, float) {
    if (ptr) e.getProgramName(static_cast<char*>(ptr));
    return 0;
}
intptr_t onGetParamLabel(AudioEffect& e, int32_t index, intptr_t, void* ptr, float) {
    if (ptr) e.getParameterLabel(index, static_cast<char*>(ptr));
    return 0;
}
intptr_t onGetParamDisplay(AudioEffect& e, int32_t index, intptr_t, void* ptr, float) {
    if (ptr) e.getParameterDisplay(index, static_cast<char*>(ptr));
    return 0;
}
intptr_t onGetParamName(AudioEffect& e, int32_t index, intptr_t, void* ptr, float) {
    if (ptr) e.getParameterName(index, static_cast<char*>(ptr));
    return 0;
}
intptr_t onSetSampleRate(AudioEffect& e, int32_t, intptr_t, void*, float opt) {
    e.setSampleRate(opt);
    return 0;
}
intptr_t onSetBlockSize(AudioEffect& e, int32_t, intptr_t value, void*, float) {
    e.setBlockSize(int32_t(value));
    return 0;
}
intptr_t onMainsChanged(AudioEffect& e, int32_t, intptr_t value, void*, float) {
    // Any nonzero value switches on, not just 1.
    if (value)
        e.resume();
    else
        e.suspend();
    return 0;
}
intptr_t onEditGetRect(AudioEffect& e, int32_t, intptr_t, void* ptr, float) {
    AEffEditor* editor = e.getEditor();
    // The answer is 1 when there is an editor, a place for the result, and getRect itself reports
    // success.
    return editor && ptr && editor->getRect(static_cast<ERect**>(ptr)) ? 1 : 0;
}
intptr_t onEditOpen(AudioEffect& e, int32_t, intptr_t, void* ptr, float) {
    AEffEditor* editor = e.getEditor();
    return editor && editor->open(ptr) ? 1 : 0;
}
intptr_t onEditClose(AudioEffect& e, int32_t, intptr_t, void*, float) {
    if (AEffEditor* editor = e.getEditor()) editor->close();
    return 0;
}
intptr_t onEditIdle(AudioEffect& e, int32_t, intptr_t, void*, float) {
    if (AEffEditor* editor = e.getEditor()) editor->idle();
    return 0;
}
intptr_t onIdentify(AudioEffect&, int32_t, intptr_t, void*, float) {
    // The fixed reply by which hosts recognise a VST effect; it does not depend on the instance.
    return vstFourCC('N', 'v', 'E', 'f');
}
intptr_t onGetChunk(AudioEffect& e, int32_t index, intptr_t, void* ptr, float) {
    return ptr ? e.getChunk(static_cast<void**>(ptr), index != 0) : 0;
}
intptr_t onSetChunk(AudioEffect& e, int32_t index, intptr_t value, void* ptr, float) {
    return e.setChunk(ptr, int32_t(value), index != 0);
}

// Adding a VST 1 request takes a handler above and a row here. Opcodes without a row get 0 from
// the dispatcher.
constexpr Table::Route kRoutes[] = {
    {effOpen, onOpen},
    {effClose, onClose},
    {effSetProgram, onSetProgram},
    {effGetProgram, onGetProgram},
    {effSetProgramName, onSetProgramName},
    {effGetProgramName, onGetProgramName},
    {effGetParamLabel, onGetParamLabel},
    {effGetParamDisplay, onGetParamDisplay},
    {effGetParamName, onGetParamName},
    {effSetSampleRate, onSetSampleRate},
    {effSetBlockSize, onSetBlockSize},
    {effMainsChanged, onMainsChanged},
    {effEditGetRect, onEditGetRect},
    {effEditOpen, onEditOpen},
    {effEditClose, onEditClose},
    {effEditIdle, onEditIdle},
    {effIdentify, onIdentify},
    {effGetChunk, onGetChunk},
    {effSetChunk, onSetChunk},
};

constexpr Table kHandlers(kRoutes);

} // namespace

AudioEffect::AudioEffect(audioMasterCallback audioMaster, int32_t numPrograms, int32_t numParams)
    : audioMaster(audioMaster), numPrograms(numPrograms), numParams(numParams) {
    // Must come before the assignments below. It leaves the reserved fields, the delay and the
    // future bytes at zero, so that only fields with another value need setting.
    std::memset(&cEffect, 0, sizeof cEffect);
    cEffect.magic = kEffectMagic;
    cEffect.dispatcher = dispatchEffClass;
    cEffect.process = processClass;
    cEffect.setParameter = setParameterClass;
    cEffect.getParameter = getParameterClass;
    cEffect.numPrograms = numPrograms;
    cEffect.numParams = numParams;
    // Starting values; a derived constructor changes them with setNumInputs and setNumOutputs.
    cEffect.numInputs = 1;
    cEffect.numOutputs = 2;
    cEffect.flags = effFlagsCanReplacing;
    cEffect.ioRatio = 1.0f;
    cEffect.object = this;
    cEffect.uniqueID = vstFourCC('N', 'o', 'E', 'f');
    cEffect.version = 1;
    cEffect.processReplacing = processReplacingClass;
    // The pointer is filled in, but effFlagsCanDoubleReplacing is not set above, so the record
    // does not announce double precision until a derived class sets that flag.
    cEffect.processDoubleReplacing = processDoubleReplacingClass;
}

AudioEffect::~AudioEffect() {
    // The effect owns its editor, so an editor must be created with new and not be deleted
    // elsewhere. Deleting null does nothing.
    delete editor;
}

void AudioEffect::closeForHost() {
    // Runs while the object is still whole. From the destructor of this base, the call would no
    // longer reach a derived close.
    close();
    if (editor && editor->destroyEffectLater()) {
        audioMaster = nullptr; // every call to the host tests for it
        return;
    }
    // Requires an instance created with new. Nothing may touch a member after this line; the
    // virtual destructor takes the derived parts down too.
    delete this;
}

void AudioEffect::setEditor(AEffEditor* newEditor) {
    editor = newEditor;
    // Keeps the flag in step with the pointer, since a host decides by the flag whether to ask for
    // an editor.
    if (editor)
        cEffect.flags |= effFlagsHasEditor;
    else
        cEffect.flags &= ~effFlagsHasEditor;
}

void AudioEffect::canProcessReplacing(bool state) {
    if (state)
        cEffect.flags |= effFlagsCanReplacing;
    else
        cEffect.flags &= ~effFlagsCanReplacing;
}

void AudioEffect::setParameterAutomated(int32_t index, float value) {
    // The value is stored before the host is told, so a host that reads the parameter back during
    // the callback gets the new one.
    setParameter(index, value);
    if (audioMaster) audioMaster(&cEffect, audioMasterAutomate, index, 0, nullptr, value);
}

intptr_t AudioEffect::getMasterVersion() {
    // Without a host callback the answer is 1, the oldest version, so callers assume no later
    // features.
    return audioMaster ? audioMaster(&cEffect, audioMasterVersion, 0, 0, nullptr, 0.0f) : 1;
}

void AudioEffect::masterIdle() {
    if (audioMaster) audioMaster(&cEffect, audioMasterIdle, 0, 0, nullptr, 0.0f);
}

bool AudioEffect::beginEdit(int32_t index) {
    return audioMaster && audioMaster(&cEffect, audioMasterBeginEdit, index, 0, nullptr, 0.0f);
}

bool AudioEffect::endEdit(int32_t index) {
    return audioMaster && audioMaster(&cEffect, audioMasterEndEdit, index, 0, nullptr, 0.0f);
}

intptr_t AudioEffect::dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr,
                                 float opt) {
    Table::Handler handler = kHandlers.find(opcode);
    // 0 is the usual answer for a request that is not supported, so unknown opcodes need no
    // special case.
    return handler ? handler(*this, index, value, ptr, opt) : 0;
}

void AudioEffect::float2string(float value, char* text, int32_t maxLen) {
    floatText(value, text, maxLen);
}

// The leading :: in the body picks the free function; without it the name would find this method
// again and recurse without end.
void AudioEffect::copyText(char* text, const char* src, int32_t maxLen) {
    ::copyText(text, src, maxLen);
}

void AudioEffect::int2string(int32_t value, char* text, int32_t maxLen) {
    intText(value, text, maxLen);
}
