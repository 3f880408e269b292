// What the LV2 description and the LV2 binaries share: the URIs and the
// ports in index order, made from the effect's parameter table.
#pragma once

#include <cstdint>

#include "info/parameters.h"

inline constexpr const char* kPluginUri = "urn:zodovud:daruriv";
// The plug-in's window, an X11 UI in the same bundle.
inline constexpr const char* kUiUri = "urn:zodovud:daruriv:ui";

enum class PortKind { audioInput, audioOutput, control };

struct PortInfo {
    const char* symbol; // hosts and sessions automate by symbol: never rename
    const char* name;
    PortKind kind;
    int32_t which; // channel of an audio port, parameter of a control port
};

// Two audio inputs, two audio outputs, then one control port per parameter in
// parameter order.
constexpr uint32_t kNumAudioPorts = 4;
constexpr uint32_t kNumPorts = kNumAudioPorts + kNumParams;

constexpr uint32_t controlPort(int32_t parameter) {
    return kNumAudioPorts + uint32_t(parameter);
}

// The port at an index below kNumPorts.
PortInfo portInfo(uint32_t port);
