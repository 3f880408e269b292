// The runs in which the audio path steps its phases, against the single steps
// they stand for: for increments over the binades the speeds produce, tiny and
// subnormal ones, starts across every binade a phase passes (odd and even, at
// a binade's top and at the wrap, one ulp either side), both tables, and with
// the processor flushing subnormals. DARURIV_FULL_SWEEP=1 takes every
// significand of the increment instead of a sample (about five CPU hours,
// spread over eight threads).
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "dsp/oscillator.h"
#include "dsp/phase_runs.h"
#include "tests/support/flush_mode.h"

namespace {

constexpr float kLengths[] = {18002.0f, 36004.0f};
constexpr float kRateFactors[] = {1.0f, 0.91875f, 0.5f, 0.459375f};
constexpr uint32_t kCompared = 24; // steps compared from each start

bool fullSweep() {
    const char* v = std::getenv("DARURIV_FULL_SWEEP");
    return v && *v && *v != '0';
}

struct Tally {
    uint64_t starts = 0, runs = 0, tieStarts = 0, exactWraps = 0;
    std::string failure; // the first, if any
};

// One increment in one table: every start worth trying.
class Sweep {
public:
    Sweep(float increment, float length, Tally& tally)
        : increment(increment), length(length), groups(increment, length), tally(tally) {}

    void binades(int from, int to) {
        for (int e = from; e <= to && tally.failure.empty(); ++e)
            binade(e);
    }

    void start(float p0) {
        if (!(p0 >= 0.0f && p0 < length) || !tally.failure.empty()) return;
        ++tally.starts;
        const PhaseRun run = groups.runFrom(p0, increment);
        float p = p0;
        float steps[2] = {};
        bool oneBinade = false; // p0 and the phase two steps on
        const uint32_t last = run.frames < kCompared ? run.frames : kCompared;
        for (uint32_t k = 0; k <= kCompared; ++k) {
            if (k > 0) {
                const float before = p;
                if (p + increment == length) ++tally.exactWraps;
                p = advancePhase(p, increment, length);
                if (k <= 2) steps[k - 1] = p - before;
                if (k == 2) oneBinade = p0 >= 0x1p-126f && std::ilogb(p) == std::ilogb(p0);
            }
            if (k <= last && run.frames > 0 &&
                (run.index(k) != phaseIndex(p) || bitsOf(run.phaseAfter(k)) != bitsOf(p)))
                return fail(p0, run, k, p);
        }
        // A tie start: in one binade, the first step differs from the second.
        if (oneBinade && steps[0] != steps[1]) ++tally.tieStarts;
        if (run.frames > 0) ++tally.runs;
    }

private:
    // The lowest phases of binade e, odd and even ones inside it, and those a
    // few steps below its top, one ulp either side; where the length falls in
    // it, the same below the length. Made from bits, so that a processor that
    // flushes subnormals leaves them as they are.
    void binade(int e) {
        const uint32_t field = e < -126 ? 0 : uint32_t(e + 127);
        const uint32_t low = field << 23, top = (field < 1 ? 2 : field + 1) << 23;
        start(floatOf(low));
        start(floatOf(low + 1));
        std::mt19937 rng(uint32_t(e + 200));
        for (int i = 0; i < 4; ++i)
            start(floatOf(low + (rng() & 0x7fffffu)));
        const uint32_t step = bitsOf(floatOf(low) + increment) - low;
        if (step == 0 || step >= top - low) return;
        for (uint32_t end : {top, bitsOf(length)}) {
            if (end > top || end < low) continue;
            for (uint32_t j = 1; j <= 9 && j * step < end - low; ++j)
                for (uint32_t off : {0u, 1u, 2u})
                    start(floatOf(end - j * step + off - 1));
        }
    }

    void fail(float p0, const PhaseRun& run, uint32_t k, float serial) {
        std::ostringstream s;
        s << std::hexfloat << "increment " << increment << " length " << length << " start " << p0
          << std::hex << " (bits " << bitsOf(p0) << ")" << std::dec << ": after " << k << " of "
          << run.frames << " steps the run has phase " << run.phaseAfter(k) << " index "
          << run.index(k) << ", single steps " << serial << " index " << phaseIndex(serial);
        tally.failure = s.str();
    }

