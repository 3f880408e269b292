// What the plug-in says of itself to CLAP hosts, from the effect's identity.
#pragma once

#include "clap/abi_ext.h"

// Hosts store sessions by this id: never change it.
inline constexpr const char kClapPluginId[] = "com.zodovud.daruriv";

extern const clap_plugin_descriptor kDescriptor;
extern const clap_preset_discovery_factory kPresetDiscoveryFactory;
