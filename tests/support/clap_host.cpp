/*
 * Plays the host's side of CLAP towards a loaded plug-in and logs the calls that come back. The
 * plug-in sees C records of function pointers, and the callbacks find their C++ object again
 * through the host_data or ctx pointer in the record. Control runs from ClapModule, which
 * initialises the entry and fetches the factory, to ClapInstance, which creates a plug-in against
 * a RecordingHost and drives it with event lists and streams. Module and host must outlive the
 * instance, whose destructor still calls into the plug-in.
 */
#include "tests/support/clap_host.h"

#include <algorithm>
#include <cstring>

namespace {

std::string gClapPath;

// Callbacks take this reference once and reuse it, because each call here adds one to
// callsFromPlugin.
RecordingHost& hostOf(const clap_host* host) {
    RecordingHost& self = *static_cast<RecordingHost*>(host->host_data);
    ++self.callsFromPlugin;
    return self;
}

// The hostile host's own work, once a call has done what it does.
void after(RecordingHost& self, const char* call) {
    if (self.onCall) self.onCall(call);
}

void paramsRescan(const clap_host* host, uint32_t flags) {
    RecordingHost& self = hostOf(host);
    self.rescans.push_back(flags);
    after(self, "params.rescan");
}
void paramsClear(const clap_host* host, clap_id, uint32_t) {
    after(hostOf(host), "params.clear");
}
void paramsRequestFlush(const clap_host* host) {
    RecordingHost& self = hostOf(host);
    ++self.flushRequests;
    after(self, "params.request_flush");
}
const clap_host_params kHostParams = {paramsRescan, paramsClear, paramsRequestFlush};

void presetError(const clap_host* host, uint32_t, const char*, const char* key, int32_t,
                 const char*) {
    RecordingHost& self = hostOf(host);
    // Building a std::string from a null pointer is undefined, so a null key is logged as a
    // visible placeholder and the call still counts.
    self.presetErrors.push_back(key ? key : "(null)");
    after(self, "preset_load.on_error");
}
void presetLoaded(const clap_host* host, uint32_t, const char*, const char* key) {
    RecordingHost& self = hostOf(host);
    self.presetsLoaded.push_back(key ? key : "(null)");
    after(self, "preset_load.loaded");
}
const clap_host_preset_load kHostPresetLoad = {presetError, presetLoaded};

bool registerTimer(const clap_host* host, uint32_t period, clap_id* id) {
    RecordingHost& self = hostOf(host);
    const bool taken = period != 0 && id && !self.refuseTimers;
    if (taken) {
        *id = clap_id(100 + self.timersRegistered++);
        self.timers.push_back(*id);
    }
    after(self, "timer.register");
    return taken;
}
bool unregisterTimer(const clap_host* host, clap_id id) {
    RecordingHost& self = hostOf(host);
    const auto at = std::find(self.timers.begin(), self.timers.end(), id);
    // Taken before the erase, which invalidates the iterator, and before the hook, which may
    // change the list.
    const bool held = at != self.timers.end();
    if (held) self.timers.erase(at);
    after(self, "timer.unregister");
    return held;
}
const clap_host_timer_support kHostTimers = {registerTimer, unregisterTimer};

bool requestResize(const clap_host* host, uint32_t width, uint32_t height) {
    RecordingHost& self = hostOf(host);
    self.resizeRequests.push_back({width, height});
    after(self, "gui.request_resize");
    return true;
}
void guiHintsChanged(const clap_host*) {}
bool guiRequest(const clap_host*) {
    return false;
}
void guiClosed(const clap_host*, bool) {}
// Positional: the two guiRequest entries are request_show and request_hide, both refused.
const clap_host_gui kHostGui = {guiHintsChanged, requestResize, guiRequest, guiRequest, guiClosed};

const void* hostExtension(const clap_host* host, const char* id) {
    RecordingHost& self = hostOf(host);
    // Logged before any test, so a refused or unknown extension shows up in the log too.
    self.extensionsAsked.push_back(id);
    if (!self.offerExtensions) return nullptr;
    // Compared by content, since the plug-in's copy of the id lives at another address.
    if (std::strcmp(id, kClapExtParams) == 0) return &kHostParams;
    if (std::strcmp(id, kClapExtPresetLoad) == 0) return &kHostPresetLoad;
    if (std::strcmp(id, kClapExtTimerSupport) == 0 && self.offerTimers) return &kHostTimers;
    if (std::strcmp(id, kClapExtGui) == 0) return &kHostGui;
    return nullptr;
}
void hostRequest(const clap_host* host) {
    hostOf(host);
}
void hostRequestCallback(const clap_host* host) {
    ++hostOf(host).callbackRequests;
}

template <class T> const T* extensionOf(const clap_plugin* plugin, const char* id) {
    return static_cast<const T*>(plugin->get_extension(plugin, id));
}

} // namespace

