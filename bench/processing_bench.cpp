// Cost of processReplacing per stereo frame, through the AEffect record of one
// or more builds of the module, and of the audio core it forwards to, called
// directly as the LV2 plug-in calls it; beside two baselines: copying both
// channels (the memory bound) and advancing the two phases one frame at a
// time (the serial chain of additions); and the cost of making an instance.
//
//   daruriv-bench [--module=LABEL=PATH]... [benchmark options]
//
// Without --module: the built module ("module") and its test build with the
// SSE kernel only ("sse"); the core ("core") is always the one linked in.
// Modules labelled "before..." (see build-before.sh) are the yardstick of the
// others in the summary.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "dsp/oscillator.h"
#include "dsp/tremolo_core.h"
#include "info/factory_programs.h"
#include "loader/loaded_module.h"
#include "vst/aeffect.h"

namespace {

enum Paths { kBoth, kTremoloOnly, kPannerOnly, kCopyOnly };

struct Module {
    std::string label, path;
};

intptr_t quietHost(AEffect*, int32_t opcode, int32_t, intptr_t, void*, float) {
    return opcode == audioMasterVersion ? 2400 : 0;
}

// The factory program with both paths on.
constexpr int32_t kWarble = 2;

struct Instance {
    LoadedModule module;
    AEffect* effect = nullptr;

