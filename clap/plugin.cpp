/*
 * Carries each host call from the C record into a ClapEffect and keeps one set of values shared
 * between host, window and audio. While the instance is active, loads and the user's edits wait in
 * pending, and process or flush puts them into core.parameters; while it is inactive they are
 * written there directly. The user's edits also queue in edits, from which tellHost passes them to
 * the host. Host events go straight into core.parameters, at their frame within a block. init must
 * run before the host's extensions can be used, and destroy may delete the instance.
 */
#include "clap/plugin.h"

#include <algorithm>
#include <cstring>

#include "clap/factory_presets.h"
#include "clap/param_text.h"
#include "clap/state_record.h"
#include "clap/window.h"
#include "info/factory_programs.h"

namespace {

// --- The clap_plugin record's entries ------------------------------------------

bool pluginInit(const clap_plugin* plugin) {
    return ClapEffect::of(plugin).init();
}
void pluginDestroy(const clap_plugin* plugin) {
    // The instance may be gone when this returns, so nothing may use the record afterwards.
    ClapEffect::of(plugin).destroy();
}
// The frame limits are ignored because run takes blocks of any length.
bool pluginActivate(const clap_plugin* plugin, double sampleRate, uint32_t, uint32_t) {
    return ClapEffect::of(plugin).activate(sampleRate);
}
void pluginDeactivate(const clap_plugin* plugin) {
    ClapEffect::of(plugin).deactivate();
}
// Stopping and starting keep the oscillators where they are, as switching
// the VST module off and on does.
bool pluginStartProcessing(const clap_plugin* plugin) {
    ClapEffect::of(plugin).setProcessing(true);
    return true;
}
void pluginStopProcessing(const clap_plugin* plugin) {
    ClapEffect::of(plugin).setProcessing(false);
}
void pluginReset(const clap_plugin* plugin) {
    ClapEffect::of(plugin).restart();
}
clap_process_status pluginProcess(const clap_plugin* plugin, const clap_process* process) {
    return process ? ClapEffect::of(plugin).process(*process) : kClapProcessError;
}

struct Extension {
    const char* id;
    const void* table;
};
// Searched by id, so one table can serve two names, as kPresetLoad does for the current and the
// older id.
const Extension kExtensions[] = {
    {kClapExtAudioPorts, &kAudioPorts},
    {kClapExtParams, &kParams},
    {kClapExtState, &kState},
    {kClapExtPresetLoad, &kPresetLoad},
    {kClapExtPresetLoadCompat, &kPresetLoad},
    {kClapExtGui, &kGui},
#ifndef _WIN32
    {kClapExtTimerSupport, &kTimerSupport}, // the window's tick on Linux
#endif
};

const void* pluginGetExtension(const clap_plugin*, const char* id) {
    if (!id) return nullptr;
    for (const Extension& e : kExtensions)
        if (std::strcmp(id, e.id) == 0) return e.table;
    return nullptr;
}
void pluginOnMainThread(const clap_plugin*) {}

// The cast is unchecked: Table must be the type that belongs to the id. The result is null where
// the host lacks the extension.
template <class Table> const Table* hostExtension(const clap_host* host, const char* id) {
    return host->get_extension ? static_cast<const Table*>(host->get_extension(host, id)) : nullptr;
}

// Reads up to `size` bytes; the host's stream may give fewer at a time.
// -1 on a read error.
int64_t readFully(const clap_istream& stream, uint8_t* to, uint64_t size) {
    uint64_t got = 0;
    while (got < size) {
        const int64_t n = stream.read(&stream, to + got, size - got);
        // A count above what was asked for is an error too; adding it would carry got past size
        // and make the next difference wrap.
        if (n < 0 || uint64_t(n) > size - got) return -1;
        // End of stream: the short count is returned, and callers compare it with the size they
        // need.
        if (n == 0) break;
        got += uint64_t(n);
    }
    return int64_t(got);
}

bool writeFully(const clap_ostream& stream, const uint8_t* from, uint64_t size) {
    uint64_t put = 0;
    while (put < size) {
        const int64_t n = stream.write(&stream, from + put, size - put);
        if (n <= 0 || uint64_t(n) > size - put) return false; // 0 would never end
        put += uint64_t(n);
    }
    return true;
}

bool audioFits(const clap_process& p) {
    auto stereo = [](const clap_audio_buffer& b) {
        return b.channel_count >= 2 && b.data32 && b.data32[0] && b.data32[1];
    };
    // run follows these pointers without any test, so it may be called only when this holds.
    // Counts and arrays are checked before their first elements are read.
    return p.audio_inputs_count >= 1 && p.audio_outputs_count >= 1 && p.audio_inputs &&
           p.audio_outputs && stereo(p.audio_inputs[0]) && stereo(p.audio_outputs[0]);
}

} // namespace

