/*
 * Opens a module with the system's loader, looks up its symbols and closes it with the object. A
 * failed load leaves the handle null, which the destructor and the lookup test before using it.
 */
#include "loader/loaded_module.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace {

// Without a slash dlopen would search the library path, so plug.so becomes ./plug.so.
std::string fileOf(const std::string& path) {
#ifdef _WIN32
    const bool bare = path.find_first_of("/\\:") == std::string::npos;
    return bare ? ".\\" + path : path;
#else
    return path.find('/') == std::string::npos ? "./" + path : path;
#endif
}

} // namespace

LoadedModule::LoadedModule(const std::string& path) : file(path) {
#ifdef _WIN32
    handle = reinterpret_cast<void*>(LoadLibraryA(fileOf(path).c_str()));
    if (!handle) why = "LoadLibrary failed with error " + std::to_string(GetLastError());
#else
    // RTLD_NOW makes an unresolved function fail here, not at its first call.
    handle = dlopen(fileOf(path).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* text = dlerror();
        why = text ? text : "unknown error";
    }
#endif
}

LoadedModule::~LoadedModule() {
    if (!handle) return;
#ifdef _WIN32
    FreeLibrary(reinterpret_cast<HMODULE>(handle));
#else
    dlclose(handle);
#endif
}

void* LoadedModule::symbol(const char* name) const {
    if (!handle) return nullptr;
#ifdef _WIN32
    return reinterpret_cast<void*>(GetProcAddress(reinterpret_cast<HMODULE>(handle), name));
#else
    return dlsym(handle, name);
#endif
}
