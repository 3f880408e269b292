// The host side of the VST 2.4 interface: loads a module by path and drives
// effect instances through their AEffect record only.
#pragma once

#include <memory>
#include <string>

#include "loader/loaded_module.h"
#include "vst/aeffect.h"

class Module {
public:
    explicit Module(const std::string& path); // ToolError when it cannot be used

    const std::string& path() const { return loaded.path(); }
    AEffect* instantiate() const;

private:
    LoadedModule loaded;
    VstPluginMainProc entry = nullptr;
};

// Daruriv.so beside the running executable, else in its parent folder, in
// ../lib/vst beside it or in $HOME/.vst.
std::string defaultModulePath();

class Effect {
public:
    explicit Effect(const Module& module);
    ~Effect();
    Effect(const Effect&) = delete;
    Effect& operator=(const Effect&) = delete;

    int numPrograms() const { return instance->numPrograms; }
    int numParams() const { return instance->numParams; }

    std::string programName(int index) const; // as listed by index
    std::string currentProgramName() const;
    int currentProgram() const;
    void setProgram(int index);

    std::string paramName(int index) const;
    std::string paramLabel(int index) const;
    std::string paramDisplay(int index) const;
    float parameter(int index) const;
    void setParameter(int index, float value);

    // Brackets processing as hosts do: rate and block size, then mains on.
    void start(double sampleRate, int blockSize);
    void stop();
    void process(float** inputs, float** outputs, int frames);

private:
    std::string text(int opcode, int index) const;
    intptr_t dispatch(int opcode, int index = 0, intptr_t value = 0, void* ptr = nullptr,
                      float opt = 0.0f) const;

    AEffect* instance;
    bool running = false;
};
