// A coverage-guided host: loads the module once and, for every input, makes
// an instance and drives it with the calls the input decodes to, the way a
// host does, with buffers of the sizes hosts give. It stops the process on
// anything a host must never see: output that is not finite or louder than
// its input while every value is in range, a program name longer than 23
// characters, a display longer than 8, a value read back out of range.
// AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer do the rest.
//
// Input: a sequence of calls, each an operation byte and its arguments; a
// short input is read as if padded with zero bytes.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "info/parameters.h"
#include "loader/loaded_module.h"
#include "vst/aeffect.h"

namespace {

constexpr int kMaxCalls = 300;
constexpr int32_t kMaxBlock = 4096;
constexpr int kMaxInstances = 16;

[[noreturn]] void finding(const char* what, long a = 0, long b = 0) {
    std::fprintf(stderr, "daruriv-fuzz: %s (%ld, %ld)\n", what, a, b);
    std::abort();
}
#define REQUIRE(cond, ...)                                                                         \
    do {                                                                                           \
        if (!(cond)) finding(#cond, ##__VA_ARGS__);                                                \
    } while (0)

intptr_t quietHost(AEffect*, int32_t opcode, int32_t, intptr_t, void*, float) {
    return opcode == audioMasterVersion ? 2400 : 0;
}

VstPluginMainProc gEntry = nullptr;

// Reads the input front to back; past its end every byte is 0.
class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : p(data), end(data + size) {}
    bool more() const { return p < end; }
    uint8_t u8() { return p < end ? *p++ : 0; }
    int8_t i8() { return int8_t(u8()); }
    uint16_t u16() { return uint16_t(u8() | u8() << 8); }
    uint32_t u32() { return uint32_t(u16()) | uint32_t(u16()) << 16; }
    float rawFloat() {
        const uint32_t bits = u32();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }

private:
    const uint8_t* p;
    const uint8_t* end;
};

// A host buffer of exactly n bytes, so that any access past it is caught.
std::unique_ptr<char[]> buffer(size_t n, char fill = 0) {
    std::unique_ptr<char[]> b(new char[n]);
    std::memset(b.get(), fill, n);
    return b;
}

struct Session {
    AEffect* effect = nullptr;
    bool hostile = false; // a value outside 0..1 was set: loudness is not bounded
    int instances = 1;

    void create() {
        effect = gEntry(quietHost);
        REQUIRE(effect != nullptr);
        hostile = false;
    }
    void close() {
        REQUIRE(effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f) == 1);
        effect = nullptr;
    }
    intptr_t dispatch(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
        return effect->dispatcher(effect, opcode, index, value, ptr, opt);
    }
};

// --- Dispatcher requests, each with the argument a host passes --------------

// A text the plug-in writes: the buffer size hosts give, and the longest text
// that may come back (0: any that fits).
struct TextOut {
    int32_t opcode;
    size_t bytes;
    size_t longest;
};
const TextOut kTextsOut[] = {
    {effGetProgramName, kVstMaxProgNameLen, kVstMaxProgNameLen - 1},
    {effGetProgramNameIndexed, kVstMaxProgNameLen, kVstMaxProgNameLen - 1},
    {effGetParamDisplay, kVstMaxParamStrLen + 1, kVstMaxParamStrLen},
    // Names and labels are written whole; the longest takes 14 bytes.
    {effGetParamName, kVstMaxProgNameLen, 0},
    {effGetParamLabel, kVstMaxProgNameLen, 0},
    {effGetEffectName, kVstMaxEffectNameLen, 0},
    {effGetVendorString, kVstMaxVendorStrLen, 0},
    {effGetProductString, kVstMaxProductStrLen, 0},
};

const TextOut* textOut(int32_t opcode) {
    for (const TextOut& t : kTextsOut)
        if (t.opcode == opcode) return &t;
    return nullptr;
}

void requestTextOut(Session& s, const TextOut& t, int32_t index, intptr_t value, float opt) {
    auto text = buffer(t.bytes);
    s.dispatch(t.opcode, index, value, text.get(), opt);
    const size_t length = strnlen(text.get(), t.bytes);
    REQUIRE(length < t.bytes, t.opcode, index);
    if (t.longest) REQUIRE(length <= t.longest, t.opcode, long(length));
}

// A text the host sends: at least the 24 bytes a name may use, not always
// terminated within them.
void requestTextIn(Session& s, int32_t opcode, Bytes& in) {
    const size_t bytes = kVstMaxProgNameLen + in.u8() % 40;
    auto text = buffer(bytes);
    const size_t given = in.u8() % (bytes + 1);
    for (size_t i = 0; i < given; ++i)
        text[i] = char(in.u8());
    if (opcode != effSetProgramName) text[bytes - 1] = 0;
    s.dispatch(opcode, 0, 0, text.get(), 0.0f);
}

void request(Session& s, Bytes& in) {
    const int32_t opcode = int32_t(in.u8() % 82) - 1; // -1 to 80
    const int32_t index = in.i8();
    const intptr_t value = in.i8();
    const float opt = float(int16_t(in.u16())) * 4.0f;
    if (const TextOut* t = textOut(opcode)) return requestTextOut(s, *t, index, value, opt);
    switch (opcode) {
    case effClose:
    case effEditOpen: // the editor stays closed here
        return;
    case effSetProgramName:
    case effCanDo:
    case effString2Parameter:
        return requestTextIn(s, opcode, in);
    case effGetSpeakerArrangement: {
        void* input = &s;
        void* output = &s;
        s.dispatch(opcode, index, reinterpret_cast<intptr_t>(&input), &output, opt);
        REQUIRE(input == nullptr && output == nullptr);
        return;
    }
    default: {
        // Pointer-sized results (rectangle, chunk) and everything else: an
        // ample buffer, or none.
        auto scratch = buffer(256);
        s.dispatch(opcode, index, value, index & 1 ? scratch.get() : nullptr, opt);
    }
    }
}

