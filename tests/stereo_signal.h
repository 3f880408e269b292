// Two channels of test signal, and their comparison bit for bit.
#pragma once

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

inline bool sameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

struct Stereo {
    std::vector<float> ch[2];
    explicit Stereo(size_t n, float fill = 12345.0f)
        : ch{std::vector<float>(n, fill), std::vector<float>(n, fill)} {}
    size_t size() const { return ch[0].size(); }
};

// Uniform noise in -1..1 on both channels.
inline Stereo noise(size_t n, uint32_t seed) {
    Stereo s(n);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> d(-1.0f, 1.0f);
    for (size_t i = 0; i < n; ++i)
        s.ch[0][i] = d(rng), s.ch[1][i] = d(rng);
    return s;
}

// The first frame where the two differ in a bit, or -1.
inline long firstDifference(const Stereo& a, const Stereo& b) {
    for (size_t i = 0; i < a.size(); ++i)
        if (!sameBits(a.ch[0][i], b.ch[0][i]) || !sameBits(a.ch[1][i], b.ch[1][i])) return long(i);
    return -1;
}
