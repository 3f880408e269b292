// Running audio through an effect instance block by block.
#pragma once

#include <cstdint>
#include <vector>

#include "audio_file.h"
#include "plugin_host.h"

// Stereo blocks for one effect: planar buffers the effect reads and writes.
class BlockRunner {
public:
    BlockRunner(Effect& effect, int blockSize);
    int blockSize() const { return int(in[0].size()); }
    float* input(int channel) { return in[channel].data(); }
    const float* output(int channel) const { return out[channel].data(); }
    void run(int frames);

private:
    Effect& effect;
    std::vector<float> in[2], out[2];
};

// The whole input through the effect into the output, as stereo.
void renderFile(InputFile& input, Effect& effect, OutputFile& output, int blockSize);
