// What the LV2 description and the LV2 binary share: the URI, the ports in
// index order and the values a control port starts from.
#pragma once

#include <cstdint>

#include "info/parameters.h"
#include "info/factory_programs.h"

inline constexpr const char* kPluginUri = "urn:zodovud:daruriv";
// The plug-in's window, an X11 UI in the same bundle.
inline constexpr const char* kUiUri = "urn:zodovud:daruriv:ui";

enum class PortKind { audioInput, audioOutput, control };

struct PortInfo {
    const char* symbol; // hosts and sessions automate by symbol: never rename
    const char* name;   // nullptr: the parameter's name
    PortKind kind;
    int32_t which; // channel of an audio port, parameter of a control port
};

// Two audio inputs, two audio outputs, then one control port per parameter in
// parameter order.
constexpr uint32_t kFirstControlPort = 4;
constexpr uint32_t kNumPorts = kFirstControlPort + kNumParams;
extern const PortInfo kPorts[kNumPorts];

constexpr uint32_t controlPort(int32_t parameter) {
    return kFirstControlPort + uint32_t(parameter);
}

// The port's name as a host shows it: the parameter's name for a control.
const char* portName(const PortInfo& port);

struct RateModePoint {
    int32_t mode;
    const char* label;
};
constexpr int32_t kNumRateModePoints = 4;
extern const RateModePoint kRateModePoints[kNumRateModePoints];

// Where a control port starts: factory program 0, as a new VST instance does.
inline float defaultValue(int32_t parameter) {
    return programValue(kFactoryPrograms[0], parameter);
}