    float increment, length;
    PhaseRunPlanner groups;
    Tally& tally;
};

// Starts over every binade an oscillator with this increment passes through.
void sweepIncrement(float increment, Tally& tally) {
    for (float length : kLengths) {
        Sweep sweep(increment, length, tally);
        const int e = std::ilogb(increment);
        // Below the increment's own binade the first step leaves the binade.
        sweep.binades(e - 2 < -127 ? -127 : e - 2, std::ilogb(length));
        if (e < -100) sweep.binades(-127, -100); // from zero and the subnormals up
    }
}

// Significands of a binade of increments: all of them, or the patterns that
// tie (few low bits) and a spread sample.
std::vector<uint32_t> significands() {
    std::vector<uint32_t> m;
    if (fullSweep()) {
        for (uint32_t s = 0; s < (1u << 23); ++s)
            m.push_back(s);
        return m;
    }
    for (uint32_t b = 0; b < 23; ++b)
        for (uint32_t extra : {0u, 1u, 3u})
            m.push_back(((1u << b) | extra) & 0x7fffffu);
    m.push_back(0x7fffffu);
    m.push_back(0x7ffffeu);
    for (uint32_t i = 0; i < 400; ++i)
        m.push_back((i * 0x9e3779b1u) & 0x7fffffu);
    return m;
}

void expectClean(const Tally& tally) {
    EXPECT_TRUE(tally.failure.empty()) << tally.failure;
    // The sweep must reach the cases the rule guards against, and find runs.
    EXPECT_GT(tally.tieStarts, 0u);
    EXPECT_GT(tally.exactWraps, 0u);
    EXPECT_GT(tally.runs, tally.starts / 4) << tally.runs << " of " << tally.starts;
}

void add(Tally& to, const Tally& from) {
    to.starts += from.starts, to.runs += from.runs;
    to.tieStarts += from.tieStarts, to.exactWraps += from.exactWraps;
    if (to.failure.empty()) to.failure = from.failure;
}

// The binades of speed * 10 * factor for knob speeds, up to 10 entries a
// frame, then increments as processReplacing makes them for every rate mode.
// The full sweep spreads the binades over threads, each in the given mode.
void sweepSpeeds(Tally& tally, unsigned flush) {
    const std::vector<uint32_t> sample = significands();
    std::vector<Tally> parts(12);
    auto binade = [&](int e) {
        FlushMode mode(flush);
        for (size_t i = 0; i < sample.size() && parts[size_t(e + 8)].failure.empty(); ++i)
            sweepIncrement(std::ldexp(1.0f + float(sample[i]) / 8388608.0f, e),
                           parts[size_t(e + 8)]);
    };
    if (fullSweep()) {
        std::vector<std::thread> workers;
        std::atomic<int> nextBinade{-8};
        for (int t = 0; t < 8; ++t)
            workers.emplace_back([&] {
                for (int e; (e = nextBinade.fetch_add(1)) <= 3;)
                    binade(e);
            });
        for (std::thread& w : workers)
            w.join();
    } else {
        for (int e = -8; e <= 3; ++e)
            binade(e);
    }
    for (const Tally& part : parts)
        add(tally, part);
    FlushMode mode(flush);
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> speed(0.0f, 1.0f);
    for (int i = 0; i < 150 && tally.failure.empty(); ++i) {
        const float s = i < 100 ? float(i + 1) / 100.0f : speed(rng);
        for (float factor : kRateFactors)
            sweepIncrement((s * 10.0f) * factor, tally);
    }
}

void sweepTiny(Tally& tally) {
    for (uint32_t k = 1; k <= 40; ++k)
        sweepIncrement(float(k) * std::ldexp(1.0f, -149), tally); // subnormal
    for (int e : {-126, -125, -110, -104, -103, -102, -90, -60, -30})
        for (float f : {1.0f, 1.0000001f, 1.5f, 1.9999999f})
            sweepIncrement(std::ldexp(f, e), tally);
}

TEST(PhaseRuns, MatchSingleStepsForKnobSpeeds) {
    Tally tally;
    sweepSpeeds(tally, 0);
    expectClean(tally);
}

TEST(PhaseRuns, MatchSingleStepsForTinyAndSubnormalIncrements) {
    Tally tally;
    sweepTiny(tally);
    EXPECT_TRUE(tally.failure.empty()) << tally.failure;
    EXPECT_GT(tally.runs, 0u);
}

// A host may run its audio thread with subnormals flushed; a subnormal phase
// then steps differently, and the runs must follow.
TEST(PhaseRuns, MatchSingleStepsWhenSubnormalsAreFlushed) {
    for (unsigned mode : kFlushModes) {
        FlushMode flush(mode);
        Tally tally;
        sweepTiny(tally);
        if (mode == kFlushBoth) sweepSpeeds(tally, mode);
        EXPECT_TRUE(tally.failure.empty()) << "mode " << mode << ": " << tally.failure;
    }
}

} // namespace
