// Frames through the audio core with one kernel, for the instructions a frame
// takes under an emulator that counts them (scripts/count_kernel_instructions.sh):
//   kernel_count record|sse|avx2|neon both|tremolo|panner FRAMES
// The factory program "Warble", with the other path's amount at 0 for one
// path alone; one block of noise, 512 frames a call, over and over. Exit 3
// where this build or this processor lacks the kernel.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "dsp/tremolo_core.h"
#include "info/factory_programs.h"
#include "tests/support/stereo_signal.h"

namespace {

struct Named {
    const char* name;
    Implementation kernel;
};
const Named kKernels[] = {{"record", Implementation::loopOfRecord},
                          {"sse", Implementation::sse},
                          {"avx2", Implementation::avx2},
                          {"neon", Implementation::neon}};

constexpr int32_t kBlock = 512;

const FactoryProgram& warble() {
    for (const FactoryProgram& program : kFactoryPrograms)
        if (std::strcmp(program.name, "Warble") == 0) return program;
    return kFactoryPrograms[0];
}

int usage() {
    std::fprintf(stderr, "usage: kernel_count record|sse|avx2|neon both|tremolo|panner FRAMES\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) return usage();
    const Named* chosen = nullptr;
    for (const Named& k : kKernels)
        if (std::strcmp(argv[1], k.name) == 0) chosen = &k;
    const std::string paths = argv[2];
    const long frames = std::atol(argv[3]);
    if (!chosen || (paths != "both" && paths != "tremolo" && paths != "panner") || frames < 0)
        return usage();
    if (chosen->kernel != Implementation::loopOfRecord && !fastKernel(chosen->kernel)) return 3;

    TremoloCore core;
    copyValues(core.parameters, warble().values);
    if (paths == "tremolo") setValue(core.parameters, kStereoPanner, 0.0f);
    if (paths == "panner") setValue(core.parameters, kTremoloDepth, 0.0f);
    const Stereo in = noise(kBlock, 61);
    Stereo out(kBlock);
    const float* inputs[2] = {in.left.data(), in.right.data()};
    float* outputs[2] = {out.left.data(), out.right.data()};
    for (long done = 0; done < frames; done += kBlock)
        processWith(chosen->kernel, core, inputs, outputs,
                    int32_t(frames - done < kBlock ? frames - done : kBlock));
    // The output is used, so that no call is left out.
    return out.left[0] == 12345.0f ? 1 : 0;
}
