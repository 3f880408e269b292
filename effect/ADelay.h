// The Daruriv effect: a tremolo followed by a stereo auto-panner.
#pragma once

#include <atomic>
#include <cstdint>

#include "effect/parameters.h"
#include "effect/programs.h"
#include "vst/audioeffectx.h"

constexpr int32_t kTremoloTableSize = 18002;
constexpr int32_t kPannerTableSize = 36004;
constexpr int32_t kNumRateModes = 4;
constexpr int32_t kFirstRateMode = 7; // 7..10: host rates 44.1, 48, 88.2, 96 kHz

class ADelay : public AudioEffectX {
public:
    explicit ADelay(audioMasterCallback audioMaster);
    ~ADelay() override;

    void processReplacing(float** inputs, float** outputs, int32_t sampleFrames) override;

    void setParameter(int32_t index, float value) override;
    float getParameter(int32_t index) override;
    void getParameterName(int32_t index, char* text) override;
    void getParameterLabel(int32_t index, char* text) override;
    void getParameterDisplay(int32_t index, char* text) override;

    void setProgram(int32_t program) override;
    void setProgramName(char* name) override;
    void getProgramName(char* name) override;
    bool getProgramNameIndexed(int32_t category, int32_t index, char* text) override;

    bool getEffectName(char* name) override;
    bool getVendorString(char* text) override;
    bool getProductString(char* text) override;
    int32_t getVendorVersion() override { return 1000; }
    int32_t getPlugCategory() override { return kPlugCategEffect; }

private:
    void initFactoryPrograms();
    void buildTables();

    struct FloatField {
        std::atomic<float> ADelay::*effect;
        std::atomic<float> TremoloProgram::*program;
    };
    static const FloatField kFloatFields[kSampleRate];

    // Fields shared with the audio thread are written whole by setParameter and
    // read by processReplacing; relaxed atomics keep that race-free at the cost
    // of plain loads and stores.
    const float* tremoloTable = nullptr; // shared by every instance, read-only
    const float* pannerTable = nullptr;
    uint32_t tremoloIndex = 0;
    uint32_t pannerIndex = 0;
    float tremoloPhase = 0.0f;
    float pannerPhase = 0.0f;
    TremoloProgram* programs = nullptr;
    std::atomic<float> stereoPanner{0.0f};
    std::atomic<float> tremoloSpeed{0.0f};
    std::atomic<float> pannerSpeed{0.0f};
    std::atomic<float> tremoloDepth{0.0f};
    std::atomic<int32_t> sampleRateMode{0};
    std::atomic<float> mix{0.0f};
    float rateFactors[kNumRateModes] = {};

    static_assert(std::atomic<float>::is_always_lock_free, "parameter fields must be lock-free");
    static_assert(sizeof(std::atomic<float>) == 4, "parameter fields are single 32-bit values");
};