ClapEffect::ClapEffect(const clap_plugin_descriptor* descriptor, const clap_host* host)
    : record{descriptor,
             this,
             pluginInit,
             pluginDestroy,
             pluginActivate,
             pluginDeactivate,
             pluginStartProcessing,
             pluginStopProcessing,
             pluginReset,
             pluginProcess,
             pluginGetExtension,
             pluginOnMainThread},
      host(host) {
    // A new instance holds factory program 0, so there are values to show or save before anything
    // is loaded.
    copyValues(core.parameters, kFactoryPrograms[0].values);
}

ClapEffect::~ClapEffect() {
    destroyWindow();
}

void ClapEffect::destroy() {
    // The window goes first, while hostTimers is still set, because closing it may unregister its
    // timer. The tables are cleared next, so that an instance which outlives this call no longer
    // reaches the host through them.
    destroyWindow();
    hostParams = nullptr;
    hostPresetLoad = nullptr;
    hostTimers = nullptr;
    hostGui = nullptr;
    // Where the deletion is deferred, the object must stay alive past this call; otherwise this is
    // its last use.
    if (!deferToEndOfInput()) delete this;
}

bool ClapEffect::init() {
    // An extension may be missing and init still succeeds, so each use must test its table for
    // null.
    hostParams = hostExtension<clap_host_params>(host, kClapExtParams);
    hostPresetLoad = hostExtension<clap_host_preset_load>(host, kClapExtPresetLoad);
    if (!hostPresetLoad)
        hostPresetLoad = hostExtension<clap_host_preset_load>(host, kClapExtPresetLoadCompat);
    hostTimers = hostExtension<clap_host_timer_support>(host, kClapExtTimerSupport);
    hostGui = hostExtension<clap_host_gui>(host, kClapExtGui);
    return true;
}

// Each activation starts the oscillators afresh.
bool ClapEffect::activate(double rate) {
    core.restart();
    active = true;
    activeRate = rate;
    return true;
}

void ClapEffect::deactivate() {
    // From here on new values go directly into core.parameters. Any still waiting are moved there
    // now; left behind, they would hide newer values in currentValue and overwrite them at the
    // next block.
    active = false;
    pending.applyTo(core.parameters); // no audio runs now
}

float ClapEffect::currentValue(int32_t index) const {
    float value = 0.0f;
    // A waiting value wins over the one in force, so the window, a save or the host sees a change
    // before the next block has taken it.
    return pending.holds(index, value) ? value : valueOf(core.parameters, index);
}

// Inside a PendingValues::Batch.
void ClapEffect::setFromMainThread(int32_t index, float value) {
    // While active, the audio thread may be working with core.parameters, so the value goes
    // through the buffer that hands it over at a block's start.
    if (active)
        pending.set(index, value);
    else
        setValue(core.parameters, index, value);
}

// --- State -------------------------------------------------------------------------

bool ClapEffect::saveState(const clap_ostream& stream) const {
    ParameterValues values;
    // Read one by one through currentValue, so a state saved right after a load holds the loaded
    // values even if no block has run since.
    for (int32_t index = 0; index < kNumParams; ++index)
        setValue(values, index, currentValue(index));
    uint8_t bytes[kLongestState];
    const uint32_t size = writeStateRecord(values, bytes);
    return writeFully(stream, bytes, size);
}

// The header, then the length its version gives. A stream with more after
// the record is refused; its end may answer 0 or -1.
bool ClapEffect::loadState(const clap_istream& stream) {
    uint8_t bytes[kLongestState];
    if (readFully(stream, bytes, kStateHeaderSize) != int64_t(kStateHeaderSize)) return false;
    const uint32_t size = stateRecordSize(bytes);
    // The lower bound keeps the subtraction below from wrapping, and the upper one keeps the
    // second read inside bytes.
    if (size < kStateHeaderSize || size > sizeof bytes) return false;
    const uint64_t rest = size - kStateHeaderSize;
    if (readFully(stream, bytes + kStateHeaderSize, rest) != int64_t(rest)) return false;
    uint8_t beyond = 0;
    if (stream.read(&stream, &beyond, 1) > 0) return false;
    // Decoded into a local copy first: a record that is refused leaves the instance's values as
    // they were.
    ParameterValues values;
    if (!readStateRecord(bytes, values)) return false;
    {
        // The batch is published at the closing brace, so a running block takes all the loaded
        // values together or none of them.
        const PendingValues::Batch batch(pending);
        for (int32_t index = 0; index < kNumParams; ++index)
            setFromMainThread(index, valueOf(values, index));
    }
    return true;
}

