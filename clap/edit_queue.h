// A user's edits in the window, on their way from the main thread to the
// next process or flush, which puts each value in force and tells the host:
// gesture begin, values, gesture end. One writer and one reader, lock-free.
// A value is dropped rather than a gesture left open when the queue is full:
// room is kept for the end of every gesture that has begun.
#pragma once

#include <atomic>
#include <cstdint>

struct UserEdit {
    enum Kind : uint8_t { gestureBegin, change, gestureEnd };
    Kind kind;
    int32_t index;
    float value;
};

class EditQueue {
public:
    // Main thread. False when the edit was dropped.
    bool push(const UserEdit& edit) {
        const uint32_t head = written.load(std::memory_order_relaxed);
        const uint32_t used = head - read.load(std::memory_order_acquire);
        const uint32_t needed = edit.kind == UserEdit::gestureEnd     ? 1
                                : edit.kind == UserEdit::gestureBegin ? 2
                                                                      : 1;
        const uint32_t reserved =
            edit.kind == UserEdit::gestureEnd ? openGestures - 1 : openGestures;
        if (used + needed + reserved > kCapacity) return false;
        slots[head % kCapacity] = edit;
        written.store(head + 1, std::memory_order_release);
        if (edit.kind == UserEdit::gestureBegin) ++openGestures;
        if (edit.kind == UserEdit::gestureEnd && openGestures > 0) --openGestures;
        return true;
    }

    // Audio thread (or the main thread while none runs).
    bool pop(UserEdit& edit) {
        const uint32_t tail = read.load(std::memory_order_relaxed);
        if (tail == written.load(std::memory_order_acquire)) return false;
        edit = slots[tail % kCapacity];
        read.store(tail + 1, std::memory_order_release);
        return true;
    }

private:
    static constexpr uint32_t kCapacity = 1024;
    UserEdit slots[kCapacity] = {};
    std::atomic<uint32_t> written{0}, read{0};
    uint32_t openGestures = 0; // the writer's own count
};
