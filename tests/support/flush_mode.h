// The processor's modes that flush subnormals to zero, for the life of the
// object, as a host's audio thread may run. x86 has two, set alone or
// together: flush-to-zero (FTZ) for results and denormals-are-zero (DAZ) for
// inputs; 64-bit ARM has one (FZ), which does both.
#pragma once

#include <cstdint>
#if defined(__x86_64__)
#include <xmmintrin.h>
#endif

constexpr unsigned kFlushResults = 1, kFlushInputs = 2, kFlushBoth = 3;

// Both first, then each alone where the processor can set it so.
#if defined(__x86_64__)
constexpr unsigned kFlushModes[] = {kFlushBoth, kFlushResults, kFlushInputs};
#else
constexpr unsigned kFlushModes[] = {kFlushBoth};
#endif

class FlushMode {
public:
    // The modes given, as kFlush... bits; 0 leaves the processor as it is.
    explicit FlushMode(unsigned modes) : saved(control()) { setControl(saved | bitsOf(modes)); }
    ~FlushMode() { setControl(saved); }

private:
#if defined(__x86_64__)
    static uint64_t control() {
        return _mm_getcsr();
    }
    static void setControl(uint64_t bits) {
        _mm_setcsr(unsigned(bits));
    }
    static uint64_t bitsOf(unsigned modes) {
        return (modes & kFlushResults ? 0x8000u : 0u) | (modes & kFlushInputs ? 0x0040u : 0u);
    }
#elif defined(__aarch64__)
    static uint64_t control() {
        uint64_t bits;
        asm volatile("mrs %0, fpcr" : "=r"(bits));
        return bits;
    }
    static void setControl(uint64_t bits) {
        asm volatile("msr fpcr, %0" : : "r"(bits) : "memory");
    }
    static uint64_t bitsOf(unsigned modes) {
        return modes ? uint64_t(1) << 24 : 0;
    }
#else
#error "no flush modes known for this processor"
#endif
    uint64_t saved;
};
