// Host automation from another thread while the window's thread redraws:
// the controls' values are the only state the two share.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "effect/SDEditor.h"
#include "effect/ADelay.h"
#include "tests/support/gui_expected.h"

namespace {

intptr_t quietHost(AEffect*, int32_t opcode, int32_t, intptr_t, void*, float) {
    return opcode == audioMasterVersion ? 2400 : 0;
}

TEST(EditorConcurrencyTest, AutomationFromAnotherThreadWhileIdleRedraws) {
    ADelay effect(quietHost);
    auto* editor = static_cast<SDEditor*>(effect.getEditor());
    ASSERT_TRUE(editor->open(nullptr));
    std::atomic<bool> done{false};
    std::thread automation([&] {
        for (int i = 0; i < 20000; ++i) {
            effect.setParameter(i % 5, float(i % 101) / 100.0f);
            if (i % 50 == 0) effect.setParameter(kSampleRate, float(7 + i / 50 % 4));
        }
        done = true;
    });
    while (!done)
        editor->idle();
    automation.join();

    // Once the host stops, marked controls show the values in force.
    for (int i = 0; i < editor->getFrame()->getNbViews(); ++i)
        editor->getFrame()->getView(i)->setDirty(true);
    editor->idle();
    EditorState state{};
    for (int i = 0; i < 5; ++i)
        state.knobs[i] = effect.getParameter(i);
    state.rateMode = int(effect.getParameter(kSampleRate));
    const CFrame* frame = editor->getFrame();
    Image shown;
    shown.width = frame->getWidth();
    shown.height = frame->getHeight();
    shown.pixels.assign(frame->getSurface(), frame->getSurface() + 253 * 400);
    EXPECT_EQ(compareImages(composeEditor(state), shown), "");
}

// A host may close the window while its automation thread is inside the
// editor's setParameter: closing waits for that call, which then finds no
// frame, so no control is used after it is freed.
TEST(EditorConcurrencyTest, AutomationFromAnotherThreadWhileTheWindowOpensAndCloses) {
    ADelay effect(quietHost);
    auto* editor = static_cast<SDEditor*>(effect.getEditor());
    std::atomic<bool> done{false};
    std::thread automation([&] {
        for (int i = 0; !done; ++i) {
            effect.setParameter(i % 5, float(i % 101) / 100.0f);
            if (i % 7 == 0) effect.setParameter(kSampleRate, float(7 + i % 4));
        }
    });
    for (int round = 0; round < 300; ++round) {
        ASSERT_TRUE(editor->open(nullptr));
        editor->idle();
        editor->close();
    }
    done = true;
    automation.join();
    EXPECT_FALSE(editor->isOpen());
}

} // namespace