const std::string& clapPath() {
    return gClapPath;
}
void setClapPath(const std::string& path) {
    gClapPath = path;
}

ClapModule::ClapModule(const std::string& path) : module(path) {
    entry = static_cast<const clap_plugin_entry*>(module.symbol("clap_entry"));
    // A failed init leaves initialised false, so the destructor skips deinit. Once it succeeds
    // ready() is true even if the factory comes back null; ClapInstance tests for that itself.
    if (!entry || !entry->init(path.c_str())) return;
    initialised = true;
    factory = static_cast<const clap_plugin_factory*>(entry->get_factory(kClapPluginFactoryId));
}

ClapModule::~ClapModule() {
    // The module member is destroyed after this body, so the entry can still be called here.
    if (initialised) entry->deinit();
}

// The record carries this as host_data, so a copy would send its callbacks to the first object;
// copying is therefore deleted.
RecordingHost::RecordingHost()
    : record{kClapVersion, this,          "Daruriv tests", "Zodovud Music", "",
             "1.0",        hostExtension, hostRequest,     hostRequest,     hostRequestCallback} {}

void RecordingHost::fireTimers(const clap_plugin* plugin) const {
    if (timers.empty()) return;
    const auto* support = static_cast<const clap_plugin_timer_support*>(
        plugin->get_extension(plugin, kClapExtTimerSupport));
    const std::vector<clap_id> now = timers; // a tick may change them
    for (clap_id id : now)
        if (support) support->on_timer(plugin, id);
}

// Events keep the order of the calls. CLAP expects input events in time order, so add them by
// ascending frame.
void EventList::add(uint32_t frame, clap_id param, double value) {
    clap_event_param_value e{};
    e.header = {uint32_t(sizeof e), frame, kClapCoreEventSpaceId, kClapEventParamValue, 0};
    e.param_id = param;
    // In CLAP, -1 for note, port, channel and key is a wildcard: the value applies to the
    // parameter as a whole.
    e.note_id = -1;
    e.port_index = e.channel = e.key = -1;
    e.value = value;
    events.push_back(e);
}

uint32_t EventList::size(const clap_input_events* list) {
    return uint32_t(static_cast<const EventList*>(list->ctx)->events.size());
}

const clap_event_header* EventList::at(const clap_input_events* list, uint32_t index) {
    const auto& events = static_cast<const EventList*>(list->ctx)->events;
    // The header is the event's first member, so its address stands for the whole event. It holds
    // until the next add() or clear(), which may move or drop the storage.
    return index < events.size() ? &events[index].header : nullptr;
}

