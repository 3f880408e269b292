// The module's exported entry point and, on Windows, its DLL entry callback.
#include <new>

#include "effect/ADelay.h"
#include "os/module.h"

#ifdef _WIN32
#include <windows.h>
#define DARURIV_EXPORT extern "C" __declspec(dllexport)
#else
#define DARURIV_EXPORT extern "C" __attribute__((visibility("default")))
#endif

DARURIV_EXPORT AEffect* VSTPluginMain(audioMasterCallback audioMaster) {
    if (!audioMaster || audioMaster(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0)
        return nullptr;
    ADelay* effect = nullptr;
    try {
        effect = new ADelay(audioMaster);
    } catch (...) { // out of memory: no instance, and nothing escapes to the host
        return nullptr;
    }
    return effect->getAeffect();
}

#ifdef _WIN32
// The module definition file exports VSTPluginMain a second time as "main".
BOOL WINAPI DllMain(HINSTANCE instance, DWORD /*reason*/, LPVOID /*reserved*/) {
    setModuleHandle(instance);
    return TRUE;
}
#else
// Older Linux hosts look for "main"; C++ cannot define it, so alias the symbol.
DARURIV_EXPORT AEffect* vstMainAlias(audioMasterCallback) __asm__("main")
    __attribute__((alias("VSTPluginMain")));
#endif