// --- Presets -----------------------------------------------------------------------

// The knobs of a factory program; the rate mode stays, as in a program
// change of the VST module.
bool ClapEffect::loadPreset(uint32_t kind, const char* location, const char* key) {
    const CFrame::Delivery hostMayCloseUs; // then we go once this call unwinds
    const int32_t program = factoryProgramOf(kind, location, key);
    if (program < 0) {
        if (hostPresetLoad && hostPresetLoad->on_error)
            hostPresetLoad->on_error(host, kind, location, key, 0, "no such factory program");
        return false;
    }
    {
        // The inner scope ends the batch before the host is told, so a flush made from inside
        // rescan already finds the values published.
        const PendingValues::Batch batch(pending);
        for (int32_t index : kProgramChangeOrder)
            setFromMainThread(index, valueOf(kFactoryPrograms[program].values, index));
    }
    if (hostParams && hostParams->rescan) hostParams->rescan(host, kClapParamRescanValues);
    if (hostPresetLoad && hostPresetLoad->loaded) hostPresetLoad->loaded(host, kind, location, key);
    return true;
}

// --- Window --------------------------------------------------------------------------

// Embedded only, in the window system of this build; on Linux the host's
// timer drives it.
bool ClapEffect::createWindow(const char* api, bool floating) {
    // Only one window at a time: a second create is refused until destroyWindow has emptied the
    // pointer.
    if (window || floating || !api || std::strcmp(api, ClapWindow::api()) != 0) return false;
#ifndef _WIN32
    // registerTimer and unregisterTimer test only the table, not its two functions, so both are
    // required here.
    if (!hostTimers || !hostTimers->register_timer || !hostTimers->unregister_timer) return false;
#endif
    try {
        // The callbacks hold this instance's pointer, so the window must not call them once the
        // instance is deleted. Exceptions stop here, as the caller is the host's C interface.
        window.reset(new ClapWindow(
            {[this](int32_t index) { return currentValue(index); },
             [this](const UserEdit& edit) { userEdit(edit); }, [this] { moveWaitingEdits(); },
             [this](uint32_t periodMs, clap_id& id) { return registerTimer(periodMs, id); },
             [this](clap_id id) { unregisterTimer(id); },
             [this](uint32_t width, uint32_t height) {
                 return requestWindowSize(width, height);
             }}));
    } catch (...) {
        return false;
    }
    return true;
}

// A gesture still open ends as the window closes; the host hears it at its
// next call, unasked, since it is closing us.
void ClapEffect::destroyWindow() {
    if (!window) return;
    const CFrame::Delivery hostMayCloseUs; // inside unregister_timer
    // Edits made while the window closes are still queued, but askForFlush stays silent until the
    // flag is cleared.
    windowClosing = true;
    // release() empties the member before destroy() runs, so a host call arriving in the meantime
    // finds no window and cannot destroy it twice.
    window.release()->destroy();
    windowClosing = false;
}

bool ClapEffect::requestWindowSize(uint32_t width, uint32_t height) {
    const CFrame::Delivery hostMayCloseUs;
    return hostGui && hostGui->request_resize && hostGui->request_resize(host, width, height);
}

bool ClapEffect::registerTimer(uint32_t periodMs, clap_id& id) {
    return hostTimers && hostTimers->register_timer(host, periodMs, &id);
}

void ClapEffect::unregisterTimer(clap_id id) {
    if (hostTimers) hostTimers->unregister_timer(host, id);
}

void ClapEffect::userEdit(const UserEdit& edit) {
    const CFrame::Delivery hostMayCloseUs;
    // Only a change carries a value to set; the begin and end of a gesture go to the host alone.
    if (edit.kind == UserEdit::change) {
        const PendingValues::Batch batch(pending);
        setFromMainThread(edit.index, edit.value);
    }
    // The value is published and the edit queued before the host is asked, so a host that flushes
    // from inside request_flush finds both.
    edits.push(edit);
    askForFlush();
}

void ClapEffect::moveWaitingEdits() {
    const CFrame::Delivery hostMayCloseUs;
    if (edits.moveWaiting()) askForFlush();
}

void ClapEffect::askForFlush() {
    // While processing, each block calls tellHost itself, so a flush is asked for only when no
    // blocks run.
    if (!windowClosing && !processing.load(std::memory_order_relaxed) && hostParams &&
        hostParams->request_flush)
        hostParams->request_flush(host);
}

