// The Windows build's audio path, run under Wine or on Windows: each module
// through processReplacing and each kernel of the core linked in here, at
// "Warble", hot (blocks of 4096 frames that stay in the cache) and streaming
// (32 MiB of input), in ns per stereo frame, the best of rounds that take
// turns; then the AVX2 kernel's time beside the SSE one's.
//
//   daruriv-dll-bench [LABEL=PATH]...   (default: this build's module and
//                                        its test build with the SSE kernel)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/channels.h"
#include "dsp/tremolo_core.h"
#include "info/factory_programs.h"
#include "loader/loaded_module.h"
#include "vst/aeffect.h"

namespace {

using Process = std::function<void(float**, float**, int32_t)>;

// One row of the results: a label for the table and ratio lines, and a callable that hides whether
// a block goes to a module, a kernel or memcpy.
struct Subject {
    std::string label;
    Process process;
    // Start far above real times, so the first round's std::min replaces them.
    double hot = 1e30, streaming = 1e30; // ns per frame, the best round
};

// Keeps no state, so a module may call it while its entry point is still running, before
// Instance::effect is set.
intptr_t quietHost(AEffect*, int32_t opcode, int32_t, intptr_t, void*, float) {
    return opcode == audioMasterVersion ? 2400 : 0;
}

// One instance of a module at "Warble", open for the life of the object.
struct Instance {
    LoadedModule module;
    AEffect* effect = nullptr;

