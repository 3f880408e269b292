#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>

#include "audio_file.h"
#include "render_error.h"

namespace {

// Plain buffers, so that a signal handler may read them.
constexpr int kSlots = 4;
char gPending[kSlots][PATH_MAX];

void registerPending(const std::string& path) {
    for (char* slot : gPending)
        if (slot[0] == '\0' && path.size() < PATH_MAX) {
            std::memcpy(slot, path.c_str(), path.size() + 1);
            return;
        }
}

void unregisterPending(const std::string& path) {
    for (char* slot : gPending)
        if (path == slot) slot[0] = '\0';
}

extern "C" void removePendingAndDie(int signal) {
    for (char* slot : gPending)
        if (slot[0] != '\0') unlink(slot);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

mode_t creationMode() {
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

} // namespace

void removePendingFilesOnSignals() {
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE})
        std::signal(signal, removePendingAndDie);
}

PendingFile::PendingFile(const std::string& target) : target_(target) {
    struct stat info {};
    if (target.empty() || target.back() == '/' ||
        (stat(target.c_str(), &info) == 0 && S_ISDIR(info.st_mode)))
        throw RenderError("cannot write '" + target + "': it is a folder");
    std::string pattern = folderOf(target) + "/." + baseName(target) + ".XXXXXX";
    int fd = mkstemp(pattern.data());
    if (fd < 0) throw RenderError("cannot write '" + target + "': " + std::strerror(errno));
    // An existing file keeps its permissions; a new one gets the usual ones.
    bool exists = stat(target.c_str(), &info) == 0;
    fchmod(fd, exists ? (info.st_mode & 07777) : creationMode());
    close(fd);
    temporary_ = pattern;
    registerPending(temporary_);
}

PendingFile::~PendingFile() {
    if (committed_) return;
    unlink(temporary_.c_str());
    unregisterPending(temporary_);
}

void PendingFile::commit() {
    if (rename(temporary_.c_str(), target_.c_str()) != 0)
        throw RenderError("cannot write '" + target_ + "': " + std::strerror(errno));
    committed_ = true;
    unregisterPending(temporary_);
}
