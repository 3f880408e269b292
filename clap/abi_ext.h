// The CLAP 1.2 extensions and the preset-discovery factory this plug-in
// offers, and the host extensions it calls, from their published layouts.
#pragma once

#include "clap/abi.h"

// --- Audio ports -------------------------------------------------------------

inline constexpr const char kClapExtAudioPorts[] = "clap.audio-ports";
// portInfo puts this in port_type, next to a channel_count of 2. Hosts compare the text, so the
// spelling is part of the interface.
inline constexpr const char kClapPortStereo[] = "stereo";

// Bits for clap_audio_port_info::flags. portInfo sets only the first, and with the 64-bit bits
// clear the host must hand over 32-bit buffers.
enum : uint32_t {
    kClapAudioPortIsMain = 1u << 0,
    kClapAudioPortSupports64Bits = 1u << 1,
    kClapAudioPortPrefers64Bits = 1u << 2,
    kClapAudioPortRequiresCommonSampleSize = 1u << 3,
};

// The plug-in fills this in memory the host owns. The name is copied into the struct, but
// port_type is only a pointer, so it must point at text that outlives the call, such as a
// constant.
struct clap_audio_port_info {
    clap_id id;
    char name[kClapNameSize];
    uint32_t flags;
    uint32_t channel_count;
    const char* port_type;
    // The id, not the index, of the port in the other direction that may share this one's buffers.
    // Here input 0 names output 1 and output 1 names input 0.
    clap_id in_place_pair;
};

// The host calls through slots by position, here and in the other tables. Moving, adding or
// removing a member makes it call the wrong function, so the order is fixed.
struct clap_plugin_audio_ports {
    uint32_t (*count)(const clap_plugin* plugin, bool is_input);
    // Inputs and outputs are numbered apart: index 0 is valid for both, and is_input tells which
    // is meant.
    bool (*get)(const clap_plugin* plugin, uint32_t index, bool is_input,
                clap_audio_port_info* info);
};

// --- Parameters ----------------------------------------------------------------

inline constexpr const char kClapExtParams[] = "clap.params";

// The bits are not consecutive: 6 to 9 and 11 to 14 are left out. A flag added here needs its
// published bit, not the next free one.
enum : uint32_t {
    kClapParamIsStepped = 1u << 0,
    kClapParamIsPeriodic = 1u << 1,
    kClapParamIsHidden = 1u << 2,
    kClapParamIsReadonly = 1u << 3,
    kClapParamIsBypass = 1u << 4,
    kClapParamIsAutomatable = 1u << 5,
    kClapParamIsModulatable = 1u << 10,
    kClapParamRequiresProcess = 1u << 15,
    // Goes together with kClapParamIsStepped; paramInfo sets both for a parameter that has
    // choices.
    kClapParamIsEnum = 1u << 16,
};

struct clap_param_info {
    clap_id id;
    uint32_t flags;
    // A pointer the host hands back with events for a parameter, to save a lookup. paramInfo
    // leaves it null, so the id alone identifies a parameter.
    void* cookie;
    char name[kClapNameSize];
    // Group path for the host's parameter tree. It stays empty here, which puts the parameters at
    // the top level.
    char module[kClapPathSize];
    // The range is in the parameter's own units, not forced to 0 to 1, and default_value uses the
    // same scale.
    double min_value;
    double max_value;
    double default_value;
};

struct clap_plugin_params {
    uint32_t (*count)(const clap_plugin* plugin);
    // Takes an index, while the functions below take an id. Here the two are the same number,
    // because paramInfo sets id to index.
    bool (*get_info)(const clap_plugin* plugin, uint32_t param_index, clap_param_info* info);
    bool (*get_value)(const clap_plugin* plugin, clap_id param_id, double* out_value);
    bool (*value_to_text)(const clap_plugin* plugin, clap_id param_id, double value,
                          char* out_buffer, uint32_t out_buffer_capacity);
    bool (*text_to_value)(const clap_plugin* plugin, clap_id param_id, const char* text,
                          double* out_value);
    // Carries parameter events while process is not running: in holds the host's changes, out
    // takes the plug-in's own. The host must not run it at the same time as process.
    void (*flush)(const clap_plugin* plugin, const clap_input_events* in,
                  const clap_output_events* out);
};

// Arguments for clap_host_params::rescan, combined with or: they tell the host which of the facts
// it has cached about parameters are stale.
enum : uint32_t {
    kClapParamRescanValues = 1u << 0,
    kClapParamRescanText = 1u << 1,
    kClapParamRescanInfo = 1u << 2,
    kClapParamRescanAll = 1u << 3,
};

struct clap_host_params {
    void (*rescan)(const clap_host* host, uint32_t flags);
    void (*clear)(const clap_host* host, clap_id param_id, uint32_t flags);
    // Asks for a later flush or process call rather than running one at once, so the caller cannot
    // count on its edits having been delivered on return.
    void (*request_flush)(const clap_host* host);
};

