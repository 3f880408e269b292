// Resources built into the module, and time, on Linux.
#include <chrono>
#include <thread>

#include "gui/platform.h"
#include "resources/embedded.h"

DecodedBitmap loadBitmapResource(int32_t id) {
    const EmbeddedResource res = findEmbeddedResource(id);
    return decodeBmp24(res.data, res.size);
}

uint32_t systemTickCount() {
    using namespace std::chrono;
    return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void sleepMilliseconds(uint32_t ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// No window class to keep on X11.
void platformEditorCreated() {}
void platformEditorDestroyed() {}
