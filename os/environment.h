// The process's environment, read the same way on every system.
#pragma once

#include <string>

// The variable's text; empty where it is not set.
std::string environmentText(const char* name);
