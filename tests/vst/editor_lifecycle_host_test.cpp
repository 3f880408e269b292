// Editors through the life a host gives them, as plug-in validators drive
// it: opened, idled and closed on several threads at once, the effect closed
// with its window open on the window's thread and on another, and what one
// instance costs in memory. Through the entry point, with real windows.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "tests/support/gui_window.h"

#ifdef _WIN32
#include <windows.h>
#include <ole2.h>
#else
#include <X11/Xlib.h>
#include <malloc.h>
#endif

#ifndef _WIN32
// Present in sanitizer builds, whose allocator glibc's counts do not see.
extern "C" size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));
#endif

namespace {

bool windowSystem() {
    ParentWindow probe;
    return probe.create();
}

#ifdef _WIN32
// The frame window class is the module's, named after its instance.
bool frameClassRegistered() {
    HMODULE module = GetModuleHandleA("Daruriv.dll");
    char name[64];
    std::snprintf(name, sizeof name, "DarurivFrame%p", static_cast<void*>(module));
    WNDCLASSA info;
    return module && GetClassInfoA(module, name, &info);
}
#else
int gHostErrors = 0;
int hostErrorHandler(Display*, XErrorEvent*) {
    ++gHostErrors;
    return 0;
}
#endif

// Lets `work` run on a thread of its own that pumps its window messages
// until told to stop, as a host's window thread does.
class WindowThread {
public:
    template <class Work> explicit WindowThread(Work work) {
        thread = std::thread([this, work] {
            work();
            opened = true;
            while (!stop) {
#ifdef _WIN32
                MSG m;
                while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE))
                    DispatchMessageA(&m);
#endif
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        while (!opened)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~WindowThread() {
        join();
    }
    void join() {
        stop = true;
        if (thread.joinable()) thread.join();
    }

private:
    std::atomic<bool> opened{false}, stop{false};
    std::thread thread;
};

TEST(EditorLifecycleTest, EditorsOpenedIdledAndClosedOnSeveralThreadsAtOnce) {
    if (!windowSystem()) GTEST_SKIP() << "no window system";
#ifndef _WIN32
    XErrorHandler before = XSetErrorHandler(hostErrorHandler);
#endif
    TestHost host;
    constexpr int kThreads = 4, kRounds = 25;
    AEffect* effects[kThreads];
    for (AEffect*& e : effects)
        ASSERT_NE(e = host.create(), nullptr);
    std::atomic<int> shown{0};
    std::vector<std::thread> threads;
    for (AEffect* effect : effects)
        threads.emplace_back([effect, &shown] {
            ParentWindow parent;
            if (!parent.create()) return;
            for (int round = 0; round < kRounds; ++round) {
                if (effect->dispatcher(effect, effEditOpen, 0, 0, parent.handle(), 0.0f) != 1)
                    continue;
                effect->dispatcher(effect, effEditIdle, 0, 0, nullptr, 0.0f);
                effect->dispatcher(effect, effEditIdle, 0, 0, nullptr, 0.0f);
                shown += parent.children();
                effect->dispatcher(effect, effEditClose, 0, 0, nullptr, 0.0f);
            }
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(shown, kThreads * kRounds);
    for (AEffect*& e : effects)
        host.destroy(e);
#ifdef _WIN32
    EXPECT_FALSE(frameClassRegistered()) << "the class goes with the last editor";
#else
    // The host's own handler is still the one in force, and hears its errors.
    EXPECT_EQ(XSetErrorHandler(hostErrorHandler), hostErrorHandler);
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    gHostErrors = 0;
    XMapWindow(display, 0x3FFFFFF0); // no such window
    XSync(display, False);
    EXPECT_EQ(gHostErrors, 1);
    XCloseDisplay(display);
    XSetErrorHandler(before);
#endif
}

TEST(EditorLifecycleTest, EffectClosedWithItsWindowOpenOnTheWindowsThreadAndOnAnother) {
    if (!windowSystem()) GTEST_SKIP() << "no window system";
    for (bool otherThread : {false, true}) {
        TestHost host;
        AEffect* effect = host.create();
        ASSERT_NE(effect, nullptr);
        ParentWindow* parent = nullptr;
        std::atomic<bool> closeHere{!otherThread}, closed{false};
        WindowThread window([&] {
            parent = new ParentWindow;
            ASSERT_TRUE(parent->create());
            ASSERT_EQ(host.dispatch(effect, effEditOpen, 0, 0, parent->handle()), 1);
            host.dispatch(effect, effEditIdle);
            if (closeHere) {
                host.destroy(effect);
                closed = true;
            }
        });
        if (!closeHere) {
            host.destroy(effect); // while the window's thread pumps its messages
            closed = true;
        }
        EXPECT_TRUE(closed);
        EXPECT_EQ(parent->children(), 0) << (otherThread ? "closed on another thread" : "");
#ifdef _WIN32
        EXPECT_FALSE(frameClassRegistered()) << (otherThread ? "closed on another thread" : "");
#endif
        window.join();
        delete parent;
    }
}

#ifdef _WIN32
// A host whose window thread is busy while another thread closes the effect
// and unloads the module: the window is left behind, but whatever reaches it
// afterwards no longer calls into the module, and a copy of the module loaded
// again meanwhile opens its own windows.
TEST(EditorLifecycleTest, AWindowWhoseThreadDoesNotAnswerOutlivesTheModuleHarmlessly) {
    auto host = std::make_unique<TestHost>();
    AEffect* effect = host->create();
    ASSERT_NE(effect, nullptr);
    std::atomic<int> stage{0};
    std::thread window([&] {
        ParentWindow parent;
        if (!parent.create() || host->dispatch(effect, effEditOpen, 0, 0, parent.handle()) != 1) {
            stage = -1;
            return;
        }
        host->dispatch(effect, effEditIdle);
        HWND child = static_cast<HWND>(parent.childHandle());
        stage = 1;
        while (stage == 1) // busy: no messages are taken meanwhile
            Sleep(1);
        InvalidateRect(child, nullptr, TRUE);
        SendMessageA(child, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
        SendMessageA(child, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(72, 174));
        parent.pump();
        parent.destroy();
        stage = 3;
    });
    while (stage == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(stage, 1);
    host->destroy(effect);
    {
        // Meanwhile the class still serves a new editor of the module.
        AEffect* next = host->create();
        ParentWindow parent;
        ASSERT_TRUE(parent.create());
        ASSERT_EQ(host->dispatch(next, effEditOpen, 0, 0, parent.handle()), 1);
        host->dispatch(next, effEditIdle);
        parent.pump();
        EXPECT_EQ(parent.differenceFrom(composeEditor(
                      EditorState{{next->getParameter(next, 0), next->getParameter(next, 1),
                                   next->getParameter(next, 2), next->getParameter(next, 3),
                                   next->getParameter(next, 4)},
                                  7})),
                  "");
        host->destroy(next);
    }
    host.reset(); // unloads the module
    {
        TestHost again;
        AEffect* next = again.create();
        ParentWindow parent;
        EXPECT_TRUE(next && parent.create());
        EXPECT_EQ(again.dispatch(next, effEditOpen, 0, 0, parent.handle()), 1)
            << "loaded again while the window of the first copy is left";
        again.dispatch(next, effEditIdle);
        parent.pump();
        EXPECT_EQ(parent.children(), 1);
        again.destroy(next);
        EXPECT_EQ(parent.children(), 0);
    }
    stage = 2;
    window.join();
    EXPECT_EQ(stage, 3);
}
#endif

#ifdef _WIN32
// Hosts initialise COM on their threads as they need it. The plug-in leaves
// it as it found it, on the thread that creates it and opens its window and
// on another that closes it.
TEST(EditorLifecycleTest, TheHostsComOnEachThreadIsLeftAsItWas) {
    TestHost host;
    AEffect* effect = nullptr;
    std::atomic<int> stage{0};
    HRESULT windowThreadAfterwards = E_FAIL;
    std::thread window([&] {
        const HRESULT own = OleInitialize(nullptr); // the host's, before it makes the plug-in
        ParentWindow parent;
        effect = host.create();
        if (own != S_OK || !effect || !parent.create() ||
            host.dispatch(effect, effEditOpen, 0, 0, parent.handle()) != 1) {
            stage = -1;
            return;
        }
        host.dispatch(effect, effEditIdle);
        stage = 1;
        while (stage == 1)
            parent.pump(); // the close from the other thread reaches the window here
        OleUninitialize(); // the host's: then nothing is left initialised here
        windowThreadAfterwards = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        CoUninitialize();
    });
    while (stage == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (stage != 1) {
        window.join();
        FAIL() << "no window to open the editor in";
    }
    EXPECT_EQ(OleInitialize(nullptr), S_OK); // the host's, on the thread that closes
    host.destroy(effect);
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_FALSE)
        << "the host's own initialisation of the closing thread was undone";
    CoUninitialize(); // the probe's
    OleUninitialize();
    stage = 2;
    window.join();
    EXPECT_EQ(windowThreadAfterwards, S_OK)
        << "the window's thread keeps an initialisation of the plug-in's";
}
#endif

// Bytes the process has allocated, by the allocator the module uses too.
long long allocatedBytes() {
#ifdef _WIN32
    // Committed private memory: the heap's large blocks are regions of their own.
    long long total = 0;
    MEMORY_BASIC_INFORMATION region;
    for (char* at = nullptr; VirtualQuery(at, &region, sizeof region) == sizeof region;
         at = static_cast<char*>(region.BaseAddress) + region.RegionSize)
        if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE)
            total += (long long)region.RegionSize;
    return total;
#else
    if (__sanitizer_get_current_allocated_bytes)
        return (long long)__sanitizer_get_current_allocated_bytes();
    const struct mallinfo2 info = mallinfo2();
    return (long long)(info.uordblks + info.hblkhd);
#endif
}

// Whether allocatedBytes sees a block of that size come and go.
bool measurable(size_t bytes) {
    const long long before = allocatedBytes();
    auto* block = static_cast<volatile char*>(std::malloc(bytes));
    block[bytes - 1] = 1; // a block in use, which the compiler cannot leave out
    const bool seen = allocatedBytes() - before >= (long long)bytes;
    std::free(const_cast<char*>(block));
    return seen;
}

// The three bitmaps (1.76 MB decoded) are decoded once for all instances,
// whose own memory is then the sine tables and the program bank (about
// 0.25 MB). An instance's window shows the same pixels as ever.
TEST(EditorLifecycleTest, InstancesShareTheDecodedBitmaps) {
    if (!measurable(1 << 22)) GTEST_SKIP() << "the heap cannot be measured here";
    TestHost host;
    AEffect* first = host.create();
    ASSERT_NE(first, nullptr);
    constexpr int kMore = 20;
    std::vector<AEffect*> more;
    const long long before = allocatedBytes();
    for (int i = 0; i < kMore; ++i)
        more.push_back(host.create());
    const long long each = (allocatedBytes() - before) / kMore;
    EXPECT_LT(each, 1000000) << "bytes per instance";
    for (AEffect*& e : more)
        host.destroy(e);
    host.destroy(first);
}

} // namespace
