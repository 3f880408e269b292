// A plug-in module loaded as a host loads it: by file, with its exported
// functions looked up by name. The tests, the benchmark, the fuzzer and the
// tools reach every format's binary through this and nothing else.
#pragma once

#include <string>

class LoadedModule {
public:
    // A bare file name is taken in the current folder: a host loads files,
    // not libraries from the search path.
    explicit LoadedModule(const std::string& path);
    ~LoadedModule();
    LoadedModule(const LoadedModule&) = delete;
    LoadedModule& operator=(const LoadedModule&) = delete;

    bool loaded() const { return handle != nullptr; }
    // Why the module could not be loaded; empty once it is.
    const std::string& error() const { return why; }
    const std::string& path() const { return file; }

    // An exported function, or null where the module has none of that name.
    void* symbol(const char* name) const;
    template <class Function> Function function(const char* name) const {
        return reinterpret_cast<Function>(symbol(name));
    }
    void* nativeHandle() const { return handle; } // HMODULE or dlopen handle

private:
    std::string file;
    std::string why;
    void* handle = nullptr;
};
