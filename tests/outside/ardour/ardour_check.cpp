// The file work of the Ardour test: the sound that goes in, the region that
// puts it on the track, and the sample-for-sample comparison of what Ardour
// exported with what daruriv-render makes of the same sound.
//
//   ardour_check signal FRAMES RATE STEREO.wav LEFT.wav RIGHT.wav
//   ardour_check constant FRAMES RATE OUT.wav
//   ardour_check region SESSION.ardour FRAMES LEFT-NAME RIGHT-NAME
//   ardour_check silent FILE.wav
//   ardour_check preroll EXPORT.wav INPUT.wav GAIN.wav PERIOD
//   ardour_check pad FRAMES INPUT.wav OUT.wav
//   ardour_check compare EXPORT.wav MODEL.wav OFFSET
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/sound_file.h"

namespace {

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

Sound load(const std::string& path) {
    Sound sound = readSound(path);
    if (!sound.channels) throw Failure("cannot read " + path + ": " + sf_strerror(nullptr));
    return sound;
}

void save(const std::string& path, const Sound& sound) {
    if (!writeSound(path, sound)) throw Failure("cannot write " + path);
}

size_t count(const std::string& text) {
    char* end = nullptr;
    unsigned long long value = std::strtoull(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0') throw Failure("'" + text + "' is not a count");
    return size_t(value);
}

Sound channelOf(const Sound& sound, int channel) {
    Sound mono{1, sound.rate, 0, {}};
    for (size_t i = 0; i < sound.frames(); ++i)
        mono.samples.push_back(sound.at(i, channel));
    return mono;
}

// Two channels that differ, cover most of the range and never rest at zero,
// so that every gain the effect applies shows in the output.
void signal(const std::vector<std::string>& a) {
    Sound sound{2, int(count(a[1])), 0, {}};
    for (size_t i = 0, frames = count(a[0]); i < frames; ++i)
        for (int c = 0; c < 2; ++c)
            sound.samples.push_back(float(0.8 * std::sin(0.0123 * double(i) * (c + 1)) +
                                          0.15 * std::cos(0.731 * double(i)) + 0.04));
    save(a[2], sound);
    save(a[3], channelOf(sound, 0));
    save(a[4], channelOf(sound, 1));
}

// A constant 1 through the effect is its gain over time.
void constant(const std::vector<std::string>& a) {
    Sound sound{2, int(count(a[1])), 0, std::vector<float>(2 * count(a[0]), 1.0f)};
    save(a[2], sound);
}

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Failure("cannot read " + path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void replaceOnce(std::string& text, const std::string& what, const std::string& with) {
    size_t at = text.find(what);
    if (at == std::string::npos) throw Failure("the session has no " + what);
    text.replace(at, what.size(), with);
}

std::string attribute(const std::string& text, const std::string& name) {
    size_t at = text.find(" " + name + "=\"");
    if (at == std::string::npos) throw Failure("the session has no " + name);
    at += name.size() + 3;
    return text.substr(at, text.find('"', at) - at);
}

// Ardour 7.3 cannot import audio without its editor, so the region that a
// whole-file import makes is written into the saved session: two mono
// sources in the session's audio folder, the region, and a session range of
// exactly its length. Fades stay off so that every sample reaches the effect.
void region(const std::vector<std::string>& a) {
    std::string session = slurp(a[0]);
    size_t frames = count(a[1]);
    long long rate = std::stoll(attribute(session, "sample-rate"));
    const long long kSuperclockRate = 282240000; // Ardour 7's time unit per second
    if (kSuperclockRate % rate != 0) throw Failure("sample rate " + std::to_string(rate));
    std::string length = "a" + std::to_string((long long)frames * (kSuperclockRate / rate));
    long long next = std::stoll(attribute(session, "id-counter"));
    std::string left = std::to_string(next), right = std::to_string(next + 1);
    std::string whole = std::to_string(next + 2), used = std::to_string(next + 3);
    auto regionXml = [&](const std::string& id, const std::string& name, bool wholeFile) {
        return "<Region name=\"" + name + "\" muted=\"0\" opaque=\"1\" locked=\"0\" " +
               "video-locked=\"0\" automatic=\"" + (wholeFile ? "1" : "0") + "\" whole-file=\"" +
               (wholeFile ? "1" : "0") + "\" import=\"0\" external=\"0\" sync-marked=\"0\" " +
               "left-of-split=\"0\" right-of-split=\"0\" hidden=\"0\" position-locked=\"0\" " +
               "valid-transients=\"0\" start=\"a0\" length=\"" + length + "@a0\" " +
               "sync-position=\"a0\" ancestral-start=\"a0\" ancestral-length=\"a0@a0\" " +
               "stretch=\"1\" shift=\"1\" layering-index=\"0\" tags=\"\" contents=\"0\" " +
               "envelope-active=\"0\" default-fade-in=\"0\" default-fade-out=\"0\" " +
               "fade-in-active=\"0\" fade-out-active=\"0\" scale-amplitude=\"1\" id=\"" + id +
               "\" type=\"audio\" first-edit=\"nothing\" source-0=\"" + left + "\" source-1=\"" +
               right + "\" master-source-0=\"" + left + "\" master-source-1=\"" + right +
               "\" channels=\"2\"";
    };
    auto sourceXml = [&](const std::string& id, const std::string& name) {
        return "    <Source name=\"" + name + "\" type=\"audio\" flags=\"\" id=\"" + id +
               "\" natural-position=\"a0\" captured-for=\"\" channel=\"0\" origin=\"\" " +
               "gain=\"1\"/>\n";
    };
    replaceOnce(session, "<Sources/>",
                "<Sources>\n" + sourceXml(left, a[2]) + sourceXml(right, a[3]) + "  </Sources>");
    replaceOnce(session, "<Regions/>",
                "<Regions>\n    " + regionXml(whole, "input", true) + "/>\n  </Regions>");
    replaceOnce(session, "<Locations/>",
                "<Locations>\n    <Location id=\"" + std::to_string(next + 4) +
                    "\" name=\"session\" start=\"a0\" end=\"" + length +
                    "\" flags=\"IsSessionRange\" locked=\"0\" timestamp=\"0\" cue=\"0\"/>\n" +
                    "  </Locations>");
    size_t playlist = session.find("<Playlist ");
    size_t close = session.find("/>", playlist);
    if (playlist == std::string::npos || close == std::string::npos ||
        session.find('>', playlist) != close + 1)
        throw Failure("the session has no empty playlist");
    session.replace(close, 2,
                    ">\n      " + regionXml(used, "input.1", false) +
                        ">\n        <Envelope default=\"yes\"/>\n      </Region>\n    </Playlist>");
    replaceOnce(session, "id-counter=\"" + std::to_string(next) + "\"",
                "id-counter=\"" + std::to_string(next + 5) + "\"");
    std::ofstream(a[0], std::ios::binary | std::ios::trunc) << session;
}

// Exit status 0 when the file holds nothing but zeros (or nothing at all).
int silent(const std::vector<std::string>& a) {
    Sound sound = load(a[0]);
    for (float x : sound.samples)
        if (x != 0.0f) return 1;
    return 0;
}

void checkStereo(const Sound& sound, const std::string& what) {
    if (sound.channels != 2) throw Failure(what + " is not stereo");
}

// The host ran the effect on silence for some frames before the export, so its
// oscillators had moved on. The gain trace (a constant 1 through the effect)
// tells which offset explains the export: output = input × gain at frame
// offset + t, close to but not exactly the effect's arithmetic, which is why
// each candidate is then checked exactly. Prints the best few, best first.
int preroll(const std::vector<std::string>& a) {
    Sound out = load(a[0]), in = load(a[1]), gain = load(a[2]);
    checkStereo(out, "the export");
    checkStereo(in, "the input");
    checkStereo(gain, "the gain trace");
    size_t period = count(a[3]);
    size_t frames = std::min<size_t>({4096, out.frames(), in.frames()});
    if (gain.frames() < period + frames) throw Failure("the gain trace is too short");
    struct Candidate {
        size_t offset;
        double error;
    };
    std::vector<Candidate> best; // ascending error, at most kKeep
    const size_t kKeep = 4;
    for (size_t k = 0; k < period; ++k) {
        double bound = best.size() < kKeep ? INFINITY : best.back().error, error = 0;
        for (size_t t = 0; t < frames && error < bound; ++t)
            for (int c = 0; c < 2; ++c)
                error += std::fabs(double(out.at(t, c)) - double(in.at(t, c)) * gain.at(k + t, c));
        if (error >= bound) continue;
        best.push_back({k, error});
        std::sort(best.begin(), best.end(),
                  [](const Candidate& x, const Candidate& y) { return x.error < y.error; });
        if (best.size() > kKeep) best.pop_back();
    }
    for (const Candidate& c : best)
        std::printf("%zu\n", c.offset);
    return 0;
}

void pad(const std::vector<std::string>& a) {
    Sound in = load(a[1]);
    Sound padded{in.channels, in.rate, 0, std::vector<float>(count(a[0]) * size_t(in.channels), 0)};
    padded.samples.insert(padded.samples.end(), in.samples.begin(), in.samples.end());
    save(a[2], padded);
}

// Exit status 0 when the export equals the model from OFFSET on, bit for bit.
int compare(const std::vector<std::string>& a) {
    Sound out = load(a[0]), model = load(a[1]);
    size_t offset = count(a[2]);
    checkStereo(out, "the export");
    checkStereo(model, "the model");
    if (model.frames() != offset + out.frames()) {
        std::printf("the export has %zu frames, the model %zu after the pre-roll\n", out.frames(),
                    model.frames() - std::min(offset, model.frames()));
        return 1;
    }
    size_t mismatches = 0, first = 0;
    for (size_t i = 0; i < out.samples.size(); ++i)
        if (out.samples[i] != model.samples[offset * 2 + i] && mismatches++ == 0) first = i;
    if (mismatches == 0) return 0;
    std::printf("%zu of %zu samples differ; the first at frame %zu, channel %zu: %.9g, not %.9g\n",
                mismatches, out.samples.size(), first / 2, first % 2, double(out.samples[first]),
                double(model.samples[offset * 2 + first]));
    return 1;
}

struct Command {
    const char* name;
    size_t arguments;
    std::function<int(const std::vector<std::string>&)> run;
};

template <typename F> std::function<int(const std::vector<std::string>&)> done(F f) {
    return [f](const std::vector<std::string>& a) {
        f(a);
        return 0;
    };
}

const Command kCommands[] = {
    {"signal", 5, done(signal)}, {"constant", 3, done(constant)}, {"region", 4, done(region)},
    {"silent", 1, silent},       {"preroll", 4, preroll},         {"pad", 3, done(pad)},
    {"compare", 3, compare},
};

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + std::min(argc, 2), argv + argc);
    for (const Command& command : kCommands)
        if (argc >= 2 && argv[1] == std::string(command.name) && args.size() == command.arguments) {
            try {
                return command.run(args);
            } catch (const std::exception& error) {
                std::fprintf(stderr, "ardour_check %s: %s\n", command.name, error.what());
                return 2;
            }
        }
    std::fprintf(stderr, "usage: see the head of ardour_check.cpp\n");
    return 2;
}
