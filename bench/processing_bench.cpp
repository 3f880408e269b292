// Cost of processReplacing per stereo frame, through the module's AEffect
// record, beside two baselines: copying both channels (the memory bound) and
// advancing the two phases alone (the latency bound of the phase chains).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <unistd.h>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "effect/oscillator.h"
#include "tests/host.h"

namespace {

enum Paths { kBoth, kTremoloOnly, kPannerOnly, kCopyOnly };

struct Instance {
    TestHost host;
    AEffect* effect = nullptr;

    explicit Instance(Paths paths) {
        effect = host.create();
        host.dispatch(effect, effSetProgram, 0, 2); // "Warble": both paths on
        if (paths == kTremoloOnly || paths == kCopyOnly) effect->setParameter(effect, 2, 0.0f);
        if (paths == kPannerOnly || paths == kCopyOnly) effect->setParameter(effect, 0, 0.0f);
    }
    ~Instance() { host.destroy(effect); }
};

void setFrameCounter(benchmark::State& state, int64_t frames) {
    state.counters["time/frame"] =
        benchmark::Counter(double(frames), benchmark::Counter::kIsIterationInvariantRate |
                                               benchmark::Counter::kInvert);
}

void processReplacing(benchmark::State& state, Paths paths, bool inPlace, float level) {
    const int32_t frames = int32_t(state.range(0));
    Instance instance(paths);
    std::vector<float> inL(size_t(frames), level), inR(size_t(frames), -level);
    std::vector<float> outL(inL.size()), outR(inR.size());
    for (int32_t i = 0; i < frames; ++i)
        inL[size_t(i)] *= float(1 + i % 7) / 7.0f;
    float* inputs[2] = {inL.data(), inR.data()};
    float* outputs[2] = {outL.data(), outR.data()};
    float** out = inPlace ? inputs : outputs;
    AEffect* e = instance.effect;
    // In place, the gains would shrink the same samples pass after pass into
    // subnormals; each pass starts again from the input (a copy of both
    // channels, the cost of the copy baseline).
    const std::vector<float> freshL = inL, freshR = inR;
    for (auto _ : state) {
        if (inPlace) {
            std::memcpy(inL.data(), freshL.data(), freshL.size() * sizeof(float));
            std::memcpy(inR.data(), freshR.data(), freshR.size() * sizeof(float));
        }
        e->processReplacing(e, inputs, out, frames);
        benchmark::ClobberMemory();
    }
    setFrameCounter(state, frames);
}

void copyBaseline(benchmark::State& state) {
    const size_t frames = size_t(state.range(0));
    std::vector<float> inL(frames, 0.5f), inR(frames, 0.5f), outL(frames), outR(frames);
    for (auto _ : state) {
        std::memcpy(outL.data(), inL.data(), frames * sizeof(float));
        std::memcpy(outR.data(), inR.data(), frames * sizeof(float));
        benchmark::ClobberMemory();
    }
    setFrameCounter(state, int64_t(frames));
}

// Both oscillators as the effect advances them for "Warble" at mode 7.
void phaseChainBaseline(benchmark::State& state) {
    const int32_t frames = int32_t(state.range(0));
    float tremoloPhase = 0.0f, pannerPhase = 0.0f;
    uint32_t tremoloIndex = 0, pannerIndex = 0;
    float tremoloIncrement = (0.5f * 10.0f) * 1.0f, pannerIncrement = (0.495f * 10.0f) * 1.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tremoloIncrement);
        benchmark::DoNotOptimize(pannerIncrement);
        // Summing the indices keeps each frame's truncation in the loop.
        for (int32_t i = 0; i < frames; ++i) {
            tremoloPhase = advancePhase(tremoloPhase, tremoloIncrement, 18002.0f);
            tremoloIndex += phaseIndex(tremoloPhase);
            pannerPhase = advancePhase(pannerPhase, pannerIncrement, 36004.0f);
            pannerIndex += phaseIndex(pannerPhase);
        }
        benchmark::DoNotOptimize(tremoloIndex);
        benchmark::DoNotOptimize(pannerIndex);
    }
    setFrameCounter(state, frames);
}

// Records ns/frame per benchmark so that the ratios can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Colour only on a terminal, so that the figures can be piped.
    RatioReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            auto it = run.counters.find("time/frame");
            if (it != run.counters.end() && run.run_type == Run::RT_Iteration)
                nsPerFrame[run.benchmark_name()] = it->second.value * 1e9;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> nsPerFrame;
};

} // namespace

int main(int argc, char** argv) {
    if (const char* path = std::getenv("DARURIV_MODULE"))
        setModulePath(path);
    else
        setModulePath(DARURIV_MODULE_PATH);

    struct Case {
        const char* name;
        Paths paths;
        bool inPlace;
        float level;
    };
    const Case cases[] = {
        {"both/out_of_place", kBoth, false, 0.5f},   {"both/in_place", kBoth, true, 0.5f},
        {"tremolo_only", kTremoloOnly, false, 0.5f}, {"panner_only", kPannerOnly, false, 0.5f},
        {"copy_only", kCopyOnly, false, 0.5f},       {"both/subnormal_input", kBoth, false, 1e-39f},
    };
    for (const Case& c : cases) {
        auto* b = benchmark::RegisterBenchmark(
            (std::string("processReplacing/") + c.name).c_str(),
            [c](benchmark::State& s) { processReplacing(s, c.paths, c.inPlace, c.level); });
        if (c.paths == kBoth && c.level > 1e-30f)
            b->Arg(32)->Arg(512)->Arg(4096);
        else
            b->Arg(512);
    }
    benchmark::RegisterBenchmark("baseline/copy", copyBaseline)->Arg(32)->Arg(512)->Arg(4096);
    benchmark::RegisterBenchmark("baseline/phase_chains", phaseChainBaseline)
        ->Arg(32)
        ->Arg(512)
        ->Arg(4096);

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\nEffect / phase-chain loop (ns per frame):\n");
    for (const char* size : {"32", "512", "4096"}) {
        const std::string chain = std::string("baseline/phase_chains/") + size;
        for (const char* place : {"out_of_place", "in_place"}) {
            const std::string name = std::string("processReplacing/both/") + place + "/" + size;
            if (reporter.nsPerFrame.count(name) && reporter.nsPerFrame.count(chain))
                std::printf("  both paths, %-12s %5s frames: %6.3f / %6.3f = %.2f\n", place, size,
                            reporter.nsPerFrame[name], reporter.nsPerFrame[chain],
                            reporter.nsPerFrame[name] / reporter.nsPerFrame[chain]);
        }
    }
    benchmark::Shutdown();
    return 0;
}
