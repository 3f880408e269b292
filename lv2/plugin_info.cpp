/*
 * Describes a port by its index: the audio ports come from a fixed table, the control ports from
 * the effect's parameter table.
 */
#include "lv2/plugin_info.h"

namespace {

const PortInfo kAudioPorts[kNumAudioPorts] = {
    {"in_l", "Left In", PortKind::audioInput, 0},
    {"in_r", "Right In", PortKind::audioInput, 1},
    {"out_l", "Left Out", PortKind::audioOutput, 0},
    {"out_r", "Right Out", PortKind::audioOutput, 1},
};

} // namespace

PortInfo portInfo(uint32_t port) {
    if (port < kNumAudioPorts) return kAudioPorts[port];
    // Port 4 is parameter 0 and port 9 parameter 5; a higher index would read past the table.
    const int32_t parameter = int32_t(port - kNumAudioPorts);
    const ParameterInfo& info = kParameterInfo[parameter];
    return {info.symbol, info.name, PortKind::control, parameter};
}
