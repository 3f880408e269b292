// Cost of the audio path per stereo frame: through the AEffect record of one
// or more builds of the module, and of the audio core called directly as the
// LV2 plug-in calls it, with each of its kernels and with the loop of record
// (the reference, allowed to be slow); hot (blocks that stay in the cache)
// and streaming (a 32 MiB input, beside copying the same input); beside
// stereo modulation peers loaded as LV2 plug-ins, where they are installed,
// and two baselines: copying both channels (the memory bound) and advancing
// the two phases one frame at a time (the serial chain of additions); and the
// cost of making an instance.
//
//   daruriv-bench [--module=LABEL=PATH]... [--peer=LABEL=URI]... [options]
//
// Without --module: the built module ("module") and its test build with the
// SSE kernel only ("sse"); without --peer, the peers below that are
// installed. Modules labelled "before..." (see build-before.sh) are the
// yardstick of the others in the summary. bench/run.sh adds the Windows
// DLL's figures under Wine.
#include <benchmark/benchmark.h>

#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/options/options.h>
#include <lv2/parameters/parameters.h>
#include <lv2/urid/urid.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/channels.h"
#include "dsp/kernels.h"
#include "dsp/oscillator.h"
#include "dsp/tremolo_core.h"
#include "info/factory_programs.h"
#include "loader/loaded_module.h"
#include "loader/lv2_urid_map.h"
#include "vst/aeffect.h"

