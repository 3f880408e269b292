// A short electric-piano chord to try the effect on, the same on every run.
#pragma once

#include <string>
#include <vector>

#include "info/parameters.h"

// At the first lamp's rate, which auto picks for it.
constexpr int kDemoRate = int(kRateModes[0].hostRate);
constexpr double kDemoSeconds = 4.0;

// Interleaved stereo frames at kDemoRate.
std::vector<float> demoChord();

// Written as 16-bit stereo, in the container the path's extension names (a
// WAV file for any other name), as a render would write it.
void writeDemo(const std::string& path);
