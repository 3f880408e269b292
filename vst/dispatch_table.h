// Maps each request opcode to one small handler; empty slots answer 0.
#pragma once

#include <cstddef>
#include <cstdint>

#include "vst/aeffect.h"

template <class Effect> struct DispatchTable {
    using Handler = intptr_t (*)(Effect&, int32_t index, intptr_t value, void* ptr, float opt);
    struct Route {
        int32_t opcode;
        Handler handler;
    };

    template <size_t N> constexpr explicit DispatchTable(const Route (&routes)[N]) {
        for (const Route& r : routes)
            at[r.opcode] = r.handler;
    }

    // Handler of the opcode, or null for one this table does not route.
    constexpr Handler find(int32_t opcode) const {
        return opcode >= 0 && opcode < kNumEffOpcodes ? at[opcode] : nullptr;
    }

    Handler at[kNumEffOpcodes] = {};
};