bool OutputEvents::push(const clap_output_events* list, const clap_event_header* event) {
    auto& self = *static_cast<OutputEvents*>(list->ctx);
    if (self.refuse > 0) {
        --self.refuse;
        return false;
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(event);
    // Event types differ in length, so the header's size says how many bytes to copy. The copy
    // outlives the plug-in's own event, which need only last for the call.
    self.events.emplace_back(bytes, bytes + event->size);
    return true;
}

ClapInstance::ClapInstance(ClapModule& module, RecordingHost& host) {
    if (!module.factory) return;
    const clap_plugin* made =
        module.factory->create_plugin(module.factory, host.get(), "com.zodovud.daruriv");
    if (!made) return;
    if (!made->init(made)) {
        // The plug-in member is still null here, so the destructor would not free this one.
        made->destroy(made);
        return;
    }
    plugin = made;
    // Looked up only after init, before which CLAP does not allow get_extension. Each pointer
    // stays null if the plug-in lacks the extension.
    params = extensionOf<clap_plugin_params>(plugin, kClapExtParams);
    state = extensionOf<clap_plugin_state>(plugin, kClapExtState);
    ports = extensionOf<clap_plugin_audio_ports>(plugin, kClapExtAudioPorts);
    presetLoad = extensionOf<clap_plugin_preset_load>(plugin, kClapExtPresetLoad);
}

ClapInstance::~ClapInstance() {
    if (!plugin) return;
    deactivate();
    plugin->destroy(plugin);
}

bool ClapInstance::activate(double rate, uint32_t maxFrames) {
    // The answer is kept so that a refused activation is never followed by a deactivate.
    active = plugin->activate(plugin, rate, 1, maxFrames);
    return active;
}

void ClapInstance::deactivate() {
    if (active) plugin->deactivate(plugin);
    active = false;
}

clap_process_status ClapInstance::process(float* const in[2], float* const out[2], uint32_t frames,
                                          const EventList& events) {
    // Only the channel pointers are copied, to fit CLAP's float**; the plug-in works directly on
    // the caller's samples.
    float* inputs[2] = {in[0], in[1]};
    float* outputs[2] = {out[0], out[1]};
    clap_audio_buffer input{inputs, nullptr, 2, 0, 0};
    clap_audio_buffer outputBuffer{outputs, nullptr, 2, 0, 0};
    clap_process p{};
    // In CLAP, -1 means no steady time is available; the null transport left by p{} means a
    // free-running host.
    p.steady_time = -1;
    p.frames_count = frames;
    p.audio_inputs = &input;
    p.audio_outputs = &outputBuffer;
    p.audio_inputs_count = 1;
    p.audio_outputs_count = 1;
    p.in_events = events.get();
    // Events from successive blocks and flushes pile up in output until the test clears them.
    p.out_events = output.get();
    return plugin->process(plugin, &p);
}

void ClapInstance::flush(const EventList& events) {
    params->flush(plugin, events.get(), output.get());
}

double ClapInstance::value(clap_id id) const {
    // Comes back unchanged if get_value writes nothing, since its answer is not looked at.
    double v = -12345.0;
    params->get_value(plugin, id, &v);
    return v;
}

int64_t MemoryOStream::write(const clap_ostream* stream, const void* buffer, uint64_t size) {
    auto& self = *static_cast<MemoryOStream*>(stream->ctx);
    // With a chunk of 7, a caller writing 20 bytes must loop and sees 7, 7 and 6 accepted.
    const uint64_t n = std::min(size, self.chunk);
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    self.bytes.insert(self.bytes.end(), bytes, bytes + n);
    return int64_t(n);
}

int64_t MemoryIStream::read(const clap_istream* stream, void* buffer, uint64_t size) {
    auto& self = *static_cast<MemoryIStream*>(stream->ctx);
    // Tested only where a read starts: with failAt 10 and a chunk of 4, reads from 0, 4 and 8
    // succeed and the one from 12 fails.
    if (self.failAt >= 0 && self.position >= uint64_t(self.failAt)) return -1;
    // The position never passes the end, so the subtraction cannot wrap; at the end n is 0, which
    // CLAP reads as end of stream.
    const uint64_t n = std::min({size, self.chunk, uint64_t(self.bytes.size()) - self.position});
    if (n) std::memcpy(buffer, self.bytes.data() + self.position, n);
    self.position += n;
    return int64_t(n);
}
