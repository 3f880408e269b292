// One stored program of the bank.
#pragma once

#include "info/parameter_values.h"
#include "vst/aeffect.h"

// Automation writes the values of the current record while the host's window
// thread may select a program and read its record: the values are shared as
// the audio core's are. A new record holds the default program.
struct TremoloProgram {
    SharedValues values{{0.0f}, {0.2f}, {1.0f}, {0.75f}, {0}, {1.0f}};
    char name[kVstMaxProgNameLen] = "Init";
};
