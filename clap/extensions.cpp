// The extensions every instance offers: audio ports, parameters, state and
// the loading of factory presets.
#include <cstdio>
#include <cstring>

#include "clap/param_text.h"
#include "clap/plugin.h"
#include "info/parameters.h"
#include "text/number_text.h"

namespace {

// --- Audio ports: one stereo input and output, processed in place if the host likes ---

constexpr clap_id kInputPort = 0, kOutputPort = 1;

// The answer is the same for both directions, which is why portInfo accepts index 0 alone on
// either side.
uint32_t portCount(const clap_plugin*, bool) {
    return 1;
}

bool portInfo(const clap_plugin*, uint32_t index, bool isInput, clap_audio_port_info* info) {
    if (index != 0 || !info) return false;
    // Cleared first, so that a field not set below reads as zero and not as whatever the host's
    // memory held.
    std::memset(info, 0, sizeof *info);
    info->id = isInput ? kInputPort : kOutputPort;
    copyText(info->name, isInput ? "Input" : "Output", kClapNameSize - 1);
    info->flags = kClapAudioPortIsMain; // 32-bit samples only
    info->channel_count = 2;
    info->port_type = kClapPortStereo;
    // Each port names the other: input 0 answers 1 and output 1 answers 0. This is what lets the
    // host pass the same buffers for both.
    info->in_place_pair = isInput ? kOutputPort : kInputPort;
    return true;
}

// --- Parameters: ids are the VST indices, which hosts store automation by ---------

uint32_t paramCount(const clap_plugin*) {
    return uint32_t(kNumParams);
}

bool paramInfo(const clap_plugin*, uint32_t index, clap_param_info* info) {
    if (index >= uint32_t(kNumParams) || !info) return false;
    const ParameterInfo& p = kParameterInfo[index];
    std::memset(info, 0, sizeof *info);
    // The id is the index itself, so paramValue and the event code can index the tables with it
    // directly. Reordering the parameters would make stored automation point at other ones.
    info->id = index;
    info->flags = kClapParamIsAutomatable;
    // Having a list of choices is what marks the stepped parameter; isRateMode in param_text.cpp
    // makes the same test.
    if (p.choices) info->flags |= kClapParamIsStepped | kClapParamIsEnum;
    copyText(info->name, p.name, kClapNameSize - 1);
    info->min_value = p.minimum;
    info->max_value = p.maximum;
    info->default_value = defaultValue(int32_t(index));
    return true;
}

bool paramValue(const clap_plugin* plugin, clap_id id, double* value) {
    // The id comes from the host, so it is held to the table here, before the conversion to a
    // signed index.
    if (id >= uint32_t(kNumParams) || !value) return false;
    *value = ClapEffect::of(plugin).currentValue(int32_t(id));
    return true;
}

// The speeds' Hz follow the rate the host activated the instance at, and the
// lamp lit now.
RateSetting rateSetting(const clap_plugin* plugin) {
    const ClapEffect& effect = ClapEffect::of(plugin);
    return {effect.sampleRate(), rateModeFromFloat(effect.currentValue(kSampleRate))};
}

bool paramValueToText(const clap_plugin* plugin, clap_id id, double value, char* text,
                      uint32_t capacity) {
    // The id, the text pointer and the capacity are all checked in valueToText, before anything is
    // written.
    return valueToText(id, value, rateSetting(plugin), text, capacity);
}

bool paramTextToValue(const clap_plugin* plugin, clap_id id, const char* text, double* value) {
    // The pointer is tested first because textToValue takes a reference.
    return value && textToValue(id, text, rateSetting(plugin), *value);
}

void paramFlush(const clap_plugin* plugin, const clap_input_events* in,
                const clap_output_events* out) {
    ClapEffect::of(plugin).flush(in, out);
}

// --- State and presets ----------------------------------------------------------------

bool stateSave(const clap_plugin* plugin, const clap_ostream* stream) {
    // writeFully calls the stream's write without testing it, so a stream that lacks one is
    // refused here.
    return stream && stream->write && ClapEffect::of(plugin).saveState(*stream);
}

bool stateLoad(const clap_plugin* plugin, const clap_istream* stream) {
    return stream && stream->read && ClapEffect::of(plugin).loadState(*stream);
}

bool presetFromLocation(const clap_plugin* plugin, uint32_t kind, const char* location,
                        const char* key) {
    // A null or foreign location needs no test here: factoryProgramOf judges kind, location and
    // key together, and loadPreset reports a refusal to the host.
    return ClapEffect::of(plugin).loadPreset(kind, location, key);
}

} // namespace

// This table and those below are filled by position, so the entries must keep the order in which
// the structs declare them.
const clap_plugin_audio_ports kAudioPorts = {portCount, portInfo};
const clap_plugin_params kParams = {paramCount,       paramInfo,        paramValue,
                                    paramValueToText, paramTextToValue, paramFlush};
const clap_plugin_state kState = {stateSave, stateLoad};
const clap_plugin_preset_load kPresetLoad = {presetFromLocation};
