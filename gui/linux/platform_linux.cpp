// Resources built into the module, time and the thread slot, on Linux.
#include <pthread.h>

#include <chrono>
#include <thread>

#include "gui/packed_pixels.h"
#include "gui/platform.h"
#include "resources/embedded.h"

DecodedBitmap loadBitmapResource(int32_t id) {
    const EmbeddedResource res = findEmbeddedResource(id);
    // BMP files at scale 1, packed bitmaps at the larger scales.
    if (res.size >= 2 && res.data[0] == 'B' && res.data[1] == 'M')
        return decodeBmp24(res.data, res.size);
    return unpackPixels(res.data, res.size);
}

uint32_t systemTickCount() {
    using namespace std::chrono;
    return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void sleepMilliseconds(uint32_t ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

namespace {
struct ThreadSlot {
    pthread_key_t key{};
    bool made = pthread_key_create(&key, nullptr) == 0;
    ~ThreadSlot() {
        if (made) pthread_key_delete(key);
    }
};
ThreadSlot gSlot;
} // namespace

void* threadSlot() {
    return gSlot.made ? pthread_getspecific(gSlot.key) : nullptr;
}

void setThreadSlot(void* value) {
    if (gSlot.made) pthread_setspecific(gSlot.key, value);
}

// No window class to keep on X11.
void platformEditorCreated() {}
void platformEditorDestroyed() {}
