/*
 * Finds and loads the VST module and wraps instances of its effect. Module looks up the entry
 * point once and can make several instances; an Effect holds one from open to close and sends it
 * dispatcher opcodes, parameter calls and audio. Failures to find, load or accept the module
 * surface as ToolError. Processing belongs between start and stop, and a running flag makes a
 * repeated stop harmless.
 */
#include "plugin_host.h"

#include <pwd.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <sys/stat.h>

#include "notes.h"

namespace {

// An effect may call this before VSTPluginMain has returned, typically to ask for the version.
// Other requests get zero, the usual answer for something the host does not support.
intptr_t hostCallback(AEffect*, int32_t opcode, int32_t, intptr_t, void*, float) {
    return opcode == audioMasterVersion ? kVstVersion : 0;
}

std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool isFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// $HOME, as the shell and every host take it; the passwd entry only where
// it is not set.
std::string homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    const passwd* user = getpwuid(getuid());
    return user && user->pw_dir ? user->pw_dir : "";
}

} // namespace

std::string defaultModulePath() {
    char exe[PATH_MAX] = {};
    // readlink adds no terminating null, so the string below is built from the returned length.
    ssize_t length = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (length <= 0) throw ToolError("cannot locate this program to find Daruriv.so; use --plugin");
    // For a program in /opt/x/bin the search covers /opt/x/bin, /opt/x and /opt/x/lib/vst, then
    // the home folder; the first match wins.
    std::string folder = folderOf(std::string(exe, static_cast<size_t>(length)));
    // The build folder, an install (bin/ beside lib/vst/), and the user's own.
    std::vector<std::string> folders{folder, folderOf(folder), folderOf(folder) + "/lib/vst"};
    if (const std::string home = homeFolder(); !home.empty()) folders.push_back(home + "/.vst");
    for (const std::string& dir : folders) {
        std::string candidate = dir + "/Daruriv.so";
        if (isFile(candidate)) return candidate;
    }
    throw ToolError("cannot find Daruriv.so beside " + folder + ", in ../lib/vst or $HOME/.vst; " +
                    "use --plugin PATH");
}

Module::Module(const std::string& path) : loaded(path) {
    if (!loaded.loaded()) throw ToolError("cannot load module '" + path + "': " + loaded.error());
    entry = loaded.function<VstPluginMainProc>("VSTPluginMain");
    if (!entry) throw ToolError("cannot load module '" + path + "': it exports no VSTPluginMain");
}

AEffect* Module::instantiate() const {
    AEffect* effect = entry(&hostCallback);
    if (!effect || effect->magic != kEffectMagic)
        throw ToolError("cannot load module '" + path() + "': VSTPluginMain gave no effect");
    if (!effect->processReplacing || effect->numInputs != 2 || effect->numOutputs != 2) {
        // No Effect holds this instance yet, so it has to be closed here before throwing.
        effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
        throw ToolError("cannot use module '" + path() +
                        "': not a two-in, two-out replacing effect");
    }
    return effect;
}

Effect::Effect(const Module& module) : instance(module.instantiate()) {
    dispatch(effOpen);
}

Effect::~Effect() {
    stop();
    dispatch(effClose);
}

intptr_t Effect::dispatch(int opcode, int index, intptr_t value, void* ptr, float opt) const {
    return instance->dispatcher(instance, opcode, index, value, ptr, opt);
}

std::string Effect::text(int opcode, int index) const {
    // The nominal limits are 8 and 24 characters; effects write more.
    char buffer[256] = {};
    dispatch(opcode, index, 0, buffer);
    // An effect that fills the buffer may leave no null, so the last byte is forced to one.
    buffer[sizeof buffer - 1] = '\0';
    return buffer;
}

std::string Effect::programName(int index) const {
    char buffer[256] = {};
    // A zero result is taken to mean that there is no name for this index; text, by contrast,
    // ignores the result.
    if (!dispatch(effGetProgramNameIndexed, index, 0, buffer)) return "";
    buffer[sizeof buffer - 1] = '\0';
    return buffer;
}

std::string Effect::currentProgramName() const {
    return text(effGetProgramName, 0);
}
int Effect::currentProgram() const {
    return static_cast<int>(dispatch(effGetProgram));
}
void Effect::setProgram(int index) {
    dispatch(effSetProgram, 0, index);
}

std::string Effect::paramName(int index) const {
    return text(effGetParamName, index);
}
std::string Effect::paramLabel(int index) const {
    return text(effGetParamLabel, index);
}
std::string Effect::paramDisplay(int index) const {
    return text(effGetParamDisplay, index);
}

float Effect::parameter(int index) const {
    return instance->getParameter(instance, index);
}
void Effect::setParameter(int index, float value) {
    instance->setParameter(instance, index, value);
}

void Effect::start(double sampleRate, int blockSize) {
    // Rate and block size are set while the effect is switched off, so a running one is stopped
    // first; switching it on then lets it prepare with the new values.
    stop();
    dispatch(effSetSampleRate, 0, 0, nullptr, static_cast<float>(sampleRate));
    dispatch(effSetBlockSize, 0, blockSize);
    dispatch(effMainsChanged, 0, 1);
    running = true;
}

void Effect::stop() {
    if (!running) return;
    dispatch(effMainsChanged, 0, 0);
    running = false;
}

// Call this between start and stop, with two channel pointers each way, at least frames samples
// behind each, and frames no larger than the block size given to start.
void Effect::process(float** inputs, float** outputs, int frames) {
    instance->processReplacing(instance, inputs, outputs, frames);
}
