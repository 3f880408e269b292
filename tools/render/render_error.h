// Every failure the user can cause ends up as one of these: main prints its
// text on one line and exits with status 2.
#pragma once

#include <stdexcept>
#include <string>

struct RenderError : std::runtime_error {
    explicit RenderError(const std::string& what) : std::runtime_error(what) {}
};

// Lines on stderr that do not stop the run: information, and something the
// user should look at.
void note(const std::string& text);
void warn(const std::string& text);
