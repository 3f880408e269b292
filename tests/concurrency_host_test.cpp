// Processing on one thread while another thread changes parameters and
// programs, as hosts do. Run under ThreadSanitizer in CI.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "tests/host.h"

// Both threads work on one effect without a lock in the test, so any synchronisation has to come
// from the effect. The checked result is that every output sample stays finite.
TEST(Concurrency, ProcessingWhileParametersAndProgramsChange) {
    TestHost host;
    AEffect* effect = host.create();
    ASSERT_NE(effect, nullptr);
    std::atomic<bool> done{false};

    std::thread control([&] {
        for (int round = 0; !done.load() && round < 20000; ++round) {
            // Steps from 0 to 1.0 every 101 rounds; round 150 gives 49 / 100 = 0.49.
            const float v = float(round % 101) / 100.0f;
            for (int32_t index = 0; index < 5; ++index)
                effect->setParameter(effect, index, v);
            effect->setParameter(effect, 5, float(7 + round % 4));
            effect->dispatcher(effect, effSetProgram, 0, round % 10, nullptr, 0.0f);
            (void)effect->getParameter(effect, round % 6);
        }
    });

    std::vector<float> left(512, 0.5f), right(512, -0.5f);
    float* io[2] = {left.data(), right.data()};
    bool finite = true;
    for (int block = 0; block < 3000; ++block) {
        effect->processReplacing(effect, io, io, 512);
        for (size_t i = 0; i < left.size(); ++i) {
            finite = finite && std::isfinite(left[i]) && std::isfinite(right[i]);
            // The buffers are input and output at once, so they are refilled; otherwise the next
            // block would process this one's output.
            left[i] = 0.5f, right[i] = -0.5f;
        }
    }
    done.store(true);
    // The control thread calls into the effect until it ends, so destroy has to wait for the join.
    control.join();
    EXPECT_TRUE(finite);
    host.destroy(effect);
}
