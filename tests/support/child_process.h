// A program run to its end as a user runs it from a shell, with its standard
// output and error collected through files.
#pragma once

#include <sys/resource.h>

#include <string>
#include <utility>
#include <vector>

struct ChildResult {
    int status = -1; // the exit status; -1 when a signal ended the program
    std::string out, err;
};

struct ChildOptions {
    // Standard output and error go to STEM.stdout and STEM.stderr, removed after.
    std::string outputStem;
    std::vector<std::pair<std::string, std::string>> environment; // set in the child only
    rlim_t fileSizeLimit = 0; // bytes one file may take, then writes fail; 0: no limit
};

// args[0] is looked up in PATH unless it names a path. Where DARURIV_CHILD_EMULATOR
// names a program, it runs the child (a cross build's, under user-mode qemu).
ChildResult runChild(const std::vector<std::string>& args, const ChildOptions& options);

// The whole file; empty when it cannot be read.
std::string slurp(const std::string& path);
