/*
 * Turns a program index into its load key and back, with the way back built on loadKeyOf so that
 * both agree.
 */
#include "clap/factory_presets.h"

#include <cstdio>
#include <cstring>

#include "clap/abi_ext.h"
#include "info/factory_programs.h"

LoadKey loadKeyOf(int32_t program) {
    LoadKey key{};
    std::snprintf(key.text, sizeof key.text, "%d", int(program));
    return key;
}

int32_t factoryProgramOf(uint32_t locationKind, const char* location, const char* loadKey) {
    // Some hosts hand an empty text for "no location".
    if (locationKind != kClapPresetDiscoveryLocationPlugin || (location && *location) || !loadKey)
        return -1;
    // Comparing whole texts, not parsing numbers, refuses "03" and "3 " where only "3" is a key.
    for (int32_t program = 0; program < kNumPrograms; ++program)
        if (std::strcmp(loadKey, loadKeyOf(program).text) == 0) return program;
    return -1;
}
