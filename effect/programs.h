// One stored program of the bank.
#pragma once

#include "info/factory_programs.h"
#include "text/number_text.h"
#include "vst/aeffect.h"

// Automation writes the values of the current record while the host's window
// thread may select a program and read its record: the values are shared as
// the audio core's are. A new record holds the bank's own default program.
struct TremoloProgram {
    TremoloProgram() {
        copyValues(values, valuesOf(kNewRecordSheet));
        copyText(name, kNewRecordSheet.name, kVstMaxProgNameLen - 1);
    }
    SharedValues values;
    char name[kVstMaxProgNameLen] = {};
};
