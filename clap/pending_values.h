// Values that the main thread sets while the audio thread may be running:
// held here and put in force at the start of a block. The values set in one
// batch (a state, a preset) come into force together, in one block, and a
// block takes the newest batch however often the main thread writes.
// Lock-free; neither side waits.
//
// A triple buffer of records: the main thread's record holds every value it
// ever set, each with the number of the batch that set it last; publishing
// hands a copy to the reader, which puts in force what is newer than it has.
#pragma once

#include <atomic>
#include <cstdint>

#include "info/parameter_values.h"

class PendingValues {
public:
    // Main thread: the values set while one lives come into force together.
    class Batch {
    public:
        explicit Batch(PendingValues& pending) : pending(pending) { ++pending.mine.batch; }
        ~Batch() { pending.publish(); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        PendingValues& pending;
    };

    // Main thread, inside a batch.
    void set(int32_t index, float value) {
        if (index < 0 || index >= kNumParams) return;
        setValue(mine.values, index, value);
        mine.batchOf[index] = mine.batch;
    }
    // Main thread: the value waiting for a parameter, if one is.
    bool holds(int32_t index, float& value) const {
        if (index < 0 || index >= kNumParams ||
            mine.batchOf[index] <= taken.load(std::memory_order_acquire))
            return false;
        value = valueOf(mine.values, index);
        return true;
    }

    // Audio thread (or the main thread while no audio runs): the newest
    // batch's values that are newer than those in force, into `to`.
    void applyTo(SharedValues& to) {
        if (!(middle.load(std::memory_order_relaxed) & kFresh)) return;
        reading = middle.exchange(reading, std::memory_order_acq_rel) & kSlotMask;
        const Record& r = slots[reading];
        for (int32_t index = 0; index < kNumParams; ++index) {
            if (r.batchOf[index] <= inForce[index]) continue;
            setValue(to, index, valueOf(r.values, index));
            inForce[index] = r.batchOf[index];
        }
        taken.store(r.batch, std::memory_order_release);
    }

private:
    struct Record {
        ParameterValues values;
        uint64_t batchOf[kNumParams] = {}; // 0: never set
        uint64_t batch = 0;
    };
    static constexpr uint32_t kSlotMask = 3, kFresh = 4;

    void publish() {
        slots[writing] = mine;
        writing = middle.exchange(writing | kFresh, std::memory_order_acq_rel) & kSlotMask;
    }

    Record slots[3];
    std::atomic<uint32_t> middle{1};
    // The main thread's.
    Record mine;
    uint32_t writing = 0;
    // The reader's.
    uint32_t reading = 2;
    uint64_t inForce[kNumParams] = {};
    // The newest batch the reader has put in force.
    std::atomic<uint64_t> taken{0};
};