    Instance(const std::string& path, Paths paths) : module(path) {
        const auto entry = module.function<VstPluginMainProc>("VSTPluginMain");
        if (!entry || !(effect = entry(quietHost))) return;
        effect->dispatcher(effect, effSetProgram, 0, kWarble, nullptr, 0.0f);
        if (paths == kTremoloOnly || paths == kCopyOnly)
            effect->setParameter(effect, kStereoPanner, 0.0f);
        if (paths == kPannerOnly || paths == kCopyOnly)
            effect->setParameter(effect, kTremoloDepth, 0.0f);
    }
    ~Instance() {
        if (effect) effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
    }
};

void setFrameCounter(benchmark::State& state, int64_t frames) {
    state.counters["time/frame"] =
        benchmark::Counter(double(frames), benchmark::Counter::kIsIterationInvariantRate |
                                               benchmark::Counter::kInvert);
}

// Blocks of frames through process(inputs, outputs, frames).
template <class Process>
void processBlocks(benchmark::State& state, const Process& process, bool inPlace, float level) {
    const int32_t frames = int32_t(state.range(0));
    std::vector<float> inL(size_t(frames), level), inR(size_t(frames), -level);
    std::vector<float> outL(inL.size()), outR(inR.size());
    for (int32_t i = 0; i < frames; ++i)
        inL[size_t(i)] *= float(1 + i % 7) / 7.0f;
    float* inputs[2] = {inL.data(), inR.data()};
    float* outputs[2] = {outL.data(), outR.data()};
    float** out = inPlace ? inputs : outputs;
    // In place, the gains would shrink the same samples pass after pass into
    // subnormals; each pass starts again from the input (a copy of both
    // channels, the cost of the copy baseline).
    const std::vector<float> freshL = inL, freshR = inR;
    for (auto _ : state) {
        if (inPlace) {
            std::memcpy(inL.data(), freshL.data(), freshL.size() * sizeof(float));
            std::memcpy(inR.data(), freshR.data(), freshR.size() * sizeof(float));
        }
        process(inputs, out, frames);
        benchmark::ClobberMemory();
    }
    setFrameCounter(state, frames);
}

void processReplacing(benchmark::State& state, const Module& module, Paths paths, bool inPlace,
                      float level) {
    Instance instance(module.path, paths);
    if (!instance.effect) return state.SkipWithError(("cannot load " + module.path).c_str());
    AEffect* e = instance.effect;
    processBlocks(
        state, [e](float** in, float** out, int32_t n) { e->processReplacing(e, in, out, n); },
        inPlace, level);
}

// The core of this build at "Warble", as the modules are measured.
void coreProcess(benchmark::State& state, bool inPlace) {
    TremoloCore core;
    copyValues(core.parameters, kFactoryPrograms[kWarble].values);
    processBlocks(
        state, [&core](float** in, float** out, int32_t n) { core.process(in, out, n); }, inPlace,
        0.5f);
}

// An instance made and closed through the entry point, after the first, which
// has paid for what the module builds once.
void construction(benchmark::State& state, const Module& module) {
    Instance first(module.path, kBoth);
    if (!first.effect) return state.SkipWithError(("cannot load " + module.path).c_str());
    const auto entry = first.module.function<VstPluginMainProc>("VSTPluginMain");
    for (auto _ : state) {
        AEffect* effect = entry(quietHost);
        benchmark::DoNotOptimize(effect);
        if (effect) effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
    }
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

// Both oscillators as the effect advanced them one frame at a time for
// "Warble" at mode 7.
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
            if (run.run_type != Run::RT_Iteration) continue;
            // The best of the repetitions: the others met a busy machine.
            auto it = run.counters.find("time/frame");
            if (it != run.counters.end())
                keepLowest(nsPerFrame, run.benchmark_name(), it->second.value * 1e9);
            else
                keepLowest(nsPerRun, run.benchmark_name(), run.GetAdjustedRealTime());
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> nsPerFrame, nsPerRun;

private:
    static void keepLowest(std::map<std::string, double>& to, const std::string& name, double v) {
        auto it = to.find(name);
        if (it == to.end() || v < it->second) to[name] = v;
    }
};

std::vector<Module> modulesFrom(int& argc, char** argv) {
    std::vector<Module> modules;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const char* eq =
            std::strncmp(arg, "--module=", 9) == 0 ? std::strchr(arg + 9, '=') : nullptr;
        if (eq)
            modules.push_back({std::string(arg + 9, eq), eq + 1});
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    if (modules.empty()) {
        modules.push_back({"module", DARURIV_MODULE_PATH});
#ifdef DARURIV_SSE_MODULE_PATH
        modules.push_back({"sse", DARURIV_SSE_MODULE_PATH});
#endif
    }
    return modules;
}

void registerBenchmarks(const std::vector<Module>& modules) {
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
    for (const Module& m : modules) {
        for (const Case& c : cases) {
            auto* b = benchmark::RegisterBenchmark(
                (m.label + "/processReplacing/" + c.name).c_str(), [m, c](benchmark::State& s) {
                    processReplacing(s, m, c.paths, c.inPlace, c.level);
                });
            if (c.paths == kBoth && c.level > 1e-30f)
                b->Arg(32)->Arg(512)->Arg(4096);
            else
                b->Arg(512);
        }
        benchmark::RegisterBenchmark((m.label + "/construction").c_str(),
                                     [m](benchmark::State& s) { construction(s, m); });
    }
    for (bool inPlace : {false, true})
        benchmark::RegisterBenchmark(inPlace ? "core/process/both/in_place"
                                             : "core/process/both/out_of_place",
                                     [inPlace](benchmark::State& s) { coreProcess(s, inPlace); })
            ->Arg(32)
            ->Arg(512)
            ->Arg(4096);
    benchmark::RegisterBenchmark("baseline/copy", copyBaseline)->Arg(32)->Arg(512)->Arg(4096);
    benchmark::RegisterBenchmark("baseline/phase_chains", phaseChainBaseline)
        ->Arg(32)
        ->Arg(512)
        ->Arg(4096);
}

// Both paths per module (and for the core) and block size: ns per frame, and
// its ratio to the serial phase chains and to each "before" module of the
// same run.
void printSummary(const std::vector<Module>& modules, RatioReporter& r) {
    struct Row {
        std::string label, prefix; // prefix of the benchmark names
    };
    std::vector<Row> rows, yardsticks;
    for (const Module& m : modules) {
        rows.push_back({m.label, m.label + "/processReplacing"});
        if (m.label.compare(0, 6, "before") == 0) yardsticks.push_back(rows.back());
    }
    rows.push_back({"core", "core/process"});
    std::printf("\nBoth paths, ns per frame (best repetition), and ratios in this run:\n");
    std::printf("  %-12s %-13s %6s %8s", "module", "buffers", "frames", "ns");
    std::printf(" %8s", "/chain");
    for (const Row& y : yardsticks)
        std::printf(" %12s", ("/" + y.label).c_str());
    std::printf("\n");
    for (const Row& row : rows)
        for (const char* place : {"out_of_place", "in_place"})
            for (const char* size : {"32", "512", "4096"}) {
                auto ns = [&](const Row& of) -> double {
                    auto it = r.nsPerFrame.find(of.prefix + "/both/" + place + "/" + size);
                    return it == r.nsPerFrame.end() ? 0.0 : it->second;
                };
                const double own = ns(row);
                const double chain = r.nsPerFrame[std::string("baseline/phase_chains/") + size];
                if (own <= 0.0) continue;
                std::printf("  %-12s %-13s %6s %8.3f %8.2f", row.label.c_str(), place, size, own,
                            chain > 0.0 ? own / chain : 0.0);
                for (const Row& y : yardsticks)
                    std::printf(" %12.2f", ns(y) > 0.0 ? own / ns(y) : 0.0);
                std::printf("\n");
            }
    std::printf("\nAn instance after the first, microseconds:\n");
    for (const Module& m : modules) {
        auto it = r.nsPerRun.find(m.label + "/construction");
        if (it != r.nsPerRun.end())
            std::printf("  %-12s %8.1f\n", m.label.c_str(), it->second / 1000.0);
    }
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<Module> modules = modulesFrom(argc, argv);
    registerBenchmarks(modules);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printSummary(modules, reporter);
    benchmark::Shutdown();
    return 0;
}
