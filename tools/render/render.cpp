/*
 * Streams a file through one effect: each chunk is read interleaved, split into per-channel
 * blocks, processed, interleaved again as stereo and written. renderFile owns the loop and
 * brackets it with start and stop, processChunk does the reshaping, and BlockRunner holds the
 * buffers the effect sees. Progress and the closing warning about a short file both rest on the
 * count of frames actually read.
 */
#include "render.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "notes.h"
#include "progress.h"

// The vectors are sized once and their length is also what blockSize() returns, so run() must not
// be given more frames than that.
BlockRunner::BlockRunner(Effect& effect, int blockSize) : effect(effect) {
    for (int c = 0; c < 2; ++c) {
        in[c].assign(static_cast<size_t>(blockSize), 0.0f);
        out[c].assign(static_cast<size_t>(blockSize), 0.0f);
    }
}

void BlockRunner::run(int frames) {
    float* inputs[2] = {in[0].data(), in[1].data()};
    float* outputs[2] = {out[0].data(), out[1].data()};
    effect.process(inputs, outputs, frames);
}

namespace {

// Files are read and written this many frames at a time, in whole blocks,
// however small the blocks: a system call per block would cost far more than
// the effect does.
constexpr int kChunkFrames = 1 << 16;

// One chunk through the runner, block by block; a mono file feeds the same
// samples to both channels.
void processChunk(BlockRunner& runner, const float* read, int channels, float* written,
                  int frames) {
    // The last block may be shorter: 1000 frames in blocks of 512 run as 512 and then 488.
    for (int start = 0; start < frames; start += runner.blockSize()) {
        const int count = std::min(runner.blockSize(), frames - start);
        const float* from = read + size_t(start) * size_t(channels);
        for (int i = 0; i < count; ++i) {
            runner.input(0)[i] = from[size_t(i) * size_t(channels)];
            // The last channel of the frame: offset 0 for mono, 1 for stereo.
            runner.input(1)[i] = from[size_t(i) * size_t(channels) + size_t(channels) - 1];
        }
        runner.run(count);
        float* to = written + 2 * size_t(start);
        for (int i = 0; i < count; ++i) {
            to[2 * size_t(i)] = runner.output(0)[i];
            to[2 * size_t(i) + 1] = runner.output(1)[i];
        }
    }
}

void warnOfClipping(const OutputFile& output) {
    if (output.clippedSamples() == 0) return;
    char text[256];
    std::snprintf(text, sizeof text,
                  "%lld samples were beyond full scale (peak %.3g) and are clipped in '%s'; "
                  "--subtype float keeps them",
                  static_cast<long long>(output.clippedSamples()), double(output.peak()),
                  output.target().c_str());
    warn(text);
}

} // namespace

void renderFile(InputFile& input, Effect& effect, OutputFile& output, int blockSize) {
    const int channels = input.info().channels;
    // Rounded down to whole blocks, so a full chunk has no short block at its end: a block size of
    // 1000 gives 65 blocks, or 65000 frames. A block size above 65536 still gets one whole block.
    const int chunkFrames = std::max(1, kChunkFrames / blockSize) * blockSize;
    BlockRunner runner(effect, blockSize);
    std::vector<float> read(static_cast<size_t>(chunkFrames) * size_t(channels));
    std::vector<float> written(static_cast<size_t>(chunkFrames) * 2);
    Progress progress(input.info().frames, input.info().samplerate);
    int64_t done = 0;
    effect.start(input.info().samplerate, blockSize);
    while (sf_count_t got = input.read(read.data(), chunkFrames)) {
        processChunk(runner, read.data(), channels, written.data(), static_cast<int>(got));
        output.write(written.data(), got);
        progress.update(done += got);
    }
    effect.stop();
    // The bar is wiped before the warnings so that they do not land on its line.
    progress.finish();
    warnOfClipping(output);
    if (done < input.promisedFrames())
        warn("'" + input.path() + "' is cut short: its header promises " +
             std::to_string(input.promisedFrames()) + " frames, the file holds " +
             std::to_string(done) + "; rendered those " + std::to_string(done));
}
