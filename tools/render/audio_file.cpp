#include "audio_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "render_error.h"

std::string systemReason(int error) {
    return std::strerror(error);
}

std::string sndfileReason(const char* text) {
    std::string reason = text ? text : "";
    for (const char* prefix : {"System error : ", "Error : ", "Error: "})
        if (reason.rfind(prefix, 0) == 0) reason.erase(0, std::strlen(prefix));
    for (char& c : reason)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    while (!reason.empty() && (reason.back() == '.' || reason.back() == ' '))
        reason.pop_back();
    return reason.empty() ? "unknown error" : reason;
}

namespace {

void checkReadable(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0)
        throw RenderError("cannot read '" + path + "': " + systemReason(errno));
    if (S_ISDIR(info.st_mode)) throw RenderError("cannot read '" + path + "': it is a folder");
    if (access(path.c_str(), R_OK) != 0)
        throw RenderError("cannot read '" + path + "': " + systemReason(errno));
}

} // namespace

InputFile::InputFile(const std::string& path) : path_(path) {
    checkReadable(path);
    file_ = sf_open(path.c_str(), SFM_READ, &info_);
    if (!file_)
        throw RenderError("cannot read '" + path + "': not a sound file that libsndfile reads (" +
                          sndfileReason(sf_strerror(nullptr)) + ")");
    if (info_.channels != 1 && info_.channels != 2) {
        int channels = info_.channels;
        sf_close(file_);
        throw RenderError("cannot render '" + path + "': it has " + std::to_string(channels) +
                          " channels; only mono and stereo are supported");
    }
    promised_ = std::max(info_.frames, declaredFrames(path, info_));
}

InputFile::~InputFile() {
    sf_close(file_);
}

sf_count_t InputFile::read(float* interleaved, sf_count_t frames) {
    sf_count_t got = sf_readf_float(file_, interleaved, frames);
    if (got < 0 || (got == 0 && sf_error(file_) != SF_ERR_NO_ERROR))
        throw RenderError("cannot read '" + path_ + "': " + sndfileReason(sf_strerror(file_)));
    return got;
}

OutputFile::OutputFile(PendingFile& pending, int format, int channels, int sampleRate)
    : pending_(pending) {
    SF_INFO info{};
    info.format = format;
    info.channels = channels;
    info.samplerate = sampleRate;
    file_ = sf_open(pending.path().c_str(), SFM_WRITE, &info);
    if (!file_)
        throw RenderError("cannot write '" + pending.target() +
                          "': " + sndfileReason(sf_strerror(nullptr)));
    // Integer formats wrap around on overflow unless told to clip.
    sf_command(file_, SFC_SET_CLIPPING, nullptr, SF_TRUE);
}

OutputFile::~OutputFile() {
    if (file_) sf_close(file_);
}

void OutputFile::write(const float* interleaved, sf_count_t frames) {
    if (sf_writef_float(file_, interleaved, frames) != frames)
        throw RenderError("cannot write '" + pending_.target() +
                          "': " + sndfileReason(sf_strerror(file_)));
}

void OutputFile::close() {
    SNDFILE* file = file_;
    file_ = nullptr;
    if (sf_close(file) != 0)
        throw RenderError("cannot write '" + pending_.target() +
                          "': " + sndfileReason(sf_strerror(nullptr)));
}