namespace {

enum Paths { kBoth, kTremoloOnly, kPannerOnly, kCopyOnly };

struct Module {
    std::string label, path;
};

intptr_t quietHost(AEffect*, int32_t opcode, int32_t, intptr_t, void*, float) {
    return opcode == audioMasterVersion ? 2400 : 0;
}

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
    const size_t frames = size_t(state.range(0));
    Channels buffers(6, frames);
    float* inputs[2] = {buffers[0], buffers[1]};
    float* outputs[2] = {buffers[2], buffers[3]};
    float* fresh[2] = {buffers[4], buffers[5]};
    fillInput(fresh[0], fresh[1], frames, level);
    for (int c = 0; c < 2; ++c)
        std::memcpy(inputs[c], fresh[c], frames * sizeof(float));
    float** out = inPlace ? inputs : outputs;
    // In place, the gains would shrink the same samples pass after pass into
    // subnormals; each pass starts again from the input (a copy of both
    // channels, the cost of the copy baseline).
    for (auto _ : state) {
        if (inPlace)
            for (int c = 0; c < 2; ++c)
                std::memcpy(inputs[c], fresh[c], frames * sizeof(float));
        process(inputs, out, int32_t(frames));
        benchmark::ClobberMemory();
    }
    setFrameCounter(state, int64_t(frames));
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

// Both channels copied: what the memory costs at least.
void copyBoth(float** in, float** out, int32_t frames) {
    std::memcpy(out[0], in[0], size_t(frames) * sizeof(float));
    std::memcpy(out[1], in[1], size_t(frames) * sizeof(float));
}

// The core of this build at "Warble", as the modules are measured: through
// process, or with a given kernel.
struct KernelRow {
    const char* label;
    Implementation kernel;
};
#ifdef __aarch64__
const KernelRow kKernels[] = {{"record", Implementation::loopOfRecord},
                              {"core-neon", Implementation::neon}};
#else
const KernelRow kKernels[] = {{"record", Implementation::loopOfRecord},
                              {"core-sse", Implementation::sse},
                              {"core-avx2", Implementation::avx2}};
#endif

struct WarbleCore {
    TremoloCore core;
    WarbleCore() { copyValues(core.parameters, kFactoryPrograms[kWarble].values); }
};

void coreProcess(benchmark::State& state, bool inPlace) {
    WarbleCore c;
    processBlocks(
        state, [&c](float** in, float** out, int32_t n) { c.core.process(in, out, n); }, inPlace,
        0.5f);
}

bool haveKernel(Implementation kernel) {
    return kernel == Implementation::loopOfRecord || fastKernel(kernel);
}

void kernelProcess(benchmark::State& state, Implementation kernel, bool inPlace) {
    if (!haveKernel(kernel)) return state.SkipWithError("no such kernel on this processor");
    WarbleCore c;
    processBlocks(
        state, [&](float** in, float** out, int32_t n) { processWith(kernel, c.core, in, out, n); },
        inPlace, 0.5f);
}

// 32 MiB of input, both channels, through to 32 MiB of output in blocks of
// 4096 frames: where memory, not arithmetic, sets the pace.
constexpr size_t kStreamFrames = (size_t(32) << 20) / (2 * sizeof(float));
constexpr int32_t kStreamBlock = 4096;

template <class Process> void streamBlocks(benchmark::State& state, const Process& process) {
    Channels buffers(4, kStreamFrames);
    float* in[2] = {buffers[0], buffers[1]};
    float* out[2] = {buffers[2], buffers[3]};
    fillInput(in[0], in[1], kStreamFrames, 0.5f);
    fillInput(out[0], out[1], kStreamFrames, 0.0f); // every page mapped before the clock runs
    for (auto _ : state) {
        for (size_t pos = 0; pos < kStreamFrames; pos += kStreamBlock) {
            float* inputs[2] = {in[0] + pos, in[1] + pos};
            float* outputs[2] = {out[0] + pos, out[1] + pos};
            process(inputs, outputs, kStreamBlock);
        }
        benchmark::ClobberMemory();
    }
    setFrameCounter(state, int64_t(kStreamFrames));
}

void copyStream(benchmark::State& state) {
    streamBlocks(state, copyBoth);
}

void kernelStream(benchmark::State& state, Implementation kernel) {
    if (!haveKernel(kernel)) return state.SkipWithError("no such kernel on this processor");
    WarbleCore c;
    streamBlocks(state, [&](float** in, float** out, int32_t n) {
        processWith(kernel, c.core, in, out, n);
    });
}

void moduleStream(benchmark::State& state, const Module& module) {
    Instance instance(module.path, kBoth);
    if (!instance.effect) return state.SkipWithError(("cannot load " + module.path).c_str());
    AEffect* e = instance.effect;
    streamBlocks(state,
                 [e](float** in, float** out, int32_t n) { e->processReplacing(e, in, out, n); });
}

// Stereo modulation effects of other makers, loaded as LV2 plug-ins, with
// every control at its default.
struct Peer {
    std::string label, uri;
};
const Peer kKnownPeers[] = {
    {"PingPongPan", "http://distrho.sf.net/plugins/PingPongPan"},
    {"Pulsator", "http://calf.sourceforge.net/plugins/Pulsator"},
};

// One peer as a host runs it: its two audio inputs and outputs connected for
// each block, controls at their defaults, the block length and rate it may
// ask for as options.
class PeerInstance {
public:
    explicit PeerInstance(const std::string& uri) : world(lilv_world_new()) {
        lilv_world_load_all(world);
        LilvNode* node = lilv_new_uri(world, uri.c_str());
        plugin = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world), node);
        lilv_node_free(node);
        if (!plugin) return;
        const LV2_URID intType = urids.id(LV2_ATOM__Int), floatType = urids.id(LV2_ATOM__Float);
        const LV2_Options_Option options[] = {
            {LV2_OPTIONS_INSTANCE, 0, urids.id(LV2_BUF_SIZE__maxBlockLength), sizeof(int32_t),
             intType, &kMaxBlock},
            {LV2_OPTIONS_INSTANCE, 0, urids.id(LV2_BUF_SIZE__nominalBlockLength), sizeof(int32_t),
             intType, &kMaxBlock},
            {LV2_OPTIONS_INSTANCE, 0, urids.id(LV2_PARAMETERS__sampleRate), sizeof(float),
             floatType, &kRate},
            {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr},
        };
        const LV2_Feature map{LV2_URID__map, &urids.feature},
            opts{LV2_OPTIONS__options, const_cast<LV2_Options_Option*>(options)};
        const LV2_Feature* features[] = {&map, &opts, nullptr};
        instance = lilv_plugin_instantiate(plugin, kRate, features);
        if (instance && connectPorts()) lilv_instance_activate(instance);
    }
    ~PeerInstance() {
        if (instance && stereo) lilv_instance_deactivate(instance);
        if (instance) lilv_instance_free(instance);
        lilv_world_free(world);
    }
    bool ready() const { return instance && stereo; }

    void run(float** in, float** out, int32_t frames) {
        for (int c = 0; c < 2; ++c) {
            lilv_instance_connect_port(instance, audioIn[c], in[c]);
            lilv_instance_connect_port(instance, audioOut[c], out[c]);
        }
        lilv_instance_run(instance, uint32_t(frames));
    }

    static constexpr int32_t kMaxBlock = 4096;
    static constexpr float kRate = 48000.0f;

