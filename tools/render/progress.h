// A progress bar on stderr, only for long files on a terminal.
#pragma once

#include <cstdint>

class Progress {
public:
    Progress(int64_t totalFrames, double sampleRate);
    ~Progress();
    void update(int64_t doneFrames);
    void finish();

private:
    int64_t total;
    double rate;
    bool shown;
    int lastPermille = -1;
};
