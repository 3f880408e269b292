// Names for libsndfile's containers and sample formats, and the choice of the
// output format.
#include <sndfile.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "audio_file.h"
#include "notes.h"

namespace {

// One row per --format name. Two rows may share a major format, as ogg and opus do, and differ in
// the preferred sample format.
struct Container {
    const char* name;
    int major;
    int preferredSubtype; // 0: keep the input's when it fits
    std::initializer_list<const char*> extensions;
};

// Order matters, because an extension shared by several rows goes to the first: "wav" finds wav,
// not wavex or rf64. A row without extensions can be asked for only by name. Names and extensions
// must be lower case, since they are compared with lowered text.
const Container kContainers[] = {
    {"wav", SF_FORMAT_WAV, 0, {"wav"}},
    {"wavex", SF_FORMAT_WAVEX, 0, {"wav"}},
    {"w64", SF_FORMAT_W64, 0, {"w64"}},
    {"rf64", SF_FORMAT_RF64, 0, {"rf64", "wav"}},
    {"aiff", SF_FORMAT_AIFF, 0, {"aiff", "aif", "aifc"}},
    {"au", SF_FORMAT_AU, 0, {"au", "snd"}},
    {"caf", SF_FORMAT_CAF, 0, {"caf"}},
    {"flac", SF_FORMAT_FLAC, 0, {"flac"}},
    {"ogg", SF_FORMAT_OGG, 0, {"ogg", "oga"}},
    {"opus", SF_FORMAT_OGG, SF_FORMAT_OPUS, {"opus"}},
    {"mp3", SF_FORMAT_MPEG, SF_FORMAT_MPEG_LAYER_III, {"mp3"}},
    {"voc", SF_FORMAT_VOC, 0, {"voc"}},
    {"ircam", SF_FORMAT_IRCAM, 0, {"sf", "ircam"}},
    {"nist", SF_FORMAT_NIST, 0, {"nist", "sph"}},
    {"paf", SF_FORMAT_PAF, 0, {"paf"}},
    {"svx", SF_FORMAT_SVX, 0, {"svx", "iff"}},
    {"mat4", SF_FORMAT_MAT4, 0, {}},
    {"mat5", SF_FORMAT_MAT5, 0, {"mat"}},
    {"pvf", SF_FORMAT_PVF, 0, {"pvf"}},
    {"xi", SF_FORMAT_XI, 0, {"xi"}},
    {"htk", SF_FORMAT_HTK, 0, {"htk"}},
    {"sds", SF_FORMAT_SDS, 0, {"sds"}},
    {"avr", SF_FORMAT_AVR, 0, {"avr"}},
    {"sd2", SF_FORMAT_SD2, 0, {"sd2"}},
    {"wve", SF_FORMAT_WVE, 0, {"wve"}},
    {"mpc2k", SF_FORMAT_MPC2K, 0, {"mpc"}},
};

struct Subtype {
    const char* name;
    int subtype;
};

// The names --subtype takes, in lower case for the same reason as the container names.
const Subtype kSubtypes[] = {
    {"pcm8", SF_FORMAT_PCM_S8},        {"u8", SF_FORMAT_PCM_U8},
    {"pcm16", SF_FORMAT_PCM_16},       {"pcm24", SF_FORMAT_PCM_24},
    {"pcm32", SF_FORMAT_PCM_32},       {"float", SF_FORMAT_FLOAT},
    {"double", SF_FORMAT_DOUBLE},      {"ulaw", SF_FORMAT_ULAW},
    {"alaw", SF_FORMAT_ALAW},          {"ima-adpcm", SF_FORMAT_IMA_ADPCM},
    {"ms-adpcm", SF_FORMAT_MS_ADPCM},  {"gsm610", SF_FORMAT_GSM610},
    {"vorbis", SF_FORMAT_VORBIS},      {"opus", SF_FORMAT_OPUS},
    {"mp3", SF_FORMAT_MPEG_LAYER_III}, {"alac16", SF_FORMAT_ALAC_16},
    {"alac24", SF_FORMAT_ALAC_24},     {"alac32", SF_FORMAT_ALAC_32},
};

// Tried in order when the input's sample format does not fit the container.
const int kFallbackSubtypes[] = {
    SF_FORMAT_PCM_24, SF_FORMAT_PCM_16, SF_FORMAT_FLOAT,  SF_FORMAT_VORBIS,
    SF_FORMAT_OPUS,   SF_FORMAT_PCM_S8, SF_FORMAT_PCM_U8, SF_FORMAT_MPEG_LAYER_III,
};

// The cast to unsigned char is needed because tolower() is undefined for negative values, which
// bytes outside ASCII can be where char is signed.
std::string lowered(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

const Container* containerNamed(const std::string& name) {
    for (const Container& c : kContainers)
        if (lowered(name) == c.name) return &c;
    return nullptr;
}

// A dot counts only in the last path component: "take.FLAC" gives "flac", while "v1.2/take" gives
// an empty string.
std::string extensionOf(const std::string& path) {
    size_t dot = path.find_last_of('.');
    size_t slash = path.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    return lowered(path.substr(dot + 1));
}

bool usesExtension(const Container& c, const std::string& extension) {
    for (const char* e : c.extensions)
        if (extension == e) return true;
    return false;
}

// Null when no row uses the extension, which chooseOutputFormat() takes as keeping the input's
// container.
const Container* containerForExtension(const std::string& extension) {
    for (const Container& c : kContainers)
        if (usesExtension(c, extension)) return &c;
    return nullptr;
}

template <typename T> std::string namesOf(const T& table) {
    std::string names;
    for (const auto& entry : table)
        names += std::string(names.empty() ? "" : ", ") + entry.name;
    return names;
}

bool fits(int format, const FormatRequest& r) {
    return canWrite(format, r.channels, r.sampleRate);
}

// Asks the library itself, hence the null handle. A format it does not know comes back as "?", so
// messages can still be built.
std::string describe(int format, int command) {
    SF_FORMAT_INFO info{};
    info.format = format;
    if (sf_command(nullptr, command, &info, sizeof info) != 0 || !info.name) return "?";
    return info.name;
}

// A file in memory, for trying whether a format opens for writing.
struct MemoryFile {
    std::vector<char> bytes;
    // The position may lie past the end after a seek. A read there returns 0, and a write first
    // fills the gap with zeros through resize().
    sf_count_t at = 0;

    // The user pointer is the MemoryFile that canWrite() hands to sf_open_virtual.
    static MemoryFile& of(void* user) { return *static_cast<MemoryFile*>(user); }
    static sf_count_t length(void* user) { return sf_count_t(of(user).bytes.size()); }
    static sf_count_t seek(sf_count_t offset, int whence, void* user) {
        MemoryFile& f = of(user);
        const sf_count_t base = whence == SEEK_CUR ? f.at : whence == SEEK_END ? length(user) : 0;
        // A seek to before the start is refused and leaves the position as it was.
        if (base + offset < 0) return -1;
        return f.at = base + offset;
    }
    static sf_count_t read(void* to, sf_count_t count, void* user) {
        MemoryFile& f = of(user);
        const sf_count_t n = std::max<sf_count_t>(0, std::min(count, length(user) - f.at));
        std::memcpy(to, f.bytes.data() + f.at, size_t(n));
        f.at += n;
        return n;
    }
    static sf_count_t write(const void* from, sf_count_t count, void* user) {
        MemoryFile& f = of(user);
        // Grows only when the write passes the end: 4 bytes at position 8 of a 10-byte file make
        // it 12. Overwriting earlier bytes, as for a header updated on closing, keeps the size.
        if (f.at + count > length(user)) f.bytes.resize(size_t(f.at + count));
        std::memcpy(f.bytes.data() + f.at, from, size_t(count));
        f.at += count;
        return count;
    }
    static sf_count_t tell(void* user) { return of(user).at; }
};

// A sample format asked for by name is used or refused, never swapped for another. A known name
// that does not fit the container and an unknown name get different messages.
int explicitSubtype(const FormatRequest& r, int major) {
    for (const Subtype& s : kSubtypes)
        if (lowered(r.subtype) == s.name) {
            if (fits(major | s.subtype, r)) return major | s.subtype;
            throw ToolError("--subtype " + r.subtype + " cannot be written to " +
                            formatName(major) + " files");
        }
    throw ToolError("unknown --subtype '" + r.subtype + "' (known: " + namesOf(kSubtypes) + ")");
}

int fallbackSubtype(const FormatRequest& r, int major) {
    for (int subtype : kFallbackSubtypes)
        if (fits(major | subtype, r)) {
            // The user did not ask for this change of sample format, so it is announced.
            note(formatName(major) + " cannot hold " + subtypeName(r.inputFormat) +
                 " samples: writing " + subtypeName(subtype));
            return major | subtype;
        }
    throw ToolError("cannot write " + formatName(major) + " files with this libsndfile");
}

// Null means keep the input's container. A --format name overrides the extension, and an unknown
// one is an error, whereas an unknown extension just leaves the input's container in place.
const Container* requestedContainer(const FormatRequest& r) {
    if (!r.format.empty()) {
        if (const Container* c = containerNamed(r.format)) return c;
        throw ToolError("unknown --format '" + r.format + "' (known: " + namesOf(kContainers) +
                        ")");
    }
    // A name like out.flac asks for FLAC even from a WAV input.
    std::string extension = extensionOf(r.outputPath);
    // The input's own container is tried before the general lookup because extensions are shared:
    // a WAVEX input written to out.wav stays WAVEX, where the lookup alone would pick plain WAV.
    int inputMajor = r.inputFormat & SF_FORMAT_TYPEMASK;
    for (const Container& c : kContainers)
        if (c.major == inputMajor && usesExtension(c, extension)) return nullptr;
    return containerForExtension(extension);
}

} // namespace

bool canWrite(int format, int channels, int sampleRate) {
    SF_INFO info{};
    info.format = format;
    info.channels = channels;
    info.samplerate = sampleRate;
    if (!sf_format_check(&info)) return false;
    // Must outlive the trial handle, since closing may still write to it. The bytes are dropped on
    // return.
    MemoryFile file;
    SF_VIRTUAL_IO io{&MemoryFile::length, &MemoryFile::seek, &MemoryFile::read, &MemoryFile::write,
                     &MemoryFile::tell};
    SNDFILE* trial = sf_open_virtual(&io, SFM_WRITE, &info, &file);
    if (!trial) return false;
    sf_close(trial);
    return true;
}

std::string formatName(int format) {
    return describe(format & SF_FORMAT_TYPEMASK, SFC_GET_FORMAT_INFO);
}

std::string subtypeName(int format) {
    return describe(format & SF_FORMAT_SUBMASK, SFC_GET_FORMAT_INFO);
}

// Settles the container first, then the sample format in falling priority: the one named by
// --subtype, the container's preferred one, the input's own, and last the fallback list. The last
// three must pass canWrite() for this channel count and rate, as must a named one.
int chooseOutputFormat(const FormatRequest& r) {
    const Container* container = requestedContainer(r);
    int major = container ? container->major : r.inputFormat & SF_FORMAT_TYPEMASK;
    // A changed container starts from the file's default byte order.
    int keep = r.inputFormat & (container ? SF_FORMAT_SUBMASK : ~SF_FORMAT_TYPEMASK);
    if (!r.subtype.empty()) return explicitSubtype(r, major);
    // A preferred format that does not fit, for instance because of the sample rate, is passed
    // over and the input's own is tried next.
    if (container && container->preferredSubtype && fits(major | container->preferredSubtype, r))
        return major | container->preferredSubtype;
    // A 24-bit AIFF input written to out.flac arrives here as FLAC with 24-bit samples. With the
    // container unchanged, keep also carries the input's byte order.
    if (fits(major | keep, r)) return major | keep;
    return fallbackSubtype(r, major);
}
