// The editor window as a host sees it: the module loaded through its entry
// point, the window opened in a parent of the test's own, and the child
// window's pixels read back from the window system.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/support/gui_window.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

TEST_F(EditorHostTest, RectBeforeAnyOpenIsTheFixedWindowSize) {
    ERect* r = nullptr;
    ASSERT_EQ(host.dispatch(effect, effEditGetRect, 0, 0, &r), 1);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->top, 0);
    EXPECT_EQ(r->left, 0);
    EXPECT_EQ(r->bottom, 400);
    EXPECT_EQ(r->right, 253);
}

// The content scale that several hosts set through effVendorSpecific
// ('PreS', 'AeCs', the scale in opt): taken before the window opens and
// while it is open, which then asks the host for its new size.
struct ScaledEditorHostTest : EditorHostTest {
    ScaledEditorHostTest() {
        parentWidth = 620;
        parentHeight = 900;
    }
    void SetUp() override {
        DARURIV_SKIP_UNLESS(screenHolds(640, 920), "the screen cannot show the window at 2x");
        EditorHostTest::SetUp();
    }
    intptr_t setContentScale(float scale) { return host.setContentScale(effect, scale); }
    ERect rect() {
        ERect* r = nullptr;
        EXPECT_EQ(host.dispatch(effect, effEditGetRect, 0, 0, &r), 1);
        return r ? *r : ERect{};
    }
};

TEST_F(ScaledEditorHostTest, AtTheHostsContentScaleAndANewOneWhileOpen) {
    EXPECT_EQ(host.dispatch(effect, effVendorSpecific, kContentScaleIndex, 0, nullptr, 2.0f), 0)
        << "another call of the same index";
    EXPECT_EQ(setContentScale(2.0f), 1);
    EXPECT_EQ(rect().right, 506);
    EXPECT_EQ(rect().bottom, 800);
    host.calls.clear();
    open();
    idle();
    EXPECT_TRUE(host.callsOf(audioMasterSizeWindow).empty()) << "the size it said";
    EXPECT_EQ(parent.differenceFrom(composeEditor(state(), 2.0)), "");

    EXPECT_EQ(setContentScale(1.5f), 1);
    const std::vector<HostCall> sized = host.callsOf(audioMasterSizeWindow);
    ASSERT_EQ(sized.size(), 1u);
    EXPECT_EQ(sized[0].index, 380);
    EXPECT_EQ(sized[0].value, 600);
    EXPECT_EQ(rect().right, 380);
    idle();
    EXPECT_EQ(parent.differenceFrom(composeEditor(state(), 1.5)), "");
    close();
    EXPECT_EQ(setContentScale(0.5f), 1); // held at 1
    EXPECT_EQ(rect().right, 253);
}

// Without the host's scale the screen's density gives it, followed by the
// window; the host's scale wins over the screen, and the user's over both.
TEST_F(ScaledEditorHostTest, AtTheScreensDensityUnlessTheHostOrTheUserSaysOtherwise) {
    const HighDensityScreen screen;
    DARURIV_SKIP_UNLESS(screen.ready(), "the screen is not of 192 dpi");
    EXPECT_EQ(rect().right, 506);
    EXPECT_EQ(rect().bottom, 800);
    host.calls.clear();
    open();
    idle();
    EXPECT_TRUE(host.callsOf(audioMasterSizeWindow).empty());
    EXPECT_EQ(parent.differenceFrom(composeEditor(state(), 2.0)), "");
    EXPECT_EQ(setContentScale(1.5f), 1);
    EXPECT_EQ(host.callsOf(audioMasterSizeWindow).size(), 1u);
    idle();
    EXPECT_EQ(rect().right, 380) << "the host's scale stays";
    close();
    setUserScale("3");
    EXPECT_EQ(rect().right, 759);
    setUserScale(nullptr);
}

TEST_F(EditorHostTest, OpenRepairsTheRateModeQuietlyAndShowsThePanel) {
    set(5, 0.5f); // a host that scales every parameter to 0..1
    host.calls.clear();
    open();
    idle();
    EXPECT_EQ(param(5), 7.0f);
    EXPECT_TRUE(host.callsOf(audioMasterAutomate).empty());
    const Image shown = parent.child();
    EXPECT_EQ(shown.width, 253);
    EXPECT_EQ(shown.height, 400);
    EXPECT_EQ(parent.differenceFrom(composeEditor(state())), "");
    close();
}

