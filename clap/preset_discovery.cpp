// The factory programs for a host's preset browser: one provider with one
// location, the plug-in itself, holding the factory programs in their order.
#include <cstring>
#include <new>
#include <string>

#include "clap/descriptor.h"
#include "clap/factory_presets.h"
#include "info/factory_programs.h"
#include "info/identity.h"

namespace {

// Built on the first call and kept until the program ends, so the c_str() pointers in the
// descriptor and in the declared location stay valid.
const std::string& providerName() {
    static const std::string name = std::string(kEffectName) + " factory programs";
    return name;
}

// One object for every call: the host gets its address from providerDescriptorAt, and each
// provider's record points to it too.
const clap_preset_discovery_provider_descriptor& providerDescriptor() {
    static const clap_preset_discovery_provider_descriptor descriptor = {
        kClapVersion, "com.zodovud.daruriv.factory-programs", providerName().c_str(),
        kVendorString};
    return descriptor;
}

// What the host holds is a pointer to `record`; its provider_data leads back to the whole
// Provider, which lives on the heap until providerDestroy.
struct Provider {
    clap_preset_discovery_provider record;
    const clap_preset_discovery_indexer* indexer;
};

const clap_preset_discovery_indexer* indexerOf(const clap_preset_discovery_provider* p) {
    return static_cast<const Provider*>(p->provider_data)->indexer;
}

bool providerInit(const clap_preset_discovery_provider* provider) {
    const clap_preset_discovery_indexer* indexer = indexerOf(provider);
    // The location string is null because the programs lie in the plug-in itself and have no path;
    // providerMetadata expects the same kind back.
    const clap_preset_discovery_location location = {kClapPresetDiscoveryIsFactoryContent,
                                                     providerName().c_str(),
                                                     kClapPresetDiscoveryLocationPlugin, nullptr};
    return indexer->declare_location && indexer->declare_location(indexer, &location);
}

void providerDestroy(const clap_preset_discovery_provider* provider) {
    delete static_cast<const Provider*>(provider->provider_data);
}

// begin_preset must come first: the calls after it describe the preset it opened. False means the
// receiver refused this one.
bool describePreset(const clap_preset_discovery_metadata_receiver& to, int32_t program) {
    if (!to.begin_preset(&to, kFactoryPrograms[program].name, loadKeyOf(program).text))
        return false;
    const clap_universal_plugin_id id = {"clap", kClapPluginId};
    // These callbacks may be null and are then skipped; begin_preset was checked by the caller.
    if (to.add_plugin_id) to.add_plugin_id(&to, &id);
    if (to.set_flags) to.set_flags(&to, kClapPresetDiscoveryIsFactoryContent);
    if (to.add_creator) to.add_creator(&to, kVendorString);
    return true;
}

bool providerMetadata(const clap_preset_discovery_provider*, uint32_t kind, const char* location,
                      const clap_preset_discovery_metadata_receiver* receiver) {
    // A null and an empty location both pass; one with text, such as a file path, is refused.
    if (kind != kClapPresetDiscoveryLocationPlugin || (location && *location) || !receiver ||
        !receiver->begin_preset)
        return false;
    for (int32_t program = 0; program < kNumPrograms; ++program)
        if (!describePreset(*receiver, program)) break; // the receiver wants no more
    // True even after an early stop: the receiver ended the listing, nothing failed.
    return true;
}

const void* providerExtension(const clap_preset_discovery_provider*, const char*) {
    return nullptr;
}

uint32_t providerCount(const clap_preset_discovery_factory*) {
    return 1;
}

const clap_preset_discovery_provider_descriptor*
providerDescriptorAt(const clap_preset_discovery_factory*, uint32_t index) {
    return index == 0 ? &providerDescriptor() : nullptr;
}

// The indexer is only remembered here: it may not be called before init.
const clap_preset_discovery_provider* createProvider(const clap_preset_discovery_factory*,
                                                     const clap_preset_discovery_indexer* indexer,
                                                     const char* id) {
    if (!indexer || !id || std::strcmp(id, providerDescriptor().id) != 0) return nullptr;
    // Without memory the host gets null, not an exception thrown through its C call.
    Provider* provider = new (std::nothrow) Provider;
    if (!provider) return nullptr;
    // The second member is provider_data, the pointer that indexerOf and providerDestroy cast back
    // to Provider.
    provider->record = {&providerDescriptor(), provider,         providerInit,
                        providerDestroy,       providerMetadata, providerExtension};
    provider->indexer = indexer;
    return &provider->record;
}

} // namespace

// A host reads the count, takes the descriptor at index 0 and creates the provider by that
// descriptor's id.
const clap_preset_discovery_factory kPresetDiscoveryFactory = {providerCount, providerDescriptorAt,
                                                               createProvider};
