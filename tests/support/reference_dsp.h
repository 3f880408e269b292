// A plain, literal model of the audio path for tests: copy, then the whole block
// through the tremolo, then the whole block through the panner, one frame at a
// time and one float operation per statement. The module must match it bit for bit.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

// Computes the expected output of the effect: input is copied to output, then the tremolo and the
// panner each rework the whole block in place. Phases and table indices live on between calls, so
// a signal may be split into blocks, but a fresh run needs a fresh object. Splitting or merging
// the float statements can change the rounding and with it the last bits.
class ReferenceTremolo {
public:
    // At 0.01 degrees an entry, this covers about 180 degrees, a half wave; the panner's table
    // covers about 360, a full one.
    static constexpr int32_t kTremoloLength = 18002;
    static constexpr int32_t kPannerLength = 36004;

    // Parameters as the effect stores them; defaults are the first factory program.
    float tremoloDepth = 0.634999f;
    float tremoloSpeed = 0.174999f;
    float stereoPanner = 0.0f;
    float pannerSpeed = 0.0f;
    float mix = 1.0f;
    int32_t sampleRateMode = 7;

    float tremoloPhase = 0.0f, pannerPhase = 0.0f;
    uint32_t tremoloIndex = 0, pannerIndex = 0;

    std::vector<float> tremoloTable = table(kTremoloLength);
    std::vector<float> pannerTable = table(kPannerLength);

    static std::vector<float> table(int32_t length) {
        std::vector<float> t(static_cast<size_t>(length));
        float a = 0.0f;
        for (int32_t k = 0; k < length; ++k) {
            double d = double(a);
            d = d * 0.017453292519888888;
            t[size_t(k)] = float(std::sin(d));
            // The angle is rounded to float at every step and the error adds up. Computing k *
            // 0.01 instead would give other entries.
            a = float(double(a) + 0.01);
        }
        return t;
    }

    static float crossfade(float x, float g, float mix) {
        float t = x * g;
        t = t * mix;
        float u = 1.0f - mix;
        u = u * x;
        return t + u;
    }

    void process(const float* inL, const float* inR, float* outL, float* outR, int32_t frames) {
        if (frames <= 0) return;
        float factor = 1.0f;
        const float factors[4] = {1.0f, 0.91875f, 0.5f, 0.459375f};
        // Modes outside 7 to 10 keep the factor 1; mode 9, for example, halves both speeds.
        if (sampleRateMode >= 7 && sampleRateMode <= 10) factor = factors[sampleRateMode - 7];
        float tInc = tremoloSpeed * 10.0f;
        tInc = tInc * factor;
        float pInc = pannerSpeed * 10.0f;
        pInc = pInc * factor;

        for (int32_t i = 0; i < frames; ++i) {
            outL[i] = inL[i];
            outR[i] = inR[i];
        }
        // With depth or speed at zero the pass is skipped and its phase stands still.
        if (tremoloDepth > 0.0f && tremoloSpeed > 0.0f) {
            for (int32_t i = 0; i < frames; ++i) {
                float g = 1.0f - tremoloDepth;
                g = g + tremoloTable[tremoloIndex];
                // With depth 0.6, a table value of 0.3 gives the gain 0.7, while 0.8 would give
                // 1.2 and is capped at 1.
                if (g > 1.0f) g = 1.0f;
                outL[i] = crossfade(outL[i], g, mix);
                outR[i] = crossfade(outR[i], g, mix);
                tremoloPhase = tremoloPhase + tInc;
                // One subtraction is enough: at speed 1 the step is at most 10, far below the
                // table's length.
                if (tremoloPhase >= float(kTremoloLength))
                    tremoloPhase = tremoloPhase - float(kTremoloLength);
                tremoloIndex = uint32_t(tremoloPhase);
            }
        }
        if (stereoPanner > 0.0f && pannerSpeed > 0.0f) {
            for (int32_t i = 0; i < frames; ++i) {
                float p = pannerTable[pannerIndex];
                p = p * stereoPanner;
                float gainL = 1.0f, gainR = 1.0f;
                // Only one side is lowered at a time: p = 0.25 gives left 0.75 and leaves right at
                // 1.
                if (p > 0.0f) gainL = 1.0f - p;
                if (p < 0.0f) gainR = 1.0f + p;
                outL[i] = crossfade(outL[i], gainL, mix);
                outR[i] = crossfade(outR[i], gainR, mix);
                pannerPhase = pannerPhase + pInc;
                if (pannerPhase >= float(kPannerLength))
                    pannerPhase = pannerPhase - float(kPannerLength);
                pannerIndex = uint32_t(pannerPhase);
            }
        }
    }
};