TEST_F(EditorHostTest, ReopenedWindowFollowsHostValuesAndAutomation) {
    const struct {
        float knobs[5];
        float mode;
    } rounds[] = {{{0.0f, 0.5f, 0.999f, 1.0f, 0.25f}, 9.0f},
                  {{1.0f, 0.0f, 0.5f, 0.75f, 0.999f}, 10.0f}};
    for (const auto& r : rounds) {
        for (int i = 0; i < 5; ++i)
            set(i, r.knobs[i]);
        set(5, r.mode);
        open();
        idle();
        EXPECT_EQ(parent.differenceFrom(composeEditor(state())), "") << r.mode;

        set(4, 0.5f); // automation while open, drawn at the next idle
        set(5, 8.0f);
        idle();
        EXPECT_EQ(parent.differenceFrom(composeEditor(state())), "") << r.mode;
        close();
    }
}

TEST_F(EditorHostTest, KeysAreNotTakenAndTheKnobModeIsAccepted) {
    open();
    EXPECT_EQ(host.dispatch(effect, effEditKeyDown, 0, 12), 0);
    EXPECT_EQ(host.dispatch(effect, effEditKeyUp, 0, 12), 0);
    EXPECT_EQ(host.dispatch(effect, effSetEditKnobMode, 0, 2), 1);
    EXPECT_EQ(host.dispatch(effect, effSetEditKnobMode, 0, 0), 1);
    close();
}

TEST_F(EditorHostTest, AParentThatDoesNotExistIsRefusedAndLeavesNothingBehind) {
    set(5, 0.5f); // a rate mode that a real open would repair
    host.calls.clear();
    void* bogus = reinterpret_cast<void*>(uintptr_t(0x3FFFFFF0));
    EXPECT_EQ(host.dispatch(effect, effEditOpen, 0, 0, bogus), 0);
    EXPECT_EQ(param(5), 0.0f) << "no half-made editor";
    idle();
    EXPECT_EQ(host.dispatch(effect, effEditKeyDown, 0, 2), 0) << "no frame takes keys";
    host.dispatch(effect, effEditClose);
    EXPECT_TRUE(host.calls.empty());
    open(); // and the real parent still works afterwards
    idle();
    EXPECT_EQ(parent.differenceFrom(composeEditor(state())), "");
    close();
}

TEST_F(EditorHostTest, AParentDestroyedBeforeTheCloseTakesTheWindowWithIt) {
    open();
    idle();
    parent.destroy();
    idle();
    set(4, 0.75f);
    idle();
    host.dispatch(effect, effEditClose);
    ASSERT_TRUE(parent.create());
    open();
    idle();
    EXPECT_EQ(parent.differenceFrom(composeEditor(state())), "");
    close();
}

TEST_F(EditorHostTest, TwoHundredOpenCloseCycles) {
    for (int round = 0; round < 200; ++round) {
        open();
        set(round % 5, float(round % 11) / 10.0f);
        idle();
        host.dispatch(effect, effEditKeyDown, 0, 2); // Tab: the focus goes with the frame
        close();
    }
    open();
    idle();
    EXPECT_EQ(parent.differenceFrom(composeEditor(state())), "");
    close();
}

#ifdef _WIN32
// The window class is registered under the module's handle by the first
// window and lives exactly as long as some editor of the module does.
TEST_F(EditorHostTest, WindowClassGoesWithTheLastEditor) {
    HMODULE module = GetModuleHandleA("Daruriv.dll");
    ASSERT_NE(module, nullptr);
    char name[64];
    std::snprintf(name, sizeof name, "DarurivFrame%p", static_cast<void*>(module));
    WNDCLASSA info;
    AEffect* second = host.create();
    open();
    idle();
    EXPECT_TRUE(GetClassInfoA(module, name, &info));
    close();
    host.destroy(second);
    EXPECT_TRUE(GetClassInfoA(module, name, &info)) << "one editor is left";
    host.destroy(effect);
    EXPECT_FALSE(GetClassInfoA(module, name, &info));
}
#endif

} // namespace
