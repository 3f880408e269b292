// The effect as a host sees it: identity, record, request table, parameters
// and programs, all through the exported entry point and the AEffect record.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "tests/support/effect_fixture.h"
#include "tests/support/expected_parameters.h"
#include "tests/support/guarded_bytes.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

class EffectHost : public EffectFixture {
protected:
    std::string text(int32_t opcode, int32_t index = 0) { return host.text(effect, opcode, index); }
    std::string display(int32_t index) { return text(effGetParamDisplay, index); }
    std::string programName() { return text(effGetProgramName); }
    void rename(const char* name) { dispatch(effSetProgramName, 0, 0, const_cast<char*>(name)); }
};

TEST(Entry, HostVersionDecidesWhetherAnInstanceIsMade) {
    for (intptr_t version : {0, 1, 2400}) {
        TestHost host;
        host.versionAnswer = version;
        AEffect* effect = host.create();
        EXPECT_EQ(effect != nullptr, version != 0) << "version " << version;
        ASSERT_EQ(host.calls.size(), 1u);
        EXPECT_EQ(host.calls[0].opcode, audioMasterVersion);
        EXPECT_EQ(host.calls[0].effect, nullptr);
        EXPECT_EQ(host.calls[0].index, 0);
        EXPECT_EQ(host.calls[0].value, 0);
        host.destroy(effect);
    }
}

TEST(Entry, ExportedUnderBothNames) {
    LoadedModule module(modulePath());
    ASSERT_TRUE(module.loaded());
    ASSERT_NE(vstEntry(module, "VSTPluginMain"), nullptr);
    EXPECT_EQ(vstEntry(module, "main"), vstEntry(module, "VSTPluginMain"));
}

#ifdef _WIN32
TEST(Entry, ModuleCarriesAnAsInvokerManifest) {
    LoadedModule module(modulePath());
    HMODULE handle = static_cast<HMODULE>(module.nativeHandle());
    ASSERT_NE(handle, nullptr);
    HRSRC manifest = FindResourceA(handle, MAKEINTRESOURCEA(2), MAKEINTRESOURCEA(24));
    ASSERT_NE(manifest, nullptr);
    const char* text = static_cast<const char*>(LockResource(LoadResource(handle, manifest)));
    const std::string xml(text, SizeofResource(handle, manifest));
    EXPECT_NE(xml.find("level=\"asInvoker\""), std::string::npos) << xml;
}
#endif

TEST_F(EffectHost, RecordAsConstructionLeavesIt) {
    EXPECT_EQ(effect->magic, kEffectMagic);
    EXPECT_EQ(effect->flags, 0x11);
    EXPECT_EQ(effect->numPrograms, 10);
    EXPECT_EQ(effect->numParams, 6);
    EXPECT_EQ(effect->numInputs, 2);
    EXPECT_EQ(effect->numOutputs, 2);
    EXPECT_EQ(effect->initialDelay, 0);
    EXPECT_EQ(effect->realQualities, 0);
    EXPECT_EQ(effect->offQualities, 0);
    EXPECT_EQ(effect->ioRatio, 1.0f);
    EXPECT_EQ(effect->user, nullptr);
    EXPECT_NE(effect->object, nullptr);
    EXPECT_EQ(effect->uniqueID, ('Z' << 24) | ('U' << 16) | ('R' << 8) | 'E');
    EXPECT_EQ(effect->version, 1);
    EXPECT_NE(effect->dispatcher, nullptr);
    EXPECT_NE(effect->process, nullptr);
    EXPECT_NE(effect->processReplacing, nullptr);
    EXPECT_NE(effect->processDoubleReplacing, nullptr);
    EXPECT_TRUE(host.calls.size() == 1) << "construction calls the host only for its version";
}

TEST_F(EffectHost, IdentityTexts) {
    struct Case {
        int32_t opcode;
        const char* text;
    };
    for (const Case& c :
         {Case{effGetEffectName, "Daruriv 64"}, Case{effGetVendorString, "Zodovud Music"},
          Case{effGetProductString, "Zodovud's Tremolo"}}) {
        intptr_t answer = 0;
        EXPECT_EQ(host.text(effect, c.opcode, 0, &answer), c.text);
        EXPECT_EQ(answer, 1);
    }
}

