// Threads as hosts use them: processing on one thread while automation and
// the window thread change parameters and programs, and instances made and
// closed on many threads at once. Run under ThreadSanitizer in CI.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "tests/support/host.h"

namespace {

// The recording test host is for one thread; these tests need a host that
// keeps nothing.
intptr_t quietHost(AEffect*, int32_t opcode, int32_t, intptr_t, void*, float) {
    return opcode == audioMasterVersion ? 2400 : 0;
}

TEST(Concurrency, ProcessingWhileParametersAndProgramsChange) {
    LoadedModule module(modulePath());
    ASSERT_TRUE(module.loaded()) << "cannot load " << modulePath();
    AEffect* effect = vstEntry(module)(quietHost);
    ASSERT_NE(effect, nullptr);
    std::atomic<bool> done{false};

    // Automation writes into whichever program is current while the window
    // thread selects programs and reads them back.
    std::thread automation([&] {
        for (int round = 0; !done.load() && round < 20000; ++round) {
            const float v = float(round % 101) / 100.0f;
            for (int32_t index = 0; index < 5; ++index)
                effect->setParameter(effect, index, v);
            effect->setParameter(effect, 5, float(7 + round % 4));
        }
    });
    std::thread window([&] {
        char name[kVstMaxProgNameLen];
        for (int round = 0; !done.load() && round < 20000; ++round) {
            effect->dispatcher(effect, effSetProgram, 0, round % 10, nullptr, 0.0f);
            effect->dispatcher(effect, effGetProgramName, 0, 0, name, 0.0f);
            (void)effect->dispatcher(effect, effGetProgram, 0, 0, nullptr, 0.0f);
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
            left[i] = 0.5f, right[i] = -0.5f;
        }
    }
    done.store(true);
    automation.join();
    window.join();
    EXPECT_TRUE(finite);
    EXPECT_EQ(effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f), 1);
}

TEST(Concurrency, InstancesMadeAndClosedOnManyThreads) {
    LoadedModule module(modulePath());
    ASSERT_TRUE(module.loaded()) << "cannot load " << modulePath();
    const VstPluginMainProc entry = vstEntry(module);
    std::atomic<int> made{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 32; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 2; ++i) {
                AEffect* effect = entry(quietHost);
                if (!effect) continue;
                ++made;
                effect->dispatcher(effect, effSetProgram, 0, (t + i) % 10, nullptr, 0.0f);
                effect->setParameter(effect, t % 6, 0.5f);
                float left = 0.25f, right = -0.25f;
                float* io[2] = {&left, &right};
                effect->processReplacing(effect, io, io, 1);
                effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(made.load(), 32 * 2);
}

} // namespace
