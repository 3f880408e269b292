#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>

#include "audio_file.h"
#include "notes.h"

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

bool statOf(const std::string& path, struct stat& info) {
    return stat(path.c_str(), &info) == 0;
}

bool sameInode(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

mode_t creationMode() {
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

} // namespace

void removePendingFilesOnSignals() {
    // A signal ignored by whoever started us (nohup, a shell's background job)
    // stays ignored.
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGXFSZ})
        if (std::signal(signal, removePendingAndDie) == SIG_IGN) std::signal(signal, SIG_IGN);
}

std::string writeTarget(const std::string& path) {
    std::string current = path;
    for (int links = 0; links < 40; ++links) {
        char link[PATH_MAX];
        ssize_t length = readlink(current.c_str(), link, sizeof link);
        if (length < 0) return current; // not a link, or nothing there yet
        if (length == static_cast<ssize_t>(sizeof link)) break;
        std::string next(link, static_cast<size_t>(length));
        current = next.front() == '/' ? next : folderOf(current) + "/" + next;
    }
    throw ToolError("cannot write '" + path + "': " + systemReason(ELOOP));
}

bool sameFile(const std::string& a, const std::string& b) {
    std::string first = writeTarget(a), second = writeTarget(b);
    struct stat one {};
    struct stat two {};
    bool firstThere = statOf(first, one), secondThere = statOf(second, two);
    if (firstThere || secondThere) return firstThere && secondThere && sameInode(one, two);
    // Neither is there yet: the same name in the same folder.
    return baseName(first) == baseName(second) && statOf(folderOf(first), one) &&
           statOf(folderOf(second), two) && sameInode(one, two);
}

PendingFile::PendingFile(const std::string& target) : targetName(target) {
    if (target.empty() || target.back() == '/')
        throw ToolError("cannot write '" + target + "': it is a folder");
    // Written where a symbolic link points, so that the link stays a link.
    landing = writeTarget(target);
    struct stat info {};
    bool exists = statOf(landing, info);
    if (exists && S_ISDIR(info.st_mode))
        throw ToolError("cannot write '" + target + "': it is a folder");
    // Renaming onto a device or a pipe would replace it, not write into it.
    if (exists && !S_ISREG(info.st_mode))
        throw ToolError("cannot write '" + target + "': it is not a regular file");
    std::string pattern = folderOf(landing) + "/." + baseName(landing) + ".XXXXXX";
    int fd = mkstemp(pattern.data());
    if (fd < 0) throw ToolError("cannot write '" + target + "': " + systemReason(errno));
    // An existing file keeps its permissions; a new one gets the usual ones.
    fchmod(fd, exists ? (info.st_mode & 07777) : creationMode());
    close(fd);
    temporaryPath = pattern;
    registerPending(temporaryPath);
}

PendingFile::~PendingFile() {
    if (committed) return;
    unlink(temporaryPath.c_str());
    unregisterPending(temporaryPath);
}

void PendingFile::commit() {
    if (rename(temporaryPath.c_str(), landing.c_str()) != 0)
        throw ToolError("cannot write '" + targetName + "': " + systemReason(errno));
    committed = true;
    unregisterPending(temporaryPath);
}
