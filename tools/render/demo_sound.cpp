/*
 * Synthesizes a strummed chord from decaying sine waves and saves it as a sound file. demoChord()
 * adds every note into one stereo mix and then scales the whole mix to a fixed peak. writeDemo()
 * sends the result through the format choice and output classes that audio_file.h declares,
 * committing the file only after it has closed without error.
 */
#include "demo_sound.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>

#include "audio_file.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The onset is in seconds. Levels matter only relative to each other, since the finished mix is
// rescaled.
struct Note {
    double frequency, onset, level, pan; // pan 0 left .. 1 right
};

// An F major 9 voicing, lightly strummed upwards.
const Note kChord[] = {
    {87.307, 0.000, 0.90, 0.45},  {130.813, 0.014, 0.70, 0.40}, {220.000, 0.028, 0.75, 0.58},
    {329.628, 0.042, 0.62, 0.36}, {391.995, 0.056, 0.58, 0.64},
};

// A tine-like tone: harmonics that fade faster the higher they are, plus a
// short inharmonic ping on the attack that gives the electric-piano bark.
double tone(double frequency, double t) {
    // A raised cosine over the first 4 ms, 0.5 at 2 ms, so that the note does not start with a
    // click.
    double attack = t < 0.004 ? 0.5 - 0.5 * std::cos(kPi * t / 0.004) : 1.0;
    // Above 1 for notes under 220 Hz and below 1 over it, so low notes ring longer.
    double brightness = std::pow(220.0 / frequency, 0.3);
    double sum = 0;
    for (int k = 1; k <= 8; ++k) {
        double amplitude = (k == 2 ? 0.55 : 1.0) / std::pow(k, 1.6);
        // Seconds until a harmonic falls to 1/e: at 220 Hz, 2.2 for the first and 2.2 / 5.9, about
        // 0.37, for the eighth.
        double decay = 2.2 * brightness / (1.0 + 0.7 * (k - 1));
        sum += amplitude * std::exp(-t / decay) * std::sin(2 * kPi * k * frequency * t);
    }
    sum += 0.12 * std::exp(-t / 0.06) * std::sin(2 * kPi * 7.13 * frequency * t);
    return attack * sum;
}

double fadeOut(double t) {
    constexpr double kFade = 0.4;
    // Measured from the end of the whole chord, so all notes fade together: with 0.2 s left the
    // gain is 0.5.
    double left = kDemoSeconds - t;
    return left >= kFade ? 1.0 : 0.5 - 0.5 * std::cos(kPi * left / kFade);
}

} // namespace

std::vector<float> demoChord() {
    const size_t frames = static_cast<size_t>(kDemoSeconds * kDemoRate);
    std::vector<double> mix(frames * 2, 0.0);
    for (const Note& note : kChord) {
        // Equal-power panning: the squares of the two gains add up to 1, and a pan of 0.5 gives
        // about 0.707 on each side.
        double left = std::cos(note.pan * kPi / 2), right = std::sin(note.pan * kPi / 2);
        for (size_t i = static_cast<size_t>(note.onset * kDemoRate); i < frames; ++i) {
            double t = static_cast<double>(i) / kDemoRate;
            double x = note.level * tone(note.frequency, t - note.onset) * fadeOut(t);
            mix[2 * i] += left * x;
            mix[2 * i + 1] += right * x;
        }
    }
    // One peak over both channels keeps the stereo balance; scaled to 0.7, the mix stays clear of
    // clipping in 16 bits.
    double peak = 0;
    for (double x : mix)
        peak = std::max(peak, std::fabs(x));
    std::vector<float> out(mix.size());
    for (size_t i = 0; i < mix.size(); ++i)
        out[i] = static_cast<float>(mix[i] * 0.7 / peak);
    return out;
}

void writeDemo(const std::string& path) {
    std::vector<float> frames = demoChord();
    const int format =
        chooseOutputFormat({SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, kDemoRate, path, "", ""});
    // Declared before the output, which refers to it and so has to be destroyed first.
    PendingFile pending(path);
    OutputFile output(pending, format, 2, kDemoRate);
    output.write(frames.data(), static_cast<sf_count_t>(frames.size() / 2));
    output.close();
    pending.commit();
}
