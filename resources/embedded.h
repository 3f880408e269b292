// The module's bitmap resources as built into the Linux module, looked up by
// the same identifiers the Windows resource script gives them.
#pragma once

#include <cstddef>
#include <cstdint>

struct EmbeddedResource {
    const uint8_t* data;
    size_t size;
};

// The bytes of the resource file with this identifier (a BMP file, or a
// packed bitmap at the larger scales), or {nullptr, 0}.
EmbeddedResource findEmbeddedResource(int id);
