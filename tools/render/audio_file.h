// Sound files through libsndfile, and output that only appears once complete.
#pragma once

#include <sndfile.h>

#include <cstdint>
#include <string>

class InputFile {
public:
    explicit InputFile(const std::string& path); // ToolError names the problem
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    const SF_INFO& info() const { return header; }
    const std::string& path() const { return filePath; }
    // What the header says the file holds; more than read() gives when the
    // file was cut short.
    sf_count_t promisedFrames() const { return promised; }
    sf_count_t read(float* interleaved, sf_count_t frames);

private:
    std::string filePath;
    SF_INFO header{};
    sf_count_t promised = 0;
    SNDFILE* file = nullptr;
};

// Where writing to path lands: symbolic links followed, as open() does.
std::string writeTarget(const std::string& path);

// Whether two paths name one file, by device and inode, however spelled;
// for names not there yet, the same name in the same folder.
bool sameFile(const std::string& a, const std::string& b);

// A file that is written under a temporary name beside its target and renamed
// onto it by commit(); removed if it is never committed.
class PendingFile {
public:
    explicit PendingFile(const std::string& target);
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    const std::string& path() const { return temporaryPath; }
    const std::string& target() const { return targetName; }
    void commit();

private:
    std::string targetName;    // as the user wrote it
    std::string landing;       // where it lands, symbolic links followed
    std::string temporaryPath; // beside landing, so that the rename stays on one file system
    bool committed = false;
};

class OutputFile {
public:
    OutputFile(PendingFile& pending, int format, int channels, int sampleRate);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void write(const float* interleaved, sf_count_t frames);
    void close();
    const std::string& target() const { return pending.target(); }
    // Samples beyond full scale written to a format that clips them, and the
    // largest magnitude among them.
    int64_t clippedSamples() const { return clipped; }
    float peak() const { return loudest; }

private:
    PendingFile& pending;
    SNDFILE* file = nullptr;
    int channels;
    bool clips;
    int64_t clipped = 0;
    float loudest = 0.0f;
};

// The output's libsndfile format: the input's, changed by a --format or
// --subtype name or by OUTPUT's extension.
struct FormatRequest {
    int inputFormat;
    int channels;
    int sampleRate;
    std::string outputPath;
    std::string format;  // container name, may be empty
    std::string subtype; // sample format name, may be empty
};
int chooseOutputFormat(const FormatRequest& request);

// Whether this libsndfile really writes the format: a check of the pair and
// a trial file in memory, since the check alone passes pairs that fail to
// open (WAV with MPEG samples).
bool canWrite(int format, int channels, int sampleRate);
// "WAV (Microsoft)", "Signed 16 bit PCM": libsndfile's names of a container
// or a sample format.
std::string formatName(int format);
std::string subtypeName(int format);

// Removes pending temporaries when the run is interrupted.
void removePendingFilesOnSignals();

// The frame count that a WAV or AIFF header declares (libsndfile reports what
// the file holds); -1 for other formats or when the header does not say.
sf_count_t declaredFrames(const std::string& path, const SF_INFO& info);

// Error texts in our one-line style: "No such file or directory" for an errno,
// and libsndfile's "System error : File too large." as "File too large".
std::string systemReason(int error);
std::string sndfileReason(const char* text);
