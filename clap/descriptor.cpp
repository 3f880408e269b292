#include "clap/descriptor.h"

#include "info/identity.h"

namespace {

const char* const kFeatures[] = {"audio-effect", "tremolo", "stereo", nullptr};

} // namespace

// DARURIV_VERSION is the project's version, given by the build.
const clap_plugin_descriptor kDescriptor = {
    kClapVersion, kClapPluginId,   kEffectName,        kVendorString, "", "",
    "",           DARURIV_VERSION, kEffectDescription, kFeatures,
};
