// An LV2 bundle as a host finds it: loaded into a lilv world of its own, the
// plug-in looked up by URI, and the binaries the Turtle names opened by hand.
#pragma once

#include <lilv/lilv.h>

#include <string>

struct Lv2Bundle {
    // plugin stays null when the bundle does not describe pluginUri.
    Lv2Bundle(const std::string& dir, const char* pluginUri);
    ~Lv2Bundle();
    Lv2Bundle(const Lv2Bundle&) = delete;
    Lv2Bundle& operator=(const Lv2Bundle&) = delete;

    LilvWorld* world = lilv_world_new();
    const LilvPlugin* plugin = nullptr;
};

// dlopen of the file a binary URI names, as hosts load it; null when it fails.
void* openLv2Binary(const LilvNode* binaryUri);
