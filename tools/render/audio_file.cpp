/*
 * Moves interleaved float frames in and out of sound files through libsndfile, turning failures
 * into ToolErrors that name the user's path. An input is checked and opened in its constructor, so
 * a constructed one is ready to read. An output writes to its PendingFile's temporary path but
 * names the target in messages. Its close() has to come before the pending file is committed,
 * because closing can still report a write error.
 */
#include "audio_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "notes.h"

std::string systemReason(int error) {
    return std::strerror(error);
}

// Null text, or text with nothing left after trimming, becomes "unknown error".
std::string sndfileReason(const char* text) {
    std::string reason = text ? text : "";
    // Each prefix is tried once, in this order, on what the one before left. rfind from position 0
    // matches only at the start.
    for (const char* prefix : {"System error : ", "Error : ", "Error: "})
        if (reason.rfind(prefix, 0) == 0) reason.erase(0, std::strlen(prefix));
    for (char& c : reason)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    while (!reason.empty() && (reason.back() == '.' || reason.back() == ' '))
        reason.pop_back();
    return reason.empty() ? "unknown error" : reason;
}

namespace {

// Runs ahead of sf_open so that a missing path, a folder or a lack of permission gets its own
// reason instead of "not a sound file".
void checkReadable(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0)
        throw ToolError("cannot read '" + path + "': " + systemReason(errno));
    if (S_ISDIR(info.st_mode)) throw ToolError("cannot read '" + path + "': it is a folder");
    if (access(path.c_str(), R_OK) != 0)
        throw ToolError("cannot read '" + path + "': " + systemReason(errno));
}

} // namespace

InputFile::InputFile(const std::string& path) : filePath(path) {
    checkReadable(path);
    file = sf_open(path.c_str(), SFM_READ, &header);
    if (!file)
        throw ToolError("cannot read '" + path + "': not a sound file that libsndfile reads (" +
                        sndfileReason(sf_strerror(nullptr)) + ")");
    if (header.channels != 1 && header.channels != 2) {
        int channels = header.channels;
        // A constructor that throws gets no destructor call, so the handle is closed by hand.
        sf_close(file);
        throw ToolError("cannot render '" + path + "': it has " + std::to_string(channels) +
                        " channels; only mono and stereo are supported");
    }
    // declaredFrames() gives -1 when the header makes no promise, and then libsndfile's count
    // stands. A cut-short WAV declaring 48000 frames but holding 30000 promises 48000.
    promised = std::max(header.frames, declaredFrames(path, header));
}

InputFile::~InputFile() {
    sf_close(file);
}

sf_count_t InputFile::read(float* interleaved, sf_count_t frames) {
    sf_count_t got = sf_readf_float(file, interleaved, frames);
    // Zero frames mean the end of the file only if no error is recorded on the handle.
    if (got < 0 || (got == 0 && sf_error(file) != SF_ERR_NO_ERROR))
        throw ToolError("cannot read '" + filePath + "': " + sndfileReason(sf_strerror(file)));
    return got;
}

namespace {

// Only the float formats hold samples beyond full scale.
bool clipsSamples(int format) {
    const int subtype = format & SF_FORMAT_SUBMASK;
    return subtype != SF_FORMAT_FLOAT && subtype != SF_FORMAT_DOUBLE;
}

} // namespace

OutputFile::OutputFile(PendingFile& pending, int format, int channels, int sampleRate)
    : pending(pending), channels(channels), clips(clipsSamples(format)) {
    SF_INFO info{};
    info.format = format;
    info.channels = channels;
    info.samplerate = sampleRate;
    file = sf_open(pending.path().c_str(), SFM_WRITE, &info);
    // A failed open leaves no handle to ask, so the error is fetched with a null one.
    if (!file && sf_error(nullptr) == SF_ERR_UNSUPPORTED_ENCODING)
        throw ToolError("cannot write '" + pending.target() + "': this libsndfile cannot write " +
                        subtypeName(format) + " samples into " + formatName(format) + " files");
    if (!file)
        throw ToolError("cannot write '" + pending.target() +
                        "': " + sndfileReason(sf_strerror(nullptr)));
    // Integer formats wrap around on overflow unless told to clip.
    sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
}

// Covers an output abandoned by an exception; the result of closing is dropped here, while close()
// reports it.
OutputFile::~OutputFile() {
    if (file) sf_close(file);
}

void OutputFile::write(const float* interleaved, sf_count_t frames) {
    if (clips)
        for (sf_count_t i = 0; i < channels * frames; ++i) {
            const float magnitude = std::fabs(interleaved[i]);
            // Exactly full scale still fits and is not counted. A sample of -1.25 counts once and
            // raises loudest to 1.25; each channel's sample counts separately.
            if (magnitude > 1.0f) {
                ++clipped;
                loudest = std::max(loudest, magnitude);
            }
        }
    if (sf_writef_float(file, interleaved, frames) != frames)
        throw ToolError("cannot write '" + pending.target() +
                        "': " + sndfileReason(sf_strerror(file)));
}

void OutputFile::close() {
    SNDFILE* closing = file;
    // Cleared before closing, so that the destructor does not close the handle again when this
    // throws.
    file = nullptr;
    if (sf_close(closing) != 0)
        throw ToolError("cannot write '" + pending.target() +
                        "': " + sndfileReason(sf_strerror(nullptr)));
}
