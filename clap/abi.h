// The CLAP 1.2 binary interface, the parts of it this plug-in speaks: the
// entry, the plug-in factory, the plug-in and host records, processing and
// events, streams. Written from the published layout under the interface's
// own names; the static_asserts below pin it for 64-bit targets (Linux and
// Windows lay these records out alike: no long, no bit fields).
#pragma once

#include <cstddef>
#include <cstdint>

// Lays out the records and function tables through which a host and a plug-in call each other
// across a binary boundary. A host starts at the entry, asks it for the factory by name, has the
// factory create a plug-in bound to a host record, then drives that plug-in through its own table,
// passing one process record per block. Most callbacks take their own record first, so an
// implementation finds its state through the data or context pointer stored there. Field order and
// width are the contract: a change here breaks hosts built elsewhere without any compile error on
// their side.
struct clap_version_t {
    uint32_t major;
    uint32_t minor;
    uint32_t revision;
};

// The release these declarations follow; hosts accept any 1.x.
inline constexpr clap_version_t kClapVersion = {1, 2, 10};

using clap_id = uint32_t;
// All 32 bits set, so this value cannot serve as the id of a real parameter.
inline constexpr clap_id kClapInvalidId = UINT32_MAX;

// Capacities of the fixed text fields.
inline constexpr uint32_t kClapNameSize = 256;
inline constexpr uint32_t kClapPathSize = 1024;

// --- Entry and plug-in factory ---------------------------------------------

struct clap_plugin_entry {
    clap_version_t clap_version;
    bool (*init)(const char* plugin_path);
    void (*deinit)();
    const void* (*get_factory)(const char* factory_id);
};

// Compare the id by its characters: the host's string lives in another binary, so its address will
// differ.
inline constexpr const char kClapPluginFactoryId[] = "clap.plugin-factory";

struct clap_plugin_descriptor {
    clap_version_t clap_version;
    const char* id;
    const char* name;
    const char* vendor;
    const char* url;
    const char* manual_url;
    const char* support_url;
    const char* version;
    const char* description;
    const char* const* features; // null-terminated
};

// The factory's signatures point to these records before they are defined.
struct clap_host;
struct clap_plugin;
struct clap_process;

struct clap_plugin_factory {
    uint32_t (*get_plugin_count)(const clap_plugin_factory* factory);
    const clap_plugin_descriptor* (*get_plugin_descriptor)(const clap_plugin_factory* factory,
                                                           uint32_t index);
    // The choice is made by id string, not by the index that get_plugin_descriptor takes.
    const clap_plugin* (*create_plugin)(const clap_plugin_factory* factory, const clap_host* host,
                                        const char* plugin_id);
};

// --- Plug-in and host --------------------------------------------------------

using clap_process_status = int32_t;
// The underlying type is fixed so that a status has the width the process callback returns. Error
// is 0, so a status left zeroed reports a failure, not success.
enum : clap_process_status {
    kClapProcessError = 0,
    kClapProcessContinue = 1,
    kClapProcessContinueIfNotQuiet = 2,
    kClapProcessTail = 3,
    kClapProcessSleep = 4,
};

// The calls nest: init comes first and destroy last, activate and deactivate lie between them, and
// start_processing and stop_processing lie within an activation. Two data pointers and ten
// function pointers make the 96 bytes asserted below.
struct clap_plugin {
    const clap_plugin_descriptor* desc;
    void* plugin_data;
    bool (*init)(const clap_plugin* plugin);
    void (*destroy)(const clap_plugin* plugin);
    // The frame counts bound the blocks of this activation, so buffers sized by max_frames_count
    // can be allocated here instead of during process.
    bool (*activate)(const clap_plugin* plugin, double sample_rate, uint32_t min_frames_count,
                     uint32_t max_frames_count);
    void (*deactivate)(const clap_plugin* plugin);
    bool (*start_processing)(const clap_plugin* plugin);
    void (*stop_processing)(const clap_plugin* plugin);
    void (*reset)(const clap_plugin* plugin);
    clap_process_status (*process)(const clap_plugin* plugin, const clap_process* process);
    const void* (*get_extension)(const clap_plugin* plugin, const char* id);
    void (*on_main_thread)(const clap_plugin* plugin);
};

