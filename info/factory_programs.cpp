#include "info/factory_programs.h"

// The values in field order: stereo panner, tremolo speed, panner speed,
// tremolo depth, rate mode, mix.
const FactoryProgram kFactoryPrograms[kNumPrograms] = {
    {"Wurli Classic", {0.0f, 0.174999f, 0.0f, 0.634999f, 7, 1.0f}},
    {"Waves", {0.479999f, 0.174999f, 0.275f, 1.0f, 7, 1.0f}},
    {"Warble", {1.0f, 0.5f, 0.495f, 0.77999f, 7, 0.545f}},
    {"SlowHand", {0.0f, 0.14f, 0.0f, 1.0f, 7, 1.0f}},
    {"Undulate", {1.0f, 0.054999f, 0.75f, 1.0f, 7, 0.68f}},
    {"The Gentleman", {0.455f, 0.189999f, 0.475999f, 1.0f, 7, 0.62999f}},
    {"Ghosts", {1.0f, 0.189999f, 0.474999f, 1.0f, 7, 0.62999f}},
    {"New Morning", {0.20999f, 0.135f, 0.474999f, 0.69499f, 7, 1.0f}},
    {"Mystery Spot", {1.0f, 0.15999f, 0.35499f, 0.54f, 7, 0.535f}},
    {"Rotary", {1.0f, 0.63499f, 0.63999f, 0.834999f, 7, 0.5f}},
};
