/*
 * Loads a bundle into its own lilv world and finds the plug-in there. The world owns what `plugin`
 * points to, so the pointer ends with it.
 */
#include "tests/support/lv2_bundle.h"

#include <dlfcn.h>

Lv2Bundle::Lv2Bundle(const std::string& dir, const char* pluginUri) {
    // A bundle's URI has to end in a slash.
    LilvNode* bundle = lilv_new_file_uri(world, nullptr, (dir + "/").c_str());
    lilv_world_load_bundle(world, bundle);
    lilv_node_free(bundle);
    LilvNode* uri = lilv_new_uri(world, pluginUri);
    plugin = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world), uri);
    lilv_node_free(uri);
}

Lv2Bundle::~Lv2Bundle() {
    lilv_world_free(world);
}

void* openLv2Binary(const LilvNode* binaryUri) {
    char* path = lilv_file_uri_parse(lilv_node_as_uri(binaryUri), nullptr);
    void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    lilv_free(path);
    return library;
}
