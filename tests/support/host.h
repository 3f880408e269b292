// A minimal host for tests: loads the built module as a host does, through its
// exported entry point, and records every call the plug-in makes back.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "loader/loaded_module.h"
#include "vst/aeffect.h"

// The four characters 'PreS' and 'AeCs' of the content-scale call.
constexpr int32_t kContentScaleIndex = 0x50726553;
constexpr intptr_t kContentScaleValue = 0x41654373;

struct HostCall {
    AEffect* effect;
    int32_t opcode;
    int32_t index;
    intptr_t value;
    float opt;
};

// Path of the module under test: the first command-line argument of the test
// program, or DARURIV_MODULE.
const std::string& modulePath();
void setModulePath(const std::string& path);

// The module's VST entry point under one of its two names; null where none.
VstPluginMainProc vstEntry(const LoadedModule& module, const char* name = "VSTPluginMain");

// The recording host. One per test; the plug-in reaches it through the static
// callback, since the callback carries no user pointer.
class TestHost {
public:
    TestHost();
    ~TestHost();

    static intptr_t callback(AEffect* effect, int32_t opcode, int32_t index, intptr_t value,
                             void* ptr, float opt);

    AEffect* create();              // through VSTPluginMain
    void destroy(AEffect*& effect); // effClose
    intptr_t dispatch(AEffect* e, int32_t opcode, int32_t index = 0, intptr_t value = 0,
                      void* ptr = nullptr, float opt = 0.0f);
    std::string text(AEffect* e, int32_t opcode, int32_t index = 0, intptr_t* answer = nullptr);
    // The window's content scale, as several hosts set it: effVendorSpecific
    // with index 'PreS', value 'AeCs' and the scale in opt.
    intptr_t setContentScale(AEffect* e, float scale);

    std::vector<HostCall> calls; // everything the plug-in asked
    // What the host does inside a call of the plug-in, once it is recorded.
    std::function<void(HostCall)> inside;
    std::vector<HostCall> callsOf(int32_t opcode) const;
    intptr_t versionAnswer = 2400;

    LoadedModule module{modulePath()};

private:
    static TestHost* current;
};
