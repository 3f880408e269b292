#include "lv2/plugin_info.h"

const PortInfo kPorts[kNumPorts] = {
    {"in_l", "Left In", PortKind::audioInput, 0},
    {"in_r", "Right In", PortKind::audioInput, 1},
    {"out_l", "Left Out", PortKind::audioOutput, 0},
    {"out_r", "Right Out", PortKind::audioOutput, 1},
    {"tremolo_depth", nullptr, PortKind::control, kTremoloDepth},
    {"tremolo_speed", nullptr, PortKind::control, kTremoloSpeed},
    {"stereo_panner", nullptr, PortKind::control, kStereoPanner},
    {"panner_speed", nullptr, PortKind::control, kPannerSpeed},
    {"mix", nullptr, PortKind::control, kMix},
    {"rate_mode", nullptr, PortKind::control, kSampleRate},
};

const RateModePoint kRateModePoints[kNumRateModePoints] = {
    {7, "44.1 kHz"},
    {8, "48 kHz"},
    {9, "88.2 kHz"},
    {10, "96 kHz"},
};

const char* portName(const PortInfo& port) {
    return port.name ? port.name : kParameterInfo[port.which].name;
}
