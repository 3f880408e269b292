// Every failure a user can cause ends up as one of these: the tool prints its
// text on one line and exits with status 2.
#pragma once

#include <stdexcept>
#include <string>

struct ToolError : std::runtime_error {
    explicit ToolError(const std::string& what) : std::runtime_error(what) {}
};

constexpr int kUsageStatus = 2;
