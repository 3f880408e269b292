// The LV2 plug-in: the ports around the audio core that the VST module runs,
// so the output has the VST module's bits. The host's sample rate is not
// needed: the rate mode port sets the modulation speeds, as in the VST module.
// Real-time safe throughout: no allocation, lock or system call in run.
#include <lv2/core/lv2.h>

#include <algorithm>
#include <new>

#include "dsp/tremolo_core.h"
#include "info/factory_programs.h"
#include "lv2/plugin_info.h"

namespace {

struct Instance {
    TremoloCore core;
    const float* inputs[2] = {};
    float* outputs[2] = {};
    const float* controls[kNumParams] = {};
    // What each control port last held; an unconnected one keeps it.
    ParameterValues values = kFactoryPrograms[0].values;
};

Instance* instanceOf(LV2_Handle handle) {
    return static_cast<Instance*>(handle);
}

LV2_Handle instantiate(const LV2_Descriptor*, double /*rate*/, const char*,
                       const LV2_Feature* const*) {
    try {
        return new Instance;
    } catch (...) { // no instance, and nothing escapes to the host
        return nullptr;
    }
}

void connectPort(LV2_Handle handle, uint32_t port, void* data) {
    if (port >= kNumPorts) return;
    Instance& self = *instanceOf(handle);
    const PortInfo info = portInfo(port);
    switch (info.kind) {
    case PortKind::audioInput:
        self.inputs[info.which] = static_cast<const float*>(data);
        break;
    case PortKind::audioOutput:
        self.outputs[info.which] = static_cast<float*>(data);
        break;
    case PortKind::control:
        self.controls[info.which] = static_cast<const float*>(data);
        break;
    }
}

// A second activation starts the oscillators afresh; the first finds them so.
void activate(LV2_Handle handle) {
    instanceOf(handle)->core.restart();
}

// The core counts frames in a signed 32-bit number; longer blocks go in parts,
// which gives the same samples.
void process(TremoloCore& core, const float* const* inputs, float* const* outputs,
             uint32_t frames) {
    const float* in[2] = {inputs[0], inputs[1]};
    float* out[2] = {outputs[0], outputs[1]};
    while (frames > 0) {
        const uint32_t n = std::min<uint32_t>(frames, INT32_MAX);
        core.process(in, out, int32_t(n));
        for (int c = 0; c < 2; ++c)
            in[c] += n, out[c] += n;
        frames -= n;
    }
}

void run(LV2_Handle handle, uint32_t frames) {
    Instance& self = *instanceOf(handle);
    for (int32_t i = 0; i < kNumParams; ++i)
        if (self.controls[i]) setValue(self.values, i, *self.controls[i]);
    copyValues(self.core.parameters, self.values);
    if (!self.inputs[0] || !self.inputs[1] || !self.outputs[0] || !self.outputs[1]) return;
    process(self.core, self.inputs, self.outputs, frames);
}

void cleanup(LV2_Handle handle) {
    delete instanceOf(handle);
}

const void* extensionData(const char*) {
    return nullptr;
}

const LV2_Descriptor kDescriptor = {
    kPluginUri, instantiate, connectPort, activate, run, nullptr, cleanup, extensionData,
};

} // namespace

LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index) {
    return index == 0 ? &kDescriptor : nullptr;
}