// --- State -------------------------------------------------------------------------

inline constexpr const char kClapExtState[] = "clap.state";

// The host owns both streams, and they are good only during the call, so no pointer to one may be
// kept.
struct clap_plugin_state {
    bool (*save)(const clap_plugin* plugin, const clap_ostream* stream);
    bool (*load)(const clap_plugin* plugin, const clap_istream* stream);
};

struct clap_host_state {
    // Tells the host that the saved state is out of date, for changes it cannot see through
    // parameter events.
    void (*mark_dirty)(const clap_host* host);
};

// --- Presets: discovery factory and loading ----------------------------------------

inline constexpr const char kClapPresetDiscoveryFactoryId[] = "clap.preset-discovery-factory/2";
// The draft name of the same factory. entryFactory answers both names with one table, so hosts
// that know only this one still find the presets.
inline constexpr const char kClapPresetDiscoveryFactoryIdCompat[] =
    "clap.preset-discovery-factory/draft-2";
inline constexpr const char kClapExtPresetLoad[] = "clap.preset-load/2";
inline constexpr const char kClapExtPresetLoadCompat[] = "clap.preset-load.draft/2";

// Decides how a location text is read. factoryProgramOf accepts only the second kind and turns
// files away.
enum : uint32_t {
    kClapPresetDiscoveryLocationFile = 0,
    kClapPresetDiscoveryLocationPlugin = 1, // the presets are in the plug-in; no location text
};

enum : uint32_t {
    kClapPresetDiscoveryIsFactoryContent = 1u << 0,
    kClapPresetDiscoveryIsUserContent = 1u << 1,
};

struct clap_universal_plugin_id {
    const char* abi; // "clap"
    const char* id;
};

using clap_timestamp = uint64_t;

// The host makes this table and get_metadata reports presets into it. begin_preset opens a preset,
// and the calls after it describe that preset until the next begin_preset.
struct clap_preset_discovery_metadata_receiver {
    void* receiver_data;
    void (*on_error)(const clap_preset_discovery_metadata_receiver* receiver, int32_t os_error,
                     const char* error_message);
    // load_key is what the host later passes to from_location, so it must be enough to find the
    // preset again. A false result asks the provider to stop.
    bool (*begin_preset)(const clap_preset_discovery_metadata_receiver* receiver, const char* name,
                         const char* load_key);
    void (*add_plugin_id)(const clap_preset_discovery_metadata_receiver* receiver,
                          const clap_universal_plugin_id* plugin_id);
    void (*set_soundpack_id)(const clap_preset_discovery_metadata_receiver* receiver,
                             const char* soundpack_id);
    void (*set_flags)(const clap_preset_discovery_metadata_receiver* receiver, uint32_t flags);
    void (*add_creator)(const clap_preset_discovery_metadata_receiver* receiver,
                        const char* creator);
    void (*set_description)(const clap_preset_discovery_metadata_receiver* receiver,
                            const char* description);
    void (*set_timestamps)(const clap_preset_discovery_metadata_receiver* receiver,
                           clap_timestamp creation_time, clap_timestamp modification_time);
    void (*add_feature)(const clap_preset_discovery_metadata_receiver* receiver,
                        const char* feature);
    void (*add_extra_info)(const clap_preset_discovery_metadata_receiver* receiver, const char* key,
                           const char* value);
};

struct clap_preset_discovery_filetype {
    const char* name;
    const char* description;
    const char* file_extension;
};

// Declared to the indexer first; the host then passes the same kind and location to get_metadata.
struct clap_preset_discovery_location {
    uint32_t flags;
    const char* name;
    uint32_t kind;
    const char* location; // null for presets in the plug-in
};

// Left incomplete on purpose: it is used only through a pointer, so declare_soundpack keeps its
// slot without the layout being known.
struct clap_preset_discovery_soundpack;

struct clap_preset_discovery_provider_descriptor {
    clap_version_t clap_version;
    const char* id;
    const char* name;
    const char* vendor;
};

// Made by the factory's create and ended by the host through destroy. init has to succeed before
// get_metadata is called.
struct clap_preset_discovery_provider {
    const clap_preset_discovery_provider_descriptor* desc;
    void* provider_data;
    bool (*init)(const clap_preset_discovery_provider* provider);
    void (*destroy)(const clap_preset_discovery_provider* provider);
    bool (*get_metadata)(const clap_preset_discovery_provider* provider, uint32_t location_kind,
                         const char* location,
                         const clap_preset_discovery_metadata_receiver* metadata_receiver);
    const void* (*get_extension)(const clap_preset_discovery_provider* provider,
                                 const char* extension_id);
};

