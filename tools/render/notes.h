// Lines on stderr that do not stop the run: information, and something the
// user should look at. What does stop it is a ToolError.
#pragma once

#include <string>

#include "tools/cli/tool_error.h"

void note(const std::string& text);
void warn(const std::string& text);
