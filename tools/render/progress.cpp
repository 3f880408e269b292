/*
 * Redraws one stderr line in place as frames are rendered, then blanks it; whether anything is
 * shown is decided once, in the constructor.
 */
#include "progress.h"

#include <unistd.h>

#include <cstdio>

namespace {
constexpr double kMinimumSeconds = 10.0;
constexpr int kBarWidth = 40;
} // namespace

Progress::Progress(int64_t totalFrames, double sampleRate)
    : total(totalFrames), rate(sampleRate),
      shown(isatty(STDERR_FILENO) && totalFrames > kMinimumSeconds * sampleRate) {}

Progress::~Progress() {
    finish();
}

void Progress::update(int64_t doneFrames) {
    if (!shown) return;
    // Being shown implies a total above ten seconds of frames, so the divisor is not zero; 441000
    // of 882000 frames gives 500, which fills 20 of 40 cells.
    int permille = static_cast<int>(doneFrames * 1000 / total);
    if (permille == lastPermille) return;
    lastPermille = permille;
    char bar[kBarWidth + 1];
    int filled = permille * kBarWidth / 1000;
    for (int i = 0; i < kBarWidth; ++i)
        bar[i] = i < filled ? '#' : '.';
    bar[kBarWidth] = '\0';
    std::fprintf(stderr, "\r[%s] %5.1f%%  %.1f of %.1f s", bar, permille / 10.0, doneFrames / rate,
                 total / rate);
    std::fflush(stderr);
}

void Progress::finish() {
    if (!shown) return;
    // Cleared first, so the destructor's call after an explicit finish prints nothing.
    shown = false;
    // Leave the terminal line clean for whatever follows.
    std::fprintf(stderr, "\r%*s\r", kBarWidth + 32, "");
    std::fflush(stderr);
}