namespace {

bool pushEdit(const clap_output_events& out, const UserEdit& edit) {
    const clap_id id = clap_id(edit.index);
    if (edit.kind == UserEdit::change) {
        clap_event_param_value event{};
        // The time is 0, the start of the block, since an edit from the window has no frame of its
        // own.
        event.header = {uint32_t(sizeof event), 0, kClapCoreEventSpaceId, kClapEventParamValue,
                        kClapEventIsLive};
        event.param_id = id;
        // -1 here and below means no particular note, port, channel or key: the change is to the
        // parameter as a whole.
        event.note_id = -1;
        event.port_index = event.channel = event.key = -1;
        event.value = edit.value;
        return out.try_push(&out, &event.header);
    }
    clap_event_param_gesture event{};
    event.header = {uint32_t(sizeof event), 0, kClapCoreEventSpaceId,
                    edit.kind == UserEdit::gestureBegin ? kClapEventParamGestureBegin
                                                        : kClapEventParamGestureEnd,
                    kClapEventIsLive};
    event.param_id = id;
    return out.try_push(&out, &event.header);
}

} // namespace

// Without a list, or once the host refuses one, the rest waits for the next call.
void ClapEffect::tellHost(const clap_output_events* out) {
    if (!out || !out->try_push) return;
    UserEdit edit;
    // An edit leaves the queue only after the host has accepted it, so a refused one stays in
    // front and begin, change and end keep their order.
    while (edits.peek(edit) && pushEdit(*out, edit))
        edits.pop();
}

// --- Audio -------------------------------------------------------------------------

void ClapEffect::applyEvent(const clap_event_header& event) {
    // The size is checked before the cast, so that no field is read beyond what the host supplied.
    // Events of other kinds are skipped.
    if (event.space_id != kClapCoreEventSpaceId || event.type != kClapEventParamValue ||
        event.size < sizeof(clap_event_param_value))
        return;
    const auto& change = reinterpret_cast<const clap_event_param_value&>(event);
    float plain = 0.0f;
    // plainValue refuses unknown ids and NaN, which makes the index valid for setValue, and it
    // brings the value into range.
    if (plainValue(change.param_id, change.value, plain))
        setValue(core.parameters, int32_t(change.param_id), plain);
}

void ClapEffect::applyEvents(const clap_input_events* in) {
    // A missing list counts as empty. Event times are ignored, as there are no frames here to
    // place them in.
    const uint32_t count = in ? in->size(in) : 0;
    for (uint32_t i = 0; i < count; ++i)
        if (const clap_event_header* event = in->get(in, i)) applyEvent(*event);
}

// Frames [from, to) of the block; the core counts in signed 32 bits.
void ClapEffect::run(const clap_process& p, uint32_t from, uint32_t to) {
    float* const* in = p.audio_inputs[0].data32;
    float* const* out = p.audio_outputs[0].data32;
    while (from < to) {
        // A block of 3,000,000,000 frames is run as 2,147,483,647 and then 852,516,353.
        const uint32_t n = std::min<uint32_t>(to - from, INT32_MAX);
        const float* inputs[2] = {in[0] + from, in[1] + from};
        float* outputs[2] = {out[0] + from, out[1] + from};
        core.process(inputs, outputs, int32_t(n));
        from += n;
    }
}

// Values from the main thread first (loads, the user's edits), then the frames up to each event,
// the event, and so on to the end of the block.
clap_process_status ClapEffect::process(const clap_process& p) {
    pending.applyTo(core.parameters);
    tellHost(p.out_events);
    const bool audio = audioFits(p);
    const clap_input_events* in = p.in_events;
    const uint32_t count = in ? in->size(in) : 0;
    uint32_t done = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const clap_event_header* event = in->get(in, i);
        if (!event) continue;
        // Times are held between the frames already done and the block's end. With 512 frames and
        // events at 100, 90 and 600, the runs are 0 to 100, none, and 100 to 512; the last event
        // then acts from the next block on.
        const uint32_t at = std::min(std::max(event->time, done), p.frames_count);
        if (audio) run(p, done, at);
        done = at;
        // Applied even when the buffers do not fit, so that no parameter change is lost with the
        // audio.
        applyEvent(*event);
    }
    if (audio) {
        run(p, done, p.frames_count);
        // Clears the host's hint that a channel holds one constant value, since the output may
        // vary.
        p.audio_outputs[0].constant_mask = 0;
    }
    // A block of no frames needs no buffers and is no error; frames without usable stereo buffers
    // are.
    return audio || p.frames_count == 0 ? kClapProcessContinue : kClapProcessError;
}

void ClapEffect::flush(const clap_input_events* in, const clap_output_events* out) {
    // The same order as in process: waiting values go in first, so that the events in this call
    // override them.
    pending.applyTo(core.parameters);
    tellHost(out);
    applyEvents(in);
}