struct clap_host {
    clap_version_t clap_version;
    void* host_data;
    const char* name;
    const char* vendor;
    const char* url;
    const char* version;
    const void* (*get_extension)(const clap_host* host, const char* extension_id);
    void (*request_restart)(const clap_host* host);
    void (*request_process)(const clap_host* host);
    // Asks the host to call the plug-in's on_main_thread later; this is how work leaves the audio
    // thread.
    void (*request_callback)(const clap_host* host);
};

// --- Events --------------------------------------------------------------------

struct clap_event_header {
    uint32_t size; // of the whole event
    uint32_t time; // frame within the block
    uint16_t space_id;
    // Has meaning only together with space_id: 5 is a parameter value in the core space and may be
    // something else in another.
    uint16_t type;
    uint32_t flags;
};

inline constexpr uint16_t kClapCoreEventSpaceId = 0;

// Bits to be combined: both together give 3.
enum : uint32_t {
    kClapEventIsLive = 1u << 0,
    kClapEventDontRecord = 1u << 1,
};

enum : uint16_t {
    kClapEventParamValue = 5,
    kClapEventParamMod = 6,
    kClapEventParamGestureBegin = 7,
    kClapEventParamGestureEnd = 8,
};

// Two gaps are left to the compiler: 4 bytes after param_id, to align the pointer, and 6 after
// key, to align the double.
struct clap_event_param_value {
    clap_event_header header;
    clap_id param_id;
    void* cookie;
    int32_t note_id; // -1 for any
    int16_t port_index;
    int16_t channel;
    int16_t key;
    double value;
};

// Begin and end share this record and differ only in the header's type.
struct clap_event_param_gesture {
    clap_event_header header;
    clap_id param_id;
};

struct clap_input_events {
    void* ctx;
    uint32_t (*size)(const clap_input_events* list);
    // Valid for an index below what size returns. The result is the header of an event whose kind
    // is not yet known.
    const clap_event_header* (*get)(const clap_input_events* list, uint32_t index);
};

struct clap_output_events {
    void* ctx;
    // False means the list did not take the event, so the caller must not assume it was delivered.
    bool (*try_push)(const clap_output_events* list, const clap_event_header* event);
};

// --- Processing ----------------------------------------------------------------

struct clap_audio_buffer {
    // An array of channel_count pointers, one per channel, and not interleaved samples; the same
    // holds for data64.
    float** data32;
    double** data64;
    uint32_t channel_count;
    uint32_t latency;
    // One bit per channel, the lowest for channel 0: a value of 2 marks only the second channel as
    // constant.
    uint64_t constant_mask;
};

// Left incomplete: clap_process needs just a pointer to it.
struct clap_event_transport; // never read here

struct clap_process {
    int64_t steady_time;
    uint32_t frames_count;
    const clap_event_transport* transport;
    const clap_audio_buffer* audio_inputs;
    clap_audio_buffer* audio_outputs;
    // Counts buffers, that is ports, and not channels; each buffer carries its own channel_count.
    uint32_t audio_inputs_count;
    uint32_t audio_outputs_count;
    const clap_input_events* in_events;
    const clap_output_events* out_events;
};

// --- Streams -----------------------------------------------------------------------

struct clap_istream {
    void* ctx;
    // Bytes read; 0 at the end, -1 on an error.
    int64_t (*read)(const clap_istream* stream, void* buffer, uint64_t size);
};

// A write may also be partial; the caller goes on from the first byte not yet taken.
struct clap_ostream {
    void* ctx;
    // Bytes written; -1 on an error.
    int64_t (*write)(const clap_ostream* stream, const void* buffer, uint64_t size);
};

