/*
 * Holds one pointer in a file-local variable, null until the setter runs.
 */
#include "os/module.h"

namespace {
void* gModuleHandle = nullptr;
}

void* moduleHandle() {
    return gModuleHandle;
}
void setModuleHandle(void* handle) {
    gModuleHandle = handle;
}
