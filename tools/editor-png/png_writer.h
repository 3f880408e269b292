// Writes 0x00RRGGBB pixels, top row first, as an 8-bit RGB PNG file.
#pragma once

#include <cstdint>
#include <string>

// "" on success, else what went wrong.
std::string writePng(const std::string& path, const uint32_t* pixels, int width, int height);
