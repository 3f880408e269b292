// A short electric-piano chord to try the effect on, the same on every run.
#pragma once

#include <string>
#include <vector>

constexpr int kDemoRate = 44100;
constexpr double kDemoSeconds = 4.0;

// Interleaved stereo frames at kDemoRate.
std::vector<float> demoChord();

// Written as a 16-bit stereo WAV file.
void writeDemo(const std::string& path);
