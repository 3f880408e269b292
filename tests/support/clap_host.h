// A CLAP host for tests: loads Daruriv.clap as hosts do, through clap_entry
// alone, and records what the plug-in asks of it. Never links our classes:
// only the interface's declarations.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "clap/abi_ext.h"
#include "clap/abi_gui.h"
#include "loader/loaded_module.h"

// Path of the .clap under test: the first argument of a CLAP test program.
const std::string& clapPath();
void setClapPath(const std::string& path);

// The module, its entry initialised for as long as this lives.
class ClapModule {
public:
    explicit ClapModule(const std::string& path = clapPath());
    ~ClapModule();
    ClapModule(const ClapModule&) = delete;
    ClapModule& operator=(const ClapModule&) = delete;

    bool ready() const { return initialised; }
    const clap_plugin_entry* entry = nullptr;
    const clap_plugin_factory* factory = nullptr;
    LoadedModule module;

private:
    bool initialised = false;
};

// The host record with the host extensions the plug-in may ask for, each
// call recorded.
class RecordingHost {
public:
    RecordingHost();
    RecordingHost(const RecordingHost&) = delete;
    RecordingHost& operator=(const RecordingHost&) = delete;

    const clap_host* get() const { return &record; }

    std::vector<uint32_t> rescans; // params.rescan flags, in order
    int flushRequests = 0;
    int callbackRequests = 0;                             // request_callback
    std::vector<std::string> presetsLoaded, presetErrors; // load keys
    std::vector<std::string> extensionsAsked;
    bool offerExtensions = true;
    bool offerTimers = true;
    bool refuseTimers = false; // register_timer answers false
    // A hostile host's own work inside a call from the plug-in, once the
    // call has done what it does ("params.request_flush", "timer.register").
    std::function<void(const std::string& call)> onCall;
    // Every call the plug-in makes of the host.
    int callsFromPlugin = 0;
    // Timers the plug-in holds now, and how many it ever asked for.
    std::vector<clap_id> timers;
    int timersRegistered = 0;
    // The window sizes the plug-in asked for (gui.request_resize), in order.
    std::vector<std::pair<uint32_t, uint32_t>> resizeRequests;
    // Each timer the plug-in holds fires once, as the host's loop would.
    void fireTimers(const clap_plugin* plugin) const;

private:
    clap_host record;
};

// Events the host sends: value changes at frames.
class EventList {
public:
    void add(uint32_t frame, clap_id param, double value);
    void clear() { events.clear(); }
    const clap_input_events* get() const { return &list; }

private:
    static uint32_t size(const clap_input_events* list);
    static const clap_event_header* at(const clap_input_events* list, uint32_t index);
    std::vector<clap_event_param_value> events;
    clap_input_events list{this, size, at};
};

// What the plug-in sends back, every event copied whole.
class OutputEvents {
public:
    const clap_output_events* get() const { return &list; }
    std::vector<std::vector<uint8_t>> events;
    int refuse = 0; // so many pushes from now on answer false

private:
    static bool push(const clap_output_events* list, const clap_event_header* event);
    clap_output_events list{this, push};
};

// One instance, made by the factory and initialised; its extensions looked up.
class ClapInstance {
public:
    ClapInstance(ClapModule& module, RecordingHost& host);
    ~ClapInstance(); // deactivated first, as hosts must
    ClapInstance(const ClapInstance&) = delete;
    ClapInstance& operator=(const ClapInstance&) = delete;

    bool activate(double rate = 48000.0, uint32_t maxFrames = 4096);
    void deactivate();
    bool startProcessing() { return plugin->start_processing(plugin); }
    void stopProcessing() { plugin->stop_processing(plugin); }

    // One block of two channels, with the given events; inputs and outputs
    // may be the same buffers.
    clap_process_status process(float* const in[2], float* const out[2], uint32_t frames,
                                const EventList& events = EventList());
    // Values set through params.flush, as a host does while not processing.
    void flush(const EventList& events);
    double value(clap_id id) const;

    const clap_plugin* plugin = nullptr;
    const clap_plugin_params* params = nullptr;
    const clap_plugin_state* state = nullptr;
    const clap_plugin_audio_ports* ports = nullptr;
    const clap_plugin_preset_load* presetLoad = nullptr;
    bool active = false;
    OutputEvents output;
};

// Streams over bytes in memory that move at most `chunk` bytes a call.
class MemoryOStream {
public:
    explicit MemoryOStream(uint64_t chunk = UINT64_MAX) : chunk(chunk) {}
    const clap_ostream* get() const { return &stream; }
    std::vector<uint8_t> bytes;
    uint64_t chunk;

private:
    static int64_t write(const clap_ostream* stream, const void* buffer, uint64_t size);
    clap_ostream stream{this, write};
};

class MemoryIStream {
public:
    explicit MemoryIStream(std::vector<uint8_t> bytes, uint64_t chunk = UINT64_MAX,
                           int64_t failAt = -1)
        : bytes(std::move(bytes)), chunk(chunk), failAt(failAt) {}
    const clap_istream* get() const { return &stream; }

private:
    static int64_t read(const clap_istream* stream, void* buffer, uint64_t size);
    std::vector<uint8_t> bytes;
    uint64_t chunk;
    int64_t failAt; // a read from this offset on answers -1
    uint64_t position = 0;
    clap_istream stream{this, read};
};
