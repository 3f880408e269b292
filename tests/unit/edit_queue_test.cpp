// The queue of a user's edits from the CLAP window to the host, driven as a
// window and a host that flushes rarely and refuses pushes would: whatever
// the ring holds, the host hears whole gestures and every parameter's last
// value.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

#include "clap/edit_queue.h"

namespace {

struct Heard {
    std::map<int32_t, bool> open;
    std::map<int32_t, float> last;
    std::string fault;
    int gestures = 0;

    void take(const UserEdit& e) {
        bool& isOpen = open[e.index];
        if (e.kind == UserEdit::gestureBegin) {
            if (isOpen) fault = "two begins";
            isOpen = true;
            ++gestures;
        } else if (e.kind == UserEdit::gestureEnd) {
            if (!isOpen) fault = "an end without its begin";
            isOpen = false;
        } else {
            if (!isOpen) fault = "a value outside a gesture";
            last[e.index] = e.value;
        }
    }
};

// Reads what the host takes: up to `room` edits, the rest left in the ring.
void hostCall(EditQueue& queue, Heard& heard, int room) {
    UserEdit e;
    for (int n = 0; n < room && queue.peek(e); ++n) {
        heard.take(e);
        queue.pop();
    }
}

TEST(EditQueue, WholeGesturesAndTheLastValuesWhateverTheHostTakes) {
    struct Case {
        const char* name;
        int gestures;   // from the window
        int callEvery;  // edits between two host calls
        int room;       // what a call takes
    };
    const Case cases[] = {
        {"a host that keeps up", 2000, 1, 1000},
        {"a host that refuses most pushes", 2000, 5, 1},
        {"a host that never calls until the end", 3000, 1 << 30, 0},
        {"a host that calls rarely", 5000, 700, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditQueue queue;
        Heard heard;
        std::mt19937 rng(11);
        std::map<int32_t, float> lastSet;
        int sinceCall = 0;
        auto edit = [&](UserEdit e) {
            queue.push(e);
            if (e.kind == UserEdit::change) lastSet[e.index] = e.value;
            if (++sinceCall >= c.callEvery) {
                hostCall(queue, heard, c.room);
                queue.moveWaiting(); // the window's tick
                sinceCall = 0;
            }
        };
        for (int g = 0; g < c.gestures; ++g) {
            const int32_t index = int32_t(rng() % kNumParams);
            edit({UserEdit::gestureBegin, index, 0.0f});
            for (int v = int(rng() % 6); v > 0; --v)
                edit({UserEdit::change, index, float(rng() % 1000) / 1000.0f});
            edit({UserEdit::gestureEnd, index, 0.0f});
        }
        // The host catches up at last.
        for (int n = 0; n < 10; ++n) {
            hostCall(queue, heard, 1 << 20);
            queue.moveWaiting();
        }
        hostCall(queue, heard, 1 << 20);
        EXPECT_EQ(heard.fault, "");
        for (const auto& o : heard.open)
            EXPECT_FALSE(o.second) << "a gesture of " << o.first << " left open";
        EXPECT_EQ(heard.last, lastSet);
        EXPECT_GT(heard.gestures, 0);
    }
}

// A gesture begun again before the first one's end found room goes on as
// one: no second begin, and the value it ends on.
TEST(EditQueue, AFullRingMergesGesturesOfAParameter) {
    EditQueue queue;
    for (int n = 0; n < 1100; ++n)
        queue.push({UserEdit::change, 1, 0.5f}); // a knob turned outside any gesture
    queue.push({UserEdit::gestureBegin, 0, 0.0f});
    queue.push({UserEdit::change, 0, 0.1f});
    queue.push({UserEdit::gestureEnd, 0, 0.0f});
    queue.push({UserEdit::gestureBegin, 0, 0.0f});
    queue.push({UserEdit::change, 0, 0.2f});
    queue.push({UserEdit::gestureEnd, 0, 0.0f});
    std::vector<UserEdit> of0;
    UserEdit e;
    for (int round = 0; round < 3; ++round) {
        while (queue.peek(e)) {
            if (e.index == 0) of0.push_back(e);
            queue.pop();
        }
        queue.moveWaiting();
    }
    ASSERT_EQ(of0.size(), 3u);
    EXPECT_EQ(of0[0].kind, UserEdit::gestureBegin);
    EXPECT_EQ(of0[1].kind, UserEdit::change);
    EXPECT_EQ(of0[1].value, 0.2f);
    EXPECT_EQ(of0[2].kind, UserEdit::gestureEnd);
}

} // namespace
