// The factory programs as CLAP presets: they live in the plug-in itself (a
// location of kind plugin, with no path), and each is loaded by its index.
#pragma once

#include <cstdint>

// "0" to "9": the load key of a factory program.
struct LoadKey {
    char text[12];
};
LoadKey loadKeyOf(int32_t program);

// The factory program a preset names, or -1 where it names none: only the
// plug-in location and a load key exactly as loadKeyOf writes it.
int32_t factoryProgramOf(uint32_t locationKind, const char* location, const char* loadKey);
