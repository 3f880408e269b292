// A user's edits in the window, on their way from the main thread to the
// host, which hears them from the next process or flush: gesture begin,
// values, gesture end. One writer and one reader, lock-free. The reader
// takes an edit off only once the host has it, so an edit that the host
// refuses waits for the next call, in order.
//
// Nothing that matters is lost when the ring is full (a host that never
// flushes, or refuses for long): what finds no room waits with its
// parameter, where a gesture's middle values give way to its latest, and
// enters as room appears. Room is kept for the last value and the end of
// every gesture begun in the ring, so the host never hears a begin without
// its end, an end without its begin, or two begins.
#pragma once

#include <atomic>
#include <cstdint>

#include "info/parameters.h"

struct UserEdit {
    enum Kind : uint8_t { gestureBegin, change, gestureEnd };
    Kind kind;
    int32_t index;
    float value;
};

class EditQueue {
public:
    // Main thread: always taken, into the ring or to wait for room.
    void push(const UserEdit& edit) {
        if (edit.index < 0 || edit.index >= kNumParams) return;
        Waiting& w = waiting[edit.index];
        const bool begun = open[edit.index] || w.begin;
        if (edit.kind == UserEdit::gestureBegin) {
            // Begun again before its end found room: the gesture goes on as one.
            if (!begun)
                w.begin = true;
            else
                w.end = false;
        } else if (edit.kind == UserEdit::change) {
            w.hasValue = true;
            w.value = edit.value;
        } else if (begun) {
            w.end = true;
        }
        moveWaiting();
    }

    // Main thread: what waits for room, into the ring as far as room goes.
    // True when anything entered it.
    bool moveWaiting() {
        const uint32_t before = written.load(std::memory_order_relaxed);
        for (int32_t index = 0; index < kNumParams; ++index)
            moveWaiting(index);
        return written.load(std::memory_order_relaxed) != before;
    }

    // The reader: the audio thread, or the main thread while none runs.
    bool peek(UserEdit& edit) const {
        const uint32_t tail = read.load(std::memory_order_relaxed);
        if (tail == written.load(std::memory_order_acquire)) return false;
        edit = slots[tail % kCapacity];
        return true;
    }
    void pop() {
        const uint32_t tail = read.load(std::memory_order_relaxed);
        if (tail != written.load(std::memory_order_acquire))
            read.store(tail + 1, std::memory_order_release);
    }

private:
    static constexpr uint32_t kCapacity = 1024;

    // What the user did that is not in the ring yet: a begin, the latest
    // value, an end, in that order.
    struct Waiting {
        bool begin = false;
        bool hasValue = false;
        bool end = false;
        float value = 0.0f;
    };

    uint32_t freeRoom() const {
        const uint32_t used = written.load(std::memory_order_relaxed) -
                              read.load(std::memory_order_acquire);
        return kCapacity - used - reserved;
    }

    void append(UserEdit::Kind kind, int32_t index, float value) {
        const uint32_t head = written.load(std::memory_order_relaxed);
        slots[head % kCapacity] = {kind, index, value};
        written.store(head + 1, std::memory_order_release);
    }

    void moveWaiting(int32_t index) {
        Waiting& w = waiting[index];
        if (w.begin) {
            if (freeRoom() < 1 + kKeptPerGesture) return;
            append(UserEdit::gestureBegin, index, 0.0f);
            open[index] = true;
            reserved += kKeptPerGesture;
            w.begin = false;
        }
        if (w.end && open[index]) { // into the room kept for them
            if (w.hasValue) append(UserEdit::change, index, w.value);
            append(UserEdit::gestureEnd, index, 0.0f);
            open[index] = false;
            reserved -= kKeptPerGesture;
            w = Waiting();
            return;
        }
        if (w.hasValue && freeRoom() >= 1) {
            append(UserEdit::change, index, w.value);
            w.hasValue = false;
        }
    }

    // A gesture's last value and its end.
    static constexpr uint32_t kKeptPerGesture = 2;

    UserEdit slots[kCapacity] = {};
    std::atomic<uint32_t> written{0}, read{0};
    // The writer's own.
    Waiting waiting[kNumParams];
    bool open[kNumParams] = {}; // its begin is in the ring, its end is not
    uint32_t reserved = 0;      // room kept for the open gestures
};
