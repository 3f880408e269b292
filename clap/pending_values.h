// Values that the main thread sets while the audio thread may be running:
// held here and put in force at the start of the next block, so a state or a
// preset never lands in the middle of one. Lock-free; neither side waits.
#pragma once

#include <atomic>
#include <cstdint>

#include "info/parameter_values.h"

class PendingValues {
public:
    // Main thread.
    void set(int32_t index, float value) {
        setValue(values, index, value);
        marked.fetch_or(1u << index, std::memory_order_release);
    }
    // The value waiting for a parameter, if one is.
    bool holds(int32_t index, float& value) const {
        if (!(marked.load(std::memory_order_acquire) & (1u << index))) return false;
        value = valueOf(values, index);
        return true;
    }

    // Audio thread (or the main thread while no audio runs): every waiting
    // value into `to`. A value set meanwhile is marked again and waits for
    // the next call.
    void applyTo(SharedValues& to) {
        const uint32_t taken = marked.exchange(0, std::memory_order_acq_rel);
        for (int32_t index = 0; index < kNumParams; ++index)
            if (taken & (1u << index)) setValue(to, index, valueOf(values, index));
    }

private:
    SharedValues values;
    std::atomic<uint32_t> marked{0}; // one bit per parameter index
};
