// One Daruriv instance as a CLAP plug-in: the audio core, its parameters as
// the host automates them (sample-accurate: a block is split at each value
// event), its state and its factory programs.
//
// Threads, as CLAP assigns them: the main thread creates, activates, saves,
// loads and reads values; the audio thread processes, resets and flushes
// while active. The audio thread owns the core's values; the main thread
// changes them itself only while the instance is inactive, and otherwise
// through PendingValues, in force from the next block. A user's edit in the
// window is the value from that moment (in force at once while inactive,
// else from the next block), and travels through an EditQueue to the next
// process or flush, which tells the host.
//
// A host may destroy the window or the instance from inside a call that the
// window's input makes (request_flush): what it destroys then goes once the
// input has unwound, and tells the host nothing more.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "clap/abi_ext.h"
#include "clap/abi_gui.h"
#include "clap/edit_queue.h"
#include "clap/pending_values.h"
#include "dsp/tremolo_core.h"
#include "gui/cframe.h"

class ClapWindow;

class ClapEffect : private CAfterInput {
public:
    // Uses nothing of the host yet: that waits for init.
    ClapEffect(const clap_plugin_descriptor* descriptor, const clap_host* host);
    ~ClapEffect() override;
    ClapEffect(const ClapEffect&) = delete;
    ClapEffect& operator=(const ClapEffect&) = delete;

    const clap_plugin* plugin() const { return &record; }
    static ClapEffect& of(const clap_plugin* plugin) {
        return *static_cast<ClapEffect*>(plugin->plugin_data);
    }

    // Main thread.
    bool init();
    // The host is done with the instance: deleted now, or once input unwinds.
    void destroy();
    bool activate(double rate);
    void deactivate();
    // The sample rate of the last activation; 0 before the first.
    double sampleRate() const { return activeRate; }
    // The value the host sees now: one waiting for the next block, if any.
    float currentValue(int32_t index) const;
    bool saveState(const clap_ostream& stream) const;
    bool loadState(const clap_istream& stream);
    bool loadPreset(uint32_t kind, const char* location, const char* key);

    // The window (main thread).
    bool createWindow(const char* api, bool floating);
    void destroyWindow();
    ClapWindow* getWindow() const { return window.get(); }
    // A user's gesture or change: the value at once, and for the host from
    // the next process or flush.
    void userEdit(const UserEdit& edit);
    // The edits that found no room, into the queue as it empties. The host
    // may destroy the instance inside: nothing may follow a call of it.
    void moveWaitingEdits();
    bool registerTimer(uint32_t periodMs, clap_id& id);
    // The window's new size, asked of the host; it may destroy the instance
    // inside: nothing may follow a call of it.
    bool requestWindowSize(uint32_t width, uint32_t height);
    void unregisterTimer(clap_id id);

    // Audio thread.
    void restart() { core.restart(); }
    void setProcessing(bool running) { processing.store(running, std::memory_order_relaxed); }
    clap_process_status process(const clap_process& process);
    void flush(const clap_input_events* in, const clap_output_events* out);

private:
    // A value from the main thread: at once while inactive, else next block.
    void setFromMainThread(int32_t index, float value);
    void applyEvent(const clap_event_header& event);
    void applyEvents(const clap_input_events* in);
    void run(const clap_process& process, uint32_t from, uint32_t to);
    // The user's edits to the host, as far as it takes them.
    void tellHost(const clap_output_events* out);
    // While processing, the next block tells the host; else it is asked to
    // flush. Nothing may follow a call of it.
    void askForFlush();
    void runAfterInput() override { delete this; }

    clap_plugin record;
    const clap_host* host;
    const clap_host_params* hostParams = nullptr;
    const clap_host_preset_load* hostPresetLoad = nullptr;
    const clap_host_timer_support* hostTimers = nullptr;
    const clap_host_gui* hostGui = nullptr;
    bool active = false;     // read and written on the main thread only
    double activeRate = 0.0; // main thread
    std::atomic<bool> processing{false};

    TremoloCore core;
    PendingValues pending;
    EditQueue edits;
    std::unique_ptr<ClapWindow> window;
    bool windowClosing = false; // its last edits wait for the host's next call
};

// The extensions of every instance.
extern const clap_plugin_audio_ports kAudioPorts;
extern const clap_plugin_params kParams;
extern const clap_plugin_state kState;
extern const clap_plugin_preset_load kPresetLoad;
extern const clap_plugin_gui kGui;
extern const clap_plugin_timer_support kTimerSupport;