// --- Parameters --------------------------------------------------------------

// Mostly the parameters and the index after them, now and then any.
int32_t parameterIndex(Bytes& in) {
    return in.u8() % 8 == 7 ? in.i8() : in.u8() % (kNumParams + 1);
}

void setParameter(Session& s, Bytes& in) {
    const int32_t index = parameterIndex(in);
    const ParameterInfo* info = isParameter(index) ? &kParameterInfo[index] : nullptr;
    const uint8_t kind = in.u8();
    float value;
    if (kind & 0x80) {
        value = in.rawFloat();
    } else {
        // A stepped parameter also gets the values past its last choice.
        const float unit = float(in.u16()) / 65535.0f;
        value = info && info->choices ? unit * (info->maximum + 2.0f) : unit;
    }
    if (info && !info->choices && !(value >= info->minimum && value <= info->maximum))
        s.hostile = true;
    s.effect->setParameter(s.effect, index, value);
}

void getParameter(Session& s, Bytes& in) {
    const int32_t index = parameterIndex(in);
    const float v = s.effect->getParameter(s.effect, index);
    if (!isParameter(index)) {
        REQUIRE(v == 0.0f, index);
    } else if (kParameterInfo[index].choices) {
        REQUIRE(v == std::trunc(v), index);
    } else if (!s.hostile) {
        const ParameterInfo& info = kParameterInfo[index];
        REQUIRE(v >= info.minimum && v <= info.maximum, index);
    }
}

// --- Audio ---------------------------------------------------------------------

// The harness's own loops over samples: their branches say nothing about the
// module, and tracing them would take most of each run.
#define HARNESS_LOOP __attribute__((no_sanitize("coverage")))

// Full-scale noise from a seed, made quieter by some bits.
HARNESS_LOOP void noise(std::vector<float>& samples, uint32_t& seed, int quieter) {
    for (float& x : samples) {
        seed = seed * 1664525u + 1013904223u;
        x = float(int32_t(seed) >> quieter) / 2147483648.0f;
    }
}

// The first sample that is not finite or louder than its input, or -1. The
// rounding of the two crossfades may add an ulp or two.
HARNESS_LOOP long firstLouder(const std::vector<float>& out, const std::vector<float>& in) {
    for (size_t i = 0; i < out.size(); ++i)
        if (!std::isfinite(out[i]) ||
            !(std::fabs(out[i]) <= std::fabs(in[i]) * (1.0f + 8.0f * 1.1920929e-7f)))
            return long(i);
    return -1;
}

void process(Session& s, Bytes& in) {
    const uint8_t how = in.u8();
    int32_t frames = int32_t(in.u16() % (kMaxBlock + 1));
    if ((how & 7) == 7) frames = -int32_t(in.u8()); // hosts that send 0 or less
    const bool inPlace = how & 8;
    const int quieter = how >> 4; // input up to 15 bits (90 dB) quieter
    uint32_t seed = in.u32() | 1;

    const size_t n = frames > 0 ? size_t(frames) : 1;
    std::vector<float> source[2], sink[2];
    for (int c = 0; c < 2; ++c) {
        source[c].resize(n);
        noise(source[c], seed, quieter);
        sink[c] = inPlace ? source[c] : std::vector<float>(n, std::nanf(""));
    }
    const std::vector<float> original[2] = {source[0], source[1]};
    float* inputs[2] = {source[0].data(), source[1].data()};
    float* outputs[2] = {sink[0].data(), sink[1].data()};
    s.effect->processReplacing(s.effect, inPlace ? outputs : inputs, outputs, frames);

    for (int c = 0; c < 2; ++c) {
        if (frames <= 0) {
            // Nothing written, not even the sample the buffer holds.
            const float before = inPlace ? original[c][0] : std::nanf("");
            REQUIRE(std::memcmp(&sink[c][0], &before, sizeof before) == 0, frames);
        } else if (!s.hostile) {
            REQUIRE(firstLouder(sink[c], original[c]) < 0, c, firstLouder(sink[c], original[c]));
        }
    }
}

// A bounded number of instances per input, so that no input spends its run
// making them.
void recreate(Session& s, Bytes&) {
    if (++s.instances > kMaxInstances) return;
    s.close();
    s.create();
}

// The operation byte picks from 16 slots, weighted roughly as a host calls.
using Operation = void (*)(Session&, Bytes&);
const Operation kOperations[16] = {
    request,      request,      request,      request,      request, request, // 0 to 5
    setParameter, setParameter, setParameter, setParameter,                   // 6 to 9
    getParameter, getParameter,                                               // 10, 11
    process,      process,      process,                                      // 12 to 14
    recreate,                                                                 // 15
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* path = std::getenv("DARURIV_MODULE");
    // Stays loaded: its coverage counters live in it.
    static const LoadedModule module(path ? path : DARURIV_FUZZ_MODULE);
    gEntry = module.function<VstPluginMainProc>("VSTPluginMain");
    if (!gEntry) {
        std::fprintf(stderr, "daruriv-fuzz: cannot load %s\n", module.path().c_str());
        std::exit(2);
    }
    // One more instance for the whole run, as in a session with the effect on
    // another track: what instances share stays made, and each run costs only
    // its own instance.
    static AEffect* const other = gEntry(quietHost);
    return other ? 0 : 2;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Bytes in(data, size);
    Session s;
    s.create();
    for (int call = 0; call < kMaxCalls && in.more(); ++call)
        kOperations[in.u8() % 16](s, in);
    s.close();
    return 0;
}
