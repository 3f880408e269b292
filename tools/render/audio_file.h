// Sound files through libsndfile, and output that only appears once complete.
#pragma once

#include <sndfile.h>

#include <string>

class InputFile {
public:
    explicit InputFile(const std::string& path); // RenderError names the problem
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    const SF_INFO& info() const { return info_; }
    const std::string& path() const { return path_; }
    sf_count_t read(float* interleaved, sf_count_t frames);

private:
    std::string path_;
    SF_INFO info_{};
    SNDFILE* file_ = nullptr;
};

// A file that is written under a temporary name beside its target and renamed
// onto it by commit(); removed if it is never committed.
class PendingFile {
public:
    explicit PendingFile(const std::string& target);
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    const std::string& path() const { return temporary_; }
    const std::string& target() const { return target_; }
    void commit();

private:
    std::string target_;
    std::string temporary_;
    bool committed_ = false;
};

class OutputFile {
public:
    OutputFile(PendingFile& pending, int format, int channels, int sampleRate);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void write(const float* interleaved, sf_count_t frames);
    void close();

private:
    PendingFile& pending_;
    SNDFILE* file_ = nullptr;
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

// Removes pending temporaries when the run is interrupted.
void removePendingFilesOnSignals();