// Requests whose answer does not depend on state, with what they must answer.
TEST_F(EffectHost, RequestAnswers) {
    struct Case {
        int32_t opcode;
        int32_t index;
        intptr_t value;
        float opt;
        intptr_t answer;
    };
    const Case cases[] = {
        {effOpen, 0, 0, 0, 0},
        {effGetProgram, 0, 0, 0, 0},
        {effSetSampleRate, 0, 0, 48000.0f, 0},
        {effSetBlockSize, 0, 256, 0, 0},
        {effMainsChanged, 0, 0, 0, 0},
        {effMainsChanged, 0, 1, 0, 0},
        {effEditClose, 0, 0, 0, 0},
        {effEditIdle, 0, 0, 0, 0},
        {effIdentify, 0, 0, 0, 0x4E764566},
        {effSetChunk, 0, 0, 0, 0},
        {effCanBeAutomated, 0, 0, 0, 1},
        {effCanBeAutomated, 99, 0, 0, 1},
        {effGetPlugCategory, 0, 0, 0, 1},
        {effSetBypass, 0, 1, 0, 0},
        {effGetVendorVersion, 0, 0, 0, 1000},
        {effGetTailSize, 0, 0, 0, 0},
        {effGetVstVersion, 0, 0, 0, 2400},
        {effGetCurrentMidiProgram, 0, 0, 0, -1},
        {effSetTotalSampleToProcess, 0, 512, 0, 512},
        {effSetProcessPrecision, 0, 1, 0, 0},
        {effSetEditKnobMode, 0, 2, 0, 1},
        {effEditKeyDown, 'a', 0, 0, 0},
        {effEditKeyUp, 'a', 0, 0, 0},
        // Requests that do nothing.
        {effProcessEvents, 0, 0, 0, 0},
        {effString2Parameter, 0, 0, 0, 0},
        {effGetInputProperties, 0, 0, 0, 0},
        {effGetOutputProperties, 0, 0, 0, 0},
        {effOfflineNotify, 0, 0, 0, 0},
        {effOfflinePrepare, 0, 0, 0, 0},
        {effOfflineRun, 0, 0, 0, 0},
        {effProcessVarIo, 0, 0, 0, 0},
        {effSetSpeakerArrangement, 0, 0, 0, 0},
        {effVendorSpecific, 0, 0, 0, 0},
        {effGetParameterProperties, 0, 0, 0, 0},
        {effGetMidiProgramName, 0, 0, 0, 0},
        {effGetMidiProgramCategory, 0, 0, 0, 0},
        {effHasMidiProgramsChanged, 0, 0, 0, 0},
        {effGetMidiKeyName, 0, 0, 0, 0},
        {effBeginSetProgram, 0, 0, 0, 0},
        {effEndSetProgram, 0, 0, 0, 0},
        {effShellGetNextPlugin, 0, 0, 0, 0},
        {effStartProcess, 0, 0, 0, 0},
        {effStopProcess, 0, 0, 0, 0},
        {effSetPanLaw, 0, 0, 0, 0},
        {effBeginLoadBank, 0, 0, 0, 0},
        {effBeginLoadProgram, 0, 0, 0, 0},
        {effGetNumMidiInputChannels, 0, 0, 0, 0},
        {effGetNumMidiOutputChannels, 0, 0, 0, 0},
        // Deprecated and unknown requests.
        {effGetVu, 0, 0, 0, 0},
        {effEditDraw, 0, 0, 0, 0},
        {effEditMouse, 0, 0, 0, 0},
        {effEditKey, 0, 0, 0, 0},
        {effEditTop, 0, 0, 0, 0},
        {effEditSleep, 0, 0, 0, 0},
        {effGetNumProgramCategories, 0, 0, 0, 0},
        {effCopyProgram, 0, 0, 0, 0},
        {effConnectInput, 0, 0, 0, 0},
        {effConnectOutput, 0, 0, 0, 0},
        {effGetCurrentPosition, 0, 0, 0, 0},
        {effGetDestinationBuffer, 0, 0, 0, 0},
        {effSetBlockSizeAndSampleRate, 0, 0, 0, 0},
        {effGetErrorText, 0, 0, 0, 0},
        {effIdle, 0, 0, 0, 0},
        {effGetIcon, 0, 0, 0, 0},
        {effSetViewPosition, 0, 0, 0, 0},
        {effKeysRequired, 0, 0, 0, 0},
        {80, 0, 0, 0, 0},
        {-1, 0, 0, 0, 0},
        {1000000, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        char scratch[256] = {};
        EXPECT_EQ(dispatch(c.opcode, c.index, c.value, scratch, c.opt), c.answer)
            << "opcode " << c.opcode;
    }
    // None of them changed a parameter, the program or the record.
    EXPECT_EQ(dispatch(effGetProgram), 0);
    EXPECT_EQ(display(0), "0.634998");
    EXPECT_EQ(effect->flags, 0x11);
    EXPECT_EQ(effect->numInputs, 2);
}

TEST_F(EffectHost, ChunksAreNeverOffered) {
    void* chunk = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(dispatch(effGetChunk, 0, 0, &chunk), 0);
    EXPECT_EQ(dispatch(effGetChunk, 1, 0, &chunk), 0);
}

TEST_F(EffectHost, CanDoClaimsNothing) {
    for (const char* what : {"receiveVstMidiEvent", "sendVstEvents", "bypass", ""})
        EXPECT_EQ(dispatch(effCanDo, 0, 0, const_cast<char*>(what)), 0) << what;
}

TEST_F(EffectHost, SpeakerArrangementClearsBothPointers) {
    void* input = reinterpret_cast<void*>(0x10);
    void* output = reinterpret_cast<void*>(0x20);
    EXPECT_EQ(dispatch(effGetSpeakerArrangement, 0, reinterpret_cast<intptr_t>(&input), &output),
              0);
    EXPECT_EQ(input, nullptr);
    EXPECT_EQ(output, nullptr);
}

// --- Parameters ------------------------------------------------------------------

TEST_F(EffectHost, ParameterNamesLabelsAndDisplaysAfterConstruction) {
    EXPECT_EQ(effect->numParams, int32_t(expectedParameters().size()));
    for (const ExpectedParameter& p : expectedParameters()) {
        const int32_t i = int32_t(p.id);
        EXPECT_EQ(text(effGetParamName, i), p.name);
        EXPECT_EQ(text(effGetParamLabel, i), p.vstLabel);
        EXPECT_EQ(display(i), p.vstDefaultText);
        EXPECT_EQ(get(i), p.defaultValue);
    }
}

TEST_F(EffectHost, LongestNameFitsFourteenBytesExactly) {
    char name[14];
    std::memset(name, 'x', sizeof name);
    dispatch(effGetParamName, 0, 0, name);
    EXPECT_EQ(std::string(name, 14), std::string("Tremolo Depth\0", 14));
}

TEST_F(EffectHost, BadIndicesLeaveBuffersUntouched) {
    for (int32_t opcode : {effGetParamName, effGetParamLabel, effGetParamDisplay}) {
        for (int32_t index : {6, -1, 1000}) {
            char buffer[32];
            std::memset(buffer, 'q', sizeof buffer);
            dispatch(opcode, index, 0, buffer);
            EXPECT_EQ(std::string(buffer, sizeof buffer), std::string(sizeof buffer, 'q'))
                << "opcode " << opcode << " index " << index;
        }
    }
    set(6, 0.3f);
    set(-1, 0.3f);
    EXPECT_EQ(get(6), 0.0f);
    EXPECT_EQ(get(-1), 0.0f);
    EXPECT_EQ(display(0), "0.634998");
}

TEST_F(EffectHost, RateModeIsTruncatedAndShownAsAnInteger) {
    struct Case {
        float value;
        float stored;
        const char* display;
    };
    const Case cases[] = {
        {8.0f, 8.0f, "8"},    {9.99f, 9.0f, "9"},   {0.5f, 0.0f, ""},  {1.0f, 1.0f, "1"},
        {10.0f, 10.0f, "10"}, {-3.7f, -3.0f, "-3"}, {7.9f, 7.0f, "7"},
    };
    for (const Case& c : cases) {
        set(5, c.value);
        EXPECT_EQ(get(5), c.stored) << c.value;
        EXPECT_EQ(display(5), c.display) << c.value;
        EXPECT_EQ(text(effGetParamLabel, 5), "Hz");
    }
}

TEST_F(EffectHost, FloatValuesAreStoredUnchanged) {
    struct Case {
        float value;
        const char* display;
    };
    const Case cases[] = {{1.5f, "1.500000"},       {-0.5f, "-0.50000"}, {12.5f, "12.50000"},
                          {1234567.0f, "1234567."}, {1e9f, "Huge!"},     {0.7f, "0.699999"}};
    for (int32_t index = 0; index < 5; ++index) {
        for (const Case& c : cases) {
            set(index, c.value);
            EXPECT_EQ(get(index), c.value);
            EXPECT_EQ(display(index), c.display) << index << " " << c.value;
        }
    }
}

// Modes no lamp sets still show as at most 8 characters: the display is
// written into a buffer of exactly that and its terminator.
TEST_F(EffectHost, HostileRateModesAreDefined) {
    struct Case {
        float value;
        const char* display;
    };
    const Case cases[] = {
        {std::nanf(""), ""},       {3e9f, "Huge!"},           {-3e9f, "Huge!"},
        {1e38f, "Huge!"},          {-99999992.0f, "Huge!"},   {-10000000.0f, "Huge!"},
        {-9999999.0f, "-9999999"}, {99999992.0f, "99999992"},
    };
    GuardedBytes shown(kVstMaxParamStrLen + 1);
    for (const Case& c : cases) {
        set(5, c.value);
        shown.fill('q');
        dispatch(effGetParamDisplay, 5, 0, shown.data());
        EXPECT_EQ(std::string(shown.data()), c.display) << c.value;
    }
    set(5, std::nanf(""));
    EXPECT_EQ(get(5), 0.0f);
}

TEST_F(EffectHost, AutomationFromTheEditorPathReachesTheHost) {
    // setParameterAutomated is the editor's path; a host sees its effect through
    // audioMasterAutomate. The plain entry must not automate.
    host.calls.clear();
    set(4, 0.25f);
    EXPECT_TRUE(host.callsOf(audioMasterAutomate).empty());
    EXPECT_EQ(get(4), 0.25f);
}

// --- Programs ----------------------------------------------------------------------

TEST_F(EffectHost, FactoryProgramsInOrder) {
    const char* names[] = {"Wurli Classic", "Waves",  "Warble",      "SlowHand",     "Undulate",
                           "The Gentleman", "Ghosts", "New Morning", "Mystery Spot", "Rotary"};
    struct Values {
        float depth, speed, panner, pannerSpeed, mix;
    };
    const Values values[] = {
        {0.634999f, 0.174999f, 0, 0, 1},        {1, 0.174999f, 0.479999f, 0.275f, 1},
        {0.77999f, 0.5f, 1, 0.495f, 0.545f},    {1, 0.14f, 0, 0, 1},
        {1, 0.054999f, 1, 0.75f, 0.68f},        {1, 0.189999f, 0.455f, 0.475999f, 0.62999f},
        {1, 0.189999f, 1, 0.474999f, 0.62999f}, {0.69499f, 0.135f, 0.20999f, 0.474999f, 1},
        {0.54f, 0.15999f, 1, 0.35499f, 0.535f}, {0.834999f, 0.63499f, 1, 0.63999f, 0.5f},
    };
    set(5, 9.0f);
    for (int32_t p = 0; p < 10; ++p) {
        intptr_t answer = 0;
        EXPECT_EQ(host.text(effect, effGetProgramNameIndexed, p, &answer), names[p]);
        EXPECT_EQ(answer, 1);
        dispatch(effSetProgram, 0, p);
        EXPECT_EQ(dispatch(effGetProgram), p);
        EXPECT_EQ(programName(), names[p]);
        const Values& v = values[p];
        EXPECT_EQ(get(0), v.depth) << p;
        EXPECT_EQ(get(1), v.speed) << p;
        EXPECT_EQ(get(2), v.panner) << p;
        EXPECT_EQ(get(3), v.pannerSpeed) << p;
        EXPECT_EQ(get(4), v.mix) << p;
        EXPECT_EQ(get(5), 9.0f) << "a program change keeps the rate mode";
    }
}

TEST_F(EffectHost, OutOfRangeProgramsAreIgnored) {
    dispatch(effSetProgram, 0, 3);
    for (intptr_t value : {intptr_t(10), intptr_t(-1), intptr_t(1) << 30, intptr_t(INT32_MAX),
                           intptr_t(INT32_MIN), intptr_t(1) << 40}) {
        EXPECT_EQ(dispatch(effSetProgram, 0, value), 0);
        EXPECT_EQ(dispatch(effGetProgram), 3);
        EXPECT_EQ(get(1), 0.14f);
    }
    for (int32_t index : {10, -1, 1 << 30, INT32_MAX, INT32_MIN}) {
        char buffer[32];
        std::memset(buffer, 'q', sizeof buffer);
        EXPECT_EQ(dispatch(effGetProgramNameIndexed, index, 0, buffer), 0);
        EXPECT_EQ(std::string(buffer, sizeof buffer), std::string(sizeof buffer, 'q'));
    }
}

TEST_F(EffectHost, ParameterChangesLandInTheCurrentProgram) {
    dispatch(effSetProgram, 0, 2);
    set(0, 0.3f);
    dispatch(effSetProgram, 0, 5);
    EXPECT_EQ(get(0), 1.0f);
    dispatch(effSetProgram, 0, 2);
    EXPECT_EQ(get(0), 0.3f);
    dispatch(effSetProgram, 0, 0);
    EXPECT_EQ(get(0), 0.634999f);
}

TEST_F(EffectHost, ProgramNamesAndTheInitRule) {
    dispatch(effSetProgram, 0, 4);
    rename("Init");
    EXPECT_EQ(programName(), "Init 5");
    EXPECT_EQ(text(effGetProgramNameIndexed, 4), "Init");
    for (const char* name : {"init", "Init ", "Inits", "Pad"}) {
        rename(name);
        EXPECT_EQ(programName(), name);
    }
    dispatch(effSetProgram, 0, 9);
    rename("Init");
    EXPECT_EQ(programName(), "Init 10");
    EXPECT_EQ(text(effGetProgramNameIndexed, 4), "Pad");
}

TEST_F(EffectHost, LongProgramNamesAreCutToTheRecord) {
    const std::string longName(200, 'n');
    rename(longName.c_str());
    EXPECT_EQ(programName(), std::string(23, 'n'));
    EXPECT_EQ(text(effGetProgramNameIndexed, 1), "Waves") << "neighbouring record intact";
    // A name with no terminator in the 24 bytes a record keeps is not read
    // beyond them.
    GuardedBytes unterminated(kVstMaxProgNameLen);
    unterminated.fill('u');
    dispatch(effSetProgramName, 0, 0, unterminated.data());
    EXPECT_EQ(programName(), std::string(23, 'u'));
}

TEST(Instances, AreIndependent) {
    TestHost host;
    AEffect* a = host.create();
    AEffect* b = host.create();
    a->setParameter(a, 0, 0.1f);
    host.dispatch(a, effSetProgram, 0, 3);
    EXPECT_EQ(b->getParameter(b, 0), 0.634999f);
    EXPECT_EQ(host.dispatch(b, effGetProgram), 0);
    EXPECT_EQ(host.dispatch(a, effClose), 1);
    EXPECT_EQ(b->getParameter(b, 1), 0.174999f);
    host.destroy(b);
}

} // namespace