    explicit Instance(const std::string& path) : module(path) {
        const auto entry = module.function<VstPluginMainProc>("VSTPluginMain");
        // With no entry point, or a null return from it, effect stays null; main tests for that
        // before using the instance.
        if (entry && (effect = entry(quietHost)))
            effect->dispatcher(effect, effSetProgram, 0, kWarble, nullptr, 0.0f);
    }
    // The body runs before the module member is destroyed, so the effect is closed while its
    // module is still held.
    ~Instance() {
        if (effect) effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
    }
};

// Takes its values from the same program index that Instance selects, so kernels and modules run
// at the same settings.
struct WarbleCore {
    TremoloCore core;
    WarbleCore() { copyValues(core.parameters, kFactoryPrograms[kWarble].values); }
};

// Nanoseconds per frame of `frames` frames in blocks of 4096, `passes` times.
double timePasses(const Process& process, Channels& buffers, size_t frames, int passes) {
    // The block length is fixed, so `frames` must be a multiple of 4096 or the last block would
    // run past the count.
    constexpr int32_t kBlock = 4096;
    const auto start = std::chrono::steady_clock::now();
    for (int pass = 0; pass < passes; ++pass)
        for (size_t pos = 0; pos < frames; pos += kBlock) {
            // Channels 0 and 1 are read and 2 and 3 written, so the buffers need at least four.
            float* inputs[2] = {buffers[0] + pos, buffers[1] + pos};
            float* outputs[2] = {buffers[2] + pos, buffers[3] + pos};
            process(inputs, outputs, kBlock);
        }
    const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
    // For 4096 frames and 200 passes the divisor is 819200: a run of 1 ms gives about 1.22 ns per
    // frame.
    return took.count() / (double(frames) * passes);
}

void measure(std::vector<Subject>& subjects) {
    // 32 MiB over 8 bytes per stereo frame is 4194304 frames, or 1024 whole blocks.
    constexpr size_t kHotFrames = 4096, kStreamFrames = (size_t(32) << 20) / (2 * sizeof(float));
    Channels hot(4, kHotFrames), streaming(4, kStreamFrames);
    fillInput(hot[0], hot[1], kHotFrames, 0.5f);
    fillInput(streaming[0], streaming[1], kStreamFrames, 0.5f);
    fillInput(streaming[2], streaming[3], kStreamFrames, 0.0f);
    // Subjects alternate within a round, so a busy spell of the machine is spread over them, and
    // the minimum drops the rounds it slowed.
    for (int round = 0; round < 40; ++round)
        for (Subject& s : subjects) {
            s.hot = std::min(s.hot, timePasses(s.process, hot, kHotFrames, 200));
            // Streaming passes are long, so they run in rounds 0, 8, 16, 24 and 32 only.
            if (round % 8 == 0)
                s.streaming =
                    std::min(s.streaming, timePasses(s.process, streaming, kStreamFrames, 1));
        }
}

std::string defaultModule(const char* file) {
    return std::string(DARURIV_BUILD_DIR) + "/" + file;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::unique_ptr<Instance>> instances;
    std::vector<std::pair<std::string, std::string>> modules;
    for (int i = 1; i < argc; ++i) {
        const char* eq = std::strchr(argv[i], '=');
        // Splits at the first '=', so a path may contain one but a label may not; an argument
        // without '=' is ignored.
        if (eq) modules.emplace_back(std::string(argv[i], size_t(eq - argv[i])), eq + 1);
    }
    if (modules.empty())
        modules = {{"module", defaultModule("Daruriv.dll")},
                   {"sse", defaultModule("Daruriv-sse.dll")}};

    std::vector<Subject> subjects;
    // Must stay first: its streaming time is read below as subjects[0], the divisor of the last
    // column.
    subjects.push_back({"copy", [](float** in, float** out, int32_t n) {
                            std::memcpy(out[0], in[0], size_t(n) * sizeof(float));
                            std::memcpy(out[1], in[1], size_t(n) * sizeof(float));
                        }});
    for (const auto& [label, path] : modules) {
        instances.push_back(std::make_unique<Instance>(path));
        AEffect* e = instances.back()->effect;
        if (!e) {
            std::fprintf(stderr, "cannot load %s\n", path.c_str());
            return 1;
        }
        // The raw pointer stays valid because `instances` owns the object until main returns.
        subjects.push_back({label, [e](float** in, float** out, int32_t n) {
                                e->processReplacing(e, in, out, n);
                            }});
    }
    // One core per kernel, so none continues from state another left; the lambdas hold references
    // into this array.
    WarbleCore cores[3];
    const struct {
        const char* label;
        Implementation kernel;
    } kernels[] = {{"record", Implementation::loopOfRecord},
                   {"core-sse", Implementation::sse},
                   {"core-avx2", Implementation::avx2}};
    for (size_t k = 0; k < 3; ++k) {
        const Implementation kernel = kernels[k].kernel;
        // The loop of record is always measured; another kernel is left out when fastKernel offers
        // none for it.
        if (kernel != Implementation::loopOfRecord && !fastKernel(kernel)) continue;
        TremoloCore& core = cores[k].core;
        subjects.push_back({kernels[k].label, [kernel, &core](float** in, float** out, int32_t n) {
                                processWith(kernel, core, in, out, n);
                            }});
    }

    measure(subjects);
    const double copy = subjects[0].streaming;
    std::printf("Windows build, both paths, ns per frame (best round):\n");
    std::printf("  %-12s %8s %10s %12s\n", "subject", "hot", "streaming", "/copy");
    for (const Subject& s : subjects)
        std::printf("  %-12s %8.3f %10.3f %12.2f\n", s.label.c_str(), s.hot, s.streaming,
                    s.streaming / copy);
    // Gives 0 for a label that was not measured, which suppresses the ratio lines below.
    auto hotOf = [&](const char* label) {
        for (const Subject& s : subjects)
            if (s.label == label) return s.hot;
        return 0.0;
    };
    // Below 1 the AVX2 build is faster: 0.3 against 0.6 ns prints 0.50. Modules named on the
    // command line need these two labels to get this line.
    if (hotOf("module") > 0 && hotOf("sse") > 0)
        std::printf("AVX2 module / SSE module, hot: %.2f\n", hotOf("module") / hotOf("sse"));
    if (hotOf("core-avx2") > 0 && hotOf("core-sse") > 0)
        std::printf("AVX2 kernel / SSE kernel, hot: %.2f\n",
                    hotOf("core-avx2") / hotOf("core-sse"));
    return 0;
}
