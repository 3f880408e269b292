/*
 * Plays the host's part towards a plug-in: finds the entry point, hands it a static callback and
 * records each call that comes back. The callback finds its object through `current`, which the
 * newest TestHost takes over. The module path must be set before a TestHost is constructed, as its
 * module member is initialised from it.
 */
#include "tests/support/host.h"

#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace {
std::string gModulePath;
}

void setModulePath(const std::string& path) {
    gModulePath = path;
}

const std::string& modulePath() {
    // A path that was set wins over the environment. A value found there is kept, so later changes
    // to the variable have no effect.
    if (gModulePath.empty()) {
        if (const char* env = std::getenv("DARURIV_MODULE")) gModulePath = env;
    }
    return gModulePath;
}

VstPluginMainProc vstEntry(const LoadedModule& module, const char* name) {
    return module.function<VstPluginMainProc>(name);
}

TestHost* TestHost::current = nullptr;

TestHost::TestHost() {
    current = this;
}
TestHost::~TestHost() {
    // An older host that goes away must not cut off a newer one.
    if (current == this) current = nullptr;
}

intptr_t TestHost::callback(AEffect* effect, int32_t opcode, int32_t index, intptr_t value,
                            void* /*ptr*/, float opt) {
    TestHost* host = current;
    if (!host) return 0;
    // Recorded before `inside` runs and before the answer, so calls made during VSTPluginMain are
    // kept too.
    host->calls.push_back({effect, opcode, index, value, opt});
    if (host->inside) host->inside(host->calls.back()); // a copy: it may call back in
    if (opcode == audioMasterVersion) return host->versionAnswer;
    return 0;
}

AEffect* TestHost::create() {
    VstPluginMainProc main = vstEntry(module);
    if (!main) throw std::runtime_error("module " + modulePath() + " has no VSTPluginMain");
    return main(&TestHost::callback);
}

void TestHost::destroy(AEffect*& effect) {
    if (effect) effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
    effect = nullptr;
}

intptr_t TestHost::dispatch(AEffect* e, int32_t opcode, int32_t index, intptr_t value, void* ptr,
                            float opt) {
    return e->dispatcher(e, opcode, index, value, ptr, opt);
}

intptr_t TestHost::setContentScale(AEffect* e, float scale) {
    return dispatch(e, effVendorSpecific, kContentScaleIndex, kContentScaleValue, nullptr, scale);
}

std::string TestHost::text(AEffect* e, int32_t opcode, int32_t index, intptr_t* answer) {
    char buffer[256];
    // A plug-in that writes nothing gives 255 bytes of 0x7f, which a test can tell from an empty
    // string.
    std::memset(buffer, 0x7f, sizeof buffer);
    buffer[sizeof buffer - 1] = 0;
    intptr_t r = e->dispatcher(e, opcode, index, 0, buffer, 0.0f);
    if (answer) *answer = r;
    return buffer;
}

std::vector<HostCall> TestHost::callsOf(int32_t opcode) const {
    std::vector<HostCall> out;
    for (const HostCall& c : calls)
        if (c.opcode == opcode) out.push_back(c);
    return out;
}
