#include "render.h"

#include <algorithm>
#include <string>

#include "progress.h"
#include "render_error.h"

BlockRunner::BlockRunner(Effect& effect, int blockSize) : effect_(effect), blockSize_(blockSize) {
    for (int c = 0; c < 2; ++c) {
        in_[c].assign(static_cast<size_t>(blockSize), 0.0f);
        out_[c].assign(static_cast<size_t>(blockSize), 0.0f);
    }
}

void BlockRunner::run(int frames) {
    float* inputs[2] = {in_[0].data(), in_[1].data()};
    float* outputs[2] = {out_[0].data(), out_[1].data()};
    effect_.process(inputs, outputs, frames);
}

void renderFile(InputFile& input, Effect& effect, OutputFile& output, int blockSize) {
    const int channels = input.info().channels;
    BlockRunner runner(effect, blockSize);
    std::vector<float> read(static_cast<size_t>(blockSize) * channels);
    std::vector<float> written(static_cast<size_t>(blockSize) * 2);
    Progress progress(input.info().frames, input.info().samplerate);
    int64_t done = 0;
    effect.start(input.info().samplerate, blockSize);
    while (sf_count_t got = input.read(read.data(), blockSize)) {
        int frames = static_cast<int>(got);
        // A mono file feeds the same samples to both channels.
        for (int i = 0; i < frames; ++i) {
            runner.input(0)[i] = read[static_cast<size_t>(i) * channels];
            runner.input(1)[i] = read[static_cast<size_t>(i) * channels + channels - 1];
        }
        runner.run(frames);
        for (int i = 0; i < frames; ++i) {
            written[2 * static_cast<size_t>(i)] = runner.output(0)[i];
            written[2 * static_cast<size_t>(i) + 1] = runner.output(1)[i];
        }
        output.write(written.data(), got);
        progress.update(done += got);
    }
    effect.stop();
    progress.finish();
    if (done < input.promisedFrames())
        warn("'" + input.path() + "' is cut short: its header promises " +
             std::to_string(input.promisedFrames()) + " frames, the file holds " +
             std::to_string(done) + "; rendered those " + std::to_string(done));
}
