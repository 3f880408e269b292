// The module's one export, clap_entry, and the factories behind it: one
// plug-in, and its factory programs for hosts' preset browsers.
#include <cstring>
#include <new>

#include "clap/descriptor.h"
#include "clap/plugin.h"
#include "os/module.h"

#ifdef _WIN32
#include <windows.h>
#define DARURIV_EXPORT __declspec(dllexport) // a data export: see exports.def
#else
#define DARURIV_EXPORT __attribute__((visibility("default")))
#endif

namespace {

uint32_t pluginCount(const clap_plugin_factory*) {
    return 1;
}

const clap_plugin_descriptor* pluginDescriptor(const clap_plugin_factory*, uint32_t index) {
    return index == 0 ? &kDescriptor : nullptr;
}

// The host is only remembered here: it may not be called before init.
const clap_plugin* createPlugin(const clap_plugin_factory*, const clap_host* host, const char* id) {
    if (!host || host->clap_version.major < 1 || !id || std::strcmp(id, kDescriptor.id) != 0)
        return nullptr;
    try {
        return (new ClapEffect(&kDescriptor, host))->plugin();
    } catch (...) { // out of memory: no instance, and nothing escapes to the host
        return nullptr;
    }
}

const clap_plugin_factory kPluginFactory = {pluginCount, pluginDescriptor, createPlugin};

// Nothing to set up or tear down: the shared tables come with the first instance.
bool entryInit(const char*) {
    return true;
}
void entryDeinit() {}

const void* entryFactory(const char* id) {
    if (!id) return nullptr;
    if (std::strcmp(id, kClapPluginFactoryId) == 0) return &kPluginFactory;
    if (std::strcmp(id, kClapPresetDiscoveryFactoryId) == 0 ||
        std::strcmp(id, kClapPresetDiscoveryFactoryIdCompat) == 0)
        return &kPresetDiscoveryFactory;
    return nullptr;
}

} // namespace

extern "C" {
DARURIV_EXPORT extern const clap_plugin_entry clap_entry;
const clap_plugin_entry clap_entry = {kClapVersion, entryInit, entryDeinit, entryFactory};
}

#ifdef _WIN32
// The window loads its bitmaps and registers its class with this handle.
BOOL WINAPI DllMain(HINSTANCE instance, DWORD /*reason*/, LPVOID /*reserved*/) {
    setModuleHandle(instance);
    return TRUE;
}
#endif