private:
    // Audio and control ports only, two audio inputs and two outputs.
    bool connectPorts() {
        const uint32_t ports = lilv_plugin_get_num_ports(plugin);
        controls.assign(ports, 0.0f);
        std::vector<float> defaults(ports);
        lilv_plugin_get_port_ranges_float(plugin, nullptr, nullptr, defaults.data());
        LilvNode* audio = lilv_new_uri(world, LV2_CORE__AudioPort);
        LilvNode* control = lilv_new_uri(world, LV2_CORE__ControlPort);
        LilvNode* input = lilv_new_uri(world, LV2_CORE__InputPort);
        bool known = true;
        for (uint32_t i = 0; i < ports; ++i) {
            const LilvPort* port = lilv_plugin_get_port_by_index(plugin, i);
            const bool isInput = lilv_port_is_a(plugin, port, input);
            if (lilv_port_is_a(plugin, port, audio)) {
                (isInput ? audioIn : audioOut).push_back(i);
            } else if (lilv_port_is_a(plugin, port, control)) {
                controls[i] = defaults[i] == defaults[i] ? defaults[i] : 0.0f;
                lilv_instance_connect_port(instance, i, &controls[i]);
            } else {
                known = false;
            }
        }
        lilv_node_free(audio), lilv_node_free(control), lilv_node_free(input);
        stereo = known && audioIn.size() == 2 && audioOut.size() == 2;
        return stereo;
    }

    LilvWorld* world;
    const LilvPlugin* plugin = nullptr;
    LilvInstance* instance = nullptr;
    UridMap urids;
    std::vector<float> controls;
    std::vector<uint32_t> audioIn, audioOut;
    bool stereo = false;
};