#if INTPTR_MAX == INT64_MAX
static_assert(sizeof(clap_version_t) == 12, "clap_version size");
static_assert(sizeof(clap_plugin_entry) == 40, "clap_plugin_entry size");
// The version takes 12 bytes and the first pointer needs 8-byte alignment, so it lands at 16; the
// other records that open with a version have the same gap.
static_assert(offsetof(clap_plugin_entry, init) == 16, "clap_plugin_entry layout");
static_assert(offsetof(clap_plugin_entry, get_factory) == 32, "clap_plugin_entry layout");
static_assert(sizeof(clap_plugin_descriptor) == 88, "clap_plugin_descriptor size");
static_assert(offsetof(clap_plugin_descriptor, id) == 16, "clap_plugin_descriptor layout");
static_assert(offsetof(clap_plugin_descriptor, version) == 64, "clap_plugin_descriptor layout");
static_assert(offsetof(clap_plugin_descriptor, features) == 80, "clap_plugin_descriptor layout");
static_assert(sizeof(clap_plugin_factory) == 24, "clap_plugin_factory size");
static_assert(sizeof(clap_plugin) == 96, "clap_plugin size");
static_assert(offsetof(clap_plugin, init) == 16, "clap_plugin layout");
// Seven function pointers stand between offset 16 and this one: 16 + 7 * 8 = 72. Inserting or
// swapping a callback before it would move it.
static_assert(offsetof(clap_plugin, process) == 72, "clap_plugin layout");
static_assert(offsetof(clap_plugin, on_main_thread) == 88, "clap_plugin layout");
static_assert(sizeof(clap_host) == 88, "clap_host size");
static_assert(offsetof(clap_host, host_data) == 16, "clap_host layout");
static_assert(offsetof(clap_host, get_extension) == 56, "clap_host layout");
static_assert(offsetof(clap_host, request_callback) == 80, "clap_host layout");
static_assert(sizeof(clap_event_header) == 16, "clap_event_header size");
static_assert(offsetof(clap_event_header, space_id) == 8, "clap_event_header layout");
static_assert(offsetof(clap_event_header, type) == 10, "clap_event_header layout");
static_assert(offsetof(clap_event_header, flags) == 12, "clap_event_header layout");
static_assert(sizeof(clap_event_param_value) == 56, "clap_event_param_value size");
static_assert(offsetof(clap_event_param_value, param_id) == 16, "clap_event_param_value layout");
static_assert(offsetof(clap_event_param_value, cookie) == 24, "clap_event_param_value layout");
static_assert(offsetof(clap_event_param_value, note_id) == 32, "clap_event_param_value layout");
// The fields before it pack without a gap: 32 + 4 + 2 + 2 = 40.
static_assert(offsetof(clap_event_param_value, key) == 40, "clap_event_param_value layout");
static_assert(offsetof(clap_event_param_value, value) == 48, "clap_event_param_value layout");
static_assert(sizeof(clap_event_param_gesture) == 20, "clap_event_param_gesture size");
static_assert(sizeof(clap_input_events) == 24, "clap_input_events size");
static_assert(sizeof(clap_output_events) == 16, "clap_output_events size");
static_assert(sizeof(clap_audio_buffer) == 32, "clap_audio_buffer size");
static_assert(offsetof(clap_audio_buffer, channel_count) == 16, "clap_audio_buffer layout");
static_assert(offsetof(clap_audio_buffer, constant_mask) == 24, "clap_audio_buffer layout");
static_assert(sizeof(clap_process) == 64, "clap_process size");
static_assert(offsetof(clap_process, frames_count) == 8, "clap_process layout");
static_assert(offsetof(clap_process, transport) == 16, "clap_process layout");
// Three pointers follow offset 16, which gives 40; the two 4-byte counts then fill up to 48
// without padding.
static_assert(offsetof(clap_process, audio_inputs_count) == 40, "clap_process layout");
static_assert(offsetof(clap_process, in_events) == 48, "clap_process layout");
static_assert(offsetof(clap_process, out_events) == 56, "clap_process layout");
static_assert(sizeof(clap_istream) == 16 && sizeof(clap_ostream) == 16, "stream sizes");
#endif
