// Bitmap resources, time and the thread slot on Windows.
#include <windows.h>

#include "gui/packed_pixels.h"
#include "gui/platform.h"
#include "gui/win32/platform_win32.h"
#include "os/module.h"

HINSTANCE toolkitInstance() {
    // A test program that links the toolkit directly has no DllMain: its
    // own image then carries the resources.
    void* module = moduleHandle();
    return module ? static_cast<HINSTANCE>(module) : GetModuleHandleA(nullptr);
}

namespace {

// The larger scales are raw data in the module's packed format.
DecodedBitmap loadPackedResource(HINSTANCE instance, HRSRC found) {
    HGLOBAL loaded = LoadResource(instance, found);
    // The resource memory belongs to the module: there is nothing to free, and unpackPixels builds
    // its own pixel array from it.
    const void* data = loaded ? LockResource(loaded) : nullptr;
    const DWORD size = SizeofResource(instance, found);
    if (!data || size == 0) return {};
    return unpackPixels(static_cast<const uint8_t*>(data), size);
}

} // namespace

DecodedBitmap loadBitmapResource(int32_t id) {
    const HINSTANCE instance = toolkitInstance();
    // Raw data wins over a bitmap with the same id. If it does not unpack, the result is 0 x 0,
    // with no second try as a bitmap.
    if (HRSRC found = FindResourceA(instance, MAKEINTRESOURCEA(id), RT_RCDATA))
        return loadPackedResource(instance, found);
    DecodedBitmap out;
    HBITMAP bitmap = LoadBitmapA(instance, MAKEINTRESOURCEA(id));
    if (!bitmap) return out;
    BITMAP info{};
    if (GetObjectA(bitmap, sizeof info, &info) && info.bmWidth > 0 && info.bmHeight > 0) {
        BITMAPINFO request{};
        request.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        request.bmiHeader.biWidth = info.bmWidth;
        request.bmiHeader.biHeight = -info.bmHeight; // top row first
        request.bmiHeader.biPlanes = 1;
        request.bmiHeader.biBitCount = 32;
        request.bmiHeader.biCompression = BI_RGB;
        // At 32 bits a pixel the rows need no padding, so width * height values hold the image
        // exactly.
        std::vector<uint32_t> pixels(size_t(info.bmWidth) * size_t(info.bmHeight));
        HDC dc = CreateCompatibleDC(nullptr);
        const int rows =
            GetDIBits(dc, bitmap, 0, UINT(info.bmHeight), pixels.data(), &request, DIB_RGB_COLORS);
        DeleteDC(dc);
        // A failed or partial copy leaves the result at 0 x 0.
        if (rows == info.bmHeight) {
            for (uint32_t& p : pixels)
                p &= 0xFFFFFFu; // BGRX in memory is 0x00RRGGBB
            out.width = info.bmWidth;
            out.height = info.bmHeight;
            out.pixels = std::move(pixels);
        }
    }
    // The bitmap from LoadBitmapA is the caller's to delete, so a failed copy passes here too.
    DeleteObject(bitmap);
    return out;
}

// The unsigned difference of two readings stays right across the wrap: 5 - 0xFFFFFFFB is 10.
uint32_t systemTickCount() {
    return GetTickCount();
}

void sleepMilliseconds(uint32_t ms) {
    Sleep(ms);
}

namespace {
struct ThreadSlot {
    DWORD index = TlsAlloc();
    ~ThreadSlot() {
        if (index != TLS_OUT_OF_INDEXES) TlsFree(index);
    }
};
ThreadSlot gSlot;
} // namespace

// Null means that this thread has set nothing, or that TlsAlloc found no free index; in that case
// setThreadSlot drops its value.
void* threadSlot() {
    return gSlot.index != TLS_OUT_OF_INDEXES ? TlsGetValue(gSlot.index) : nullptr;
}

void setThreadSlot(void* value) {
    if (gSlot.index != TLS_OUT_OF_INDEXES) TlsSetValue(gSlot.index, value);
}