void peerProcess(benchmark::State& state, const Peer& peer) {
    PeerInstance instance(peer.uri);
    if (!instance.ready()) return state.SkipWithError(("cannot run " + peer.uri).c_str());
    processBlocks(
        state, [&](float** in, float** out, int32_t n) { instance.run(in, out, n); }, false, 0.5f);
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
    processBlocks(state, copyBoth, false, 0.5f);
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

// --module=LABEL=PATH and --peer=LABEL=URI, taken out of the arguments.
struct Subjects {
    std::vector<Module> modules;
    std::vector<Peer> peers;
};

Subjects subjectsFrom(int& argc, char** argv) {
    Subjects subjects;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        auto labelled = [arg](const char* option, std::string& label, std::string& value) {
            const size_t n = std::strlen(option);
            const char* eq =
                std::strncmp(arg, option, n) == 0 ? std::strchr(arg + n, '=') : nullptr;
            if (eq) label.assign(arg + n, eq), value = eq + 1;
            return eq != nullptr;
        };
        std::string label, value;
        if (labelled("--module=", label, value))
            subjects.modules.push_back({label, value});
        else if (labelled("--peer=", label, value))
            subjects.peers.push_back({label, value});
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    if (subjects.modules.empty()) {
        subjects.modules.push_back({"module", DARURIV_MODULE_PATH});
#ifdef DARURIV_SSE_MODULE_PATH
        subjects.modules.push_back({"sse", DARURIV_SSE_MODULE_PATH});
#endif
    }
    if (subjects.peers.empty())
        for (const Peer& peer : kKnownPeers)
            if (PeerInstance(peer.uri).ready()) subjects.peers.push_back(peer);
    return subjects;
}

void registerBenchmarks(const Subjects& subjects) {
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
    for (const Module& m : subjects.modules) {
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
        benchmark::RegisterBenchmark((m.label + "/stream").c_str(),
                                     [m](benchmark::State& s) { moduleStream(s, m); });
        benchmark::RegisterBenchmark((m.label + "/construction").c_str(),
                                     [m](benchmark::State& s) { construction(s, m); });
    }
    auto blockSizes = [](benchmark::internal::Benchmark* b) { b->Arg(32)->Arg(512)->Arg(4096); };
    for (bool inPlace : {false, true}) {
        const std::string place = inPlace ? "in_place" : "out_of_place";
        blockSizes(benchmark::RegisterBenchmark(
            ("core/process/both/" + place).c_str(),
            [inPlace](benchmark::State& s) { coreProcess(s, inPlace); }));
        for (const KernelRow& k : kKernels)
            blockSizes(benchmark::RegisterBenchmark(
                (std::string(k.label) + "/process/both/" + place).c_str(),
                [k, inPlace](benchmark::State& s) { kernelProcess(s, k.kernel, inPlace); }));
    }
    for (const KernelRow& k : kKernels)
        benchmark::RegisterBenchmark((std::string(k.label) + "/stream").c_str(),
                                     [k](benchmark::State& s) { kernelStream(s, k.kernel); });
    for (const Peer& p : subjects.peers)
        blockSizes(benchmark::RegisterBenchmark((p.label + "/run/both/out_of_place").c_str(),
                                                [p](benchmark::State& s) { peerProcess(s, p); }));
    blockSizes(benchmark::RegisterBenchmark("baseline/copy", copyBaseline));
    benchmark::RegisterBenchmark("baseline/copy_stream", copyStream);
    blockSizes(benchmark::RegisterBenchmark("baseline/phase_chains", phaseChainBaseline));
}

// Both paths per module, kernel and peer and block size: ns per frame, and its
// ratio to the serial phase chains, to the first peer and to each "before"
// module of the same run; then streaming beside the copy of the same input.
void printSummary(const Subjects& subjects, RatioReporter& r) {
    struct Row {
        std::string label, prefix; // prefix of the benchmark names
    };
    std::vector<Row> rows, yardsticks;
    for (const Module& m : subjects.modules) {
        rows.push_back({m.label, m.label + "/processReplacing"});
        if (m.label.compare(0, 6, "before") == 0) yardsticks.push_back(rows.back());
    }
    rows.push_back({"core", "core/process"});
    for (const KernelRow& k : kKernels)
        rows.push_back({k.label, std::string(k.label) + "/process"});
    for (const Peer& p : subjects.peers)
        rows.push_back({p.label, p.label + "/run"});
    if (!subjects.peers.empty())
        yardsticks.insert(yardsticks.begin(), rows[rows.size() - subjects.peers.size()]);
    std::printf("\nBoth paths, ns per frame (best repetition), and ratios in this run:\n");
    std::printf("  %-12s %-13s %6s %8s", "subject", "buffers", "frames", "ns");
    std::printf(" %8s", "/chain");
    for (const Row& y : yardsticks)
        std::printf(" %12s", ("/" + y.label).c_str());
    std::printf("\n");
    for (const Row& row : rows)
        for (const char* place : {"out_of_place", "in_place"})
            for (const char* size : {"32", "512", "4096"}) {
                auto ns = [&](const Row& of) -> double {
                    // A peer runs out of place only, its figures stand for both.
                    auto it = r.nsPerFrame.find(of.prefix + "/both/" + place + "/" + size);
                    if (it == r.nsPerFrame.end())
                        it = r.nsPerFrame.find(of.prefix + "/both/out_of_place/" + size);
                    return it == r.nsPerFrame.end() ? 0.0 : it->second;
                };
                const double own =
                    r.nsPerFrame.count(row.prefix + "/both/" + place + "/" + size) ? ns(row) : 0.0;
                const double chain = r.nsPerFrame[std::string("baseline/phase_chains/") + size];
                if (own <= 0.0) continue;
                std::printf("  %-12s %-13s %6s %8.3f %8.2f", row.label.c_str(), place, size, own,
                            chain > 0.0 ? own / chain : 0.0);
                for (const Row& y : yardsticks)
                    std::printf(" %12.2f", ns(y) > 0.0 ? own / ns(y) : 0.0);
                std::printf("\n");
            }
    const double copy = r.nsPerFrame["baseline/copy_stream"];
    std::printf("\nStreaming 32 MiB, ns per frame, and the ratio to copying the same input:\n");
    std::printf("  %-12s %8.3f %8.2f\n", "copy", copy, 1.0);
    std::vector<std::string> streamed;
    for (const Module& m : subjects.modules)
        streamed.push_back(m.label);
    for (const KernelRow& k : kKernels)
        streamed.push_back(k.label);
    for (const std::string& label : streamed) {
        auto it = r.nsPerFrame.find(label + "/stream");
        if (it != r.nsPerFrame.end() && copy > 0.0)
            std::printf("  %-12s %8.3f %8.2f\n", label.c_str(), it->second, it->second / copy);
    }
    std::printf("\nAn instance after the first, microseconds:\n");
    for (const Module& m : subjects.modules) {
        auto it = r.nsPerRun.find(m.label + "/construction");
        if (it != r.nsPerRun.end())
            std::printf("  %-12s %8.1f\n", m.label.c_str(), it->second / 1000.0);
    }
}

} // namespace

int main(int argc, char** argv) {
    const Subjects subjects = subjectsFrom(argc, argv);
    registerBenchmarks(subjects);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printSummary(subjects, reporter);
    benchmark::Shutdown();
    return 0;
}
