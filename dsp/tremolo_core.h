// The audio of one instance, for any plug-in format: the six values a host
// sets, the two oscillators over the shared sine tables, and the block
// processing (tremolo, then panner, each crossfaded by mix).
#pragma once

#include <atomic>
#include <cstdint>

constexpr int32_t kTremoloTableSize = 18002;
constexpr int32_t kPannerTableSize = 36004;
constexpr int32_t kNumRateModes = 4;
constexpr int32_t kFirstRateMode = 7; // 7..10: host rates 44.1, 48, 88.2, 96 kHz

class TremoloCore {
public:
    // Rate mode 7, every other value 0, both oscillators at their start.
    TremoloCore();

    // Two channels from inputs to outputs, which may be the same buffers.
    // Nothing changes for frames <= 0.
    void process(const float* const* inputs, float* const* outputs, int32_t frames);

    // Both oscillators back to their start, as construction leaves them.
    void restart();

    // Written whole by any thread while process reads them; relaxed atomics
    // keep that race-free at the cost of plain loads and stores. A block reads
    // the speeds and the rate mode at its start, depth, amount and mix for each
    // group of frames.
    std::atomic<float> stereoPanner{0.0f};
    std::atomic<float> tremoloSpeed{0.0f};
    std::atomic<float> pannerSpeed{0.0f};
    std::atomic<float> tremoloDepth{0.0f};
    std::atomic<int32_t> sampleRateMode{0};
    std::atomic<float> mix{0.0f};

    static_assert(std::atomic<float>::is_always_lock_free, "parameter fields must be lock-free");
    static_assert(sizeof(std::atomic<float>) == 4, "parameter fields are single 32-bit values");

private:
    void buildTables();

    // Only process (and construction) touches these.
    const float* tremoloTable = nullptr; // shared by every instance, read-only
    const float* pannerTable = nullptr;
    uint32_t tremoloIndex = 0;
    uint32_t pannerIndex = 0;
    float tremoloPhase = 0.0f;
    float pannerPhase = 0.0f;
    float rateFactors[kNumRateModes] = {};
};
