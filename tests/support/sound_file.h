// Sound files for tests, through libsndfile, as interleaved float samples, and
// a signal to fill them with.
#pragma once

#include <sndfile.h>

#include <cmath>
#include <string>
#include <vector>

struct Sound {
    int channels = 0, rate = 0, format = 0;
    std::vector<float> samples; // interleaved
    size_t frames() const { return channels ? samples.size() / size_t(channels) : 0; }
    float at(size_t frame, int channel) const {
        return samples[frame * size_t(channels) + size_t(channel)];
    }
};

// No channels when the file cannot be read; the frames it holds when it is
// shorter than its header says.
inline Sound readSound(const std::string& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) return {};
    Sound sound{info.channels, info.samplerate, info.format, {}};
    sound.samples.resize(size_t(info.frames) * size_t(info.channels));
    sf_count_t got = sf_readf_float(file, sound.samples.data(), info.frames);
    sf_close(file);
    sound.samples.resize(size_t(got > 0 ? got : 0) * size_t(info.channels));
    return sound;
}

// Float WAV unless the sound names its format; false when it cannot be written.
inline bool writeSound(const std::string& path, const Sound& sound) {
    SF_INFO info{};
    info.channels = sound.channels;
    info.samplerate = sound.rate;
    info.format = sound.format ? sound.format : SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) return false;
    sf_count_t frames = sf_count_t(sound.frames());
    bool written = sf_writef_float(file, sound.samples.data(), frames) == frames;
    return sf_close(file) == 0 && written;
}

// Channels that differ, a sine of their own over a ripple they share: the peak
// is 0.9 + ripple, full scale by default, and past it for headroom tests.
inline Sound testSignal(int channels, int rate, size_t frames, double ripple = 0.1) {
    Sound sound{channels, rate, 0, {}};
    for (size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            sound.samples.push_back(float(0.9 * std::sin(0.0123 * double(i) * (c + 1)) +
                                          ripple * std::cos(0.731 * double(i))));
    return sound;
}