// The host's side of discovery, handed to create. A provider makes its declarations through it
// during init, not while it is being created.
struct clap_preset_discovery_indexer {
    clap_version_t clap_version;
    const char* name;
    const char* vendor;
    const char* url;
    const char* version;
    void* indexer_data;
    bool (*declare_filetype)(const clap_preset_discovery_indexer* indexer,
                             const clap_preset_discovery_filetype* filetype);
    bool (*declare_location)(const clap_preset_discovery_indexer* indexer,
                             const clap_preset_discovery_location* location);
    bool (*declare_soundpack)(const clap_preset_discovery_indexer* indexer,
                              const clap_preset_discovery_soundpack* soundpack);
    const void* (*get_extension)(const clap_preset_discovery_indexer* indexer,
                                 const char* extension_id);
};

struct clap_preset_discovery_factory {
    uint32_t (*count)(const clap_preset_discovery_factory* factory);
    const clap_preset_discovery_provider_descriptor* (*get_descriptor)(
        const clap_preset_discovery_factory* factory, uint32_t index);
    // The result belongs to the host, which must end it with the provider's own destroy and not
    // free it directly.
    const clap_preset_discovery_provider* (*create)(const clap_preset_discovery_factory* factory,
                                                    const clap_preset_discovery_indexer* indexer,
                                                    const char* provider_id);
};

struct clap_plugin_preset_load {
    // Gets back the kind, location and load key that discovery reported. presetFromLocation hands
    // them on to loadPreset unchanged.
    bool (*from_location)(const clap_plugin* plugin, uint32_t location_kind, const char* location,
                          const char* load_key);
};

// The host's half of preset loading: one of these reports how a load ended, with the same kind,
// location and key that named the preset.
struct clap_host_preset_load {
    void (*on_error)(const clap_host* host, uint32_t location_kind, const char* location,
                     const char* load_key, int32_t os_error, const char* msg);
    void (*loaded)(const clap_host* host, uint32_t location_kind, const char* location,
                   const char* load_key);
};

#if INTPTR_MAX == INT64_MAX
// The sizes hold for 64-bit pointers only, hence the condition. The last member ends at 284, and 4
// bytes of padding round the struct up to a multiple of 8.
static_assert(sizeof(clap_audio_port_info) == 288, "clap_audio_port_info size");
static_assert(offsetof(clap_audio_port_info, flags) == 260, "clap_audio_port_info layout");
// channel_count ends at 268, so 4 bytes of padding come before the pointer.
static_assert(offsetof(clap_audio_port_info, port_type) == 272, "clap_audio_port_info layout");
static_assert(offsetof(clap_audio_port_info, in_place_pair) == 280, "clap_audio_port_info layout");
static_assert(sizeof(clap_plugin_audio_ports) == 16, "clap_plugin_audio_ports size");
static_assert(sizeof(clap_param_info) == 1320, "clap_param_info size");
static_assert(offsetof(clap_param_info, cookie) == 8, "clap_param_info layout");
static_assert(offsetof(clap_param_info, name) == 16, "clap_param_info layout");
static_assert(offsetof(clap_param_info, module) == 272, "clap_param_info layout");
// 272 plus the 1024 bytes of module. A different kClapPathSize would move the three doubles and
// fail here.
static_assert(offsetof(clap_param_info, min_value) == 1296, "clap_param_info layout");
static_assert(offsetof(clap_param_info, default_value) == 1312, "clap_param_info layout");
static_assert(sizeof(clap_plugin_params) == 48, "clap_plugin_params size");
static_assert(sizeof(clap_host_params) == 24, "clap_host_params size");
static_assert(sizeof(clap_plugin_state) == 16, "clap_plugin_state size");
// One data pointer and ten functions: 11 times 8.
static_assert(sizeof(clap_preset_discovery_metadata_receiver) == 88, "receiver size");
static_assert(offsetof(clap_preset_discovery_metadata_receiver, begin_preset) == 16,
              "receiver layout");
static_assert(offsetof(clap_preset_discovery_metadata_receiver, add_extra_info) == 80,
              "receiver layout");
static_assert(sizeof(clap_preset_discovery_location) == 32, "location size");
static_assert(offsetof(clap_preset_discovery_location, kind) == 16, "location layout");
static_assert(offsetof(clap_preset_discovery_location, location) == 24, "location layout");
// The version's three 32-bit numbers take 12 bytes, padding makes 16, and three pointers follow.
static_assert(sizeof(clap_preset_discovery_provider_descriptor) == 40, "provider descriptor size");
static_assert(sizeof(clap_preset_discovery_provider) == 48, "provider size");
static_assert(offsetof(clap_preset_discovery_provider, get_metadata) == 32, "provider layout");
static_assert(sizeof(clap_preset_discovery_indexer) == 88, "indexer size");
static_assert(offsetof(clap_preset_discovery_indexer, indexer_data) == 48, "indexer layout");
// Guards the middle of the table: two slots of the same size could be swapped without changing the
// total.
static_assert(offsetof(clap_preset_discovery_indexer, declare_location) == 64, "indexer layout");
static_assert(sizeof(clap_preset_discovery_factory) == 24, "discovery factory size");
static_assert(sizeof(clap_host_preset_load) == 16, "host preset-load size");
#endif
