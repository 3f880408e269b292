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
    std::vector<float> left, right;
    explicit Stereo(size_t n, float fill = 0.0f) : left(n, fill), right(n, fill) {}
    size_t size() const { return left.size(); }
    float* channel(int c) { return c == 0 ? left.data() : right.data(); }
    bool operator==(const Stereo& o) const;
};

// Uniform noise in -1..1 on both channels.
inline Stereo noise(size_t n, uint32_t seed) {
    Stereo s(n);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> d(-1.0f, 1.0f);
    for (size_t i = 0; i < n; ++i)
        s.left[i] = d(rng), s.right[i] = d(rng);
    return s;
}

// The first frame where the two differ in a bit, or -1; where one is longer,
// the frame past the shorter.
inline long firstDifference(const Stereo& a, const Stereo& b) {
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i)
        if (!sameBits(a.left[i], b.left[i]) || !sameBits(a.right[i], b.right[i])) return long(i);
    return a.size() == b.size() ? -1 : long(n);
}

inline bool Stereo::operator==(const Stereo& o) const {
    return firstDifference(*this, o) == -1;
}
