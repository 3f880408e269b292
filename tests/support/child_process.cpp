/*
 * Forks a child that sends its output to two files and becomes the requested program, while the
 * parent waits, reads the files back through slurp and removes them. Because the output goes to
 * files, the parent can wait first and read afterwards; a full pipe would block the child. Calls
 * that overlap in time need different stems.
 */
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>

ChildResult runChild(const std::vector<std::string>& args, const ChildOptions& options) {
    const std::string outPath = options.outputStem + ".stdout";
    const std::string errPath = options.outputStem + ".stderr";
    pid_t child = fork();
    if (child == 0) {
        // Set after the fork, the limit binds the child alone and outlasts execvp; it covers the
        // two output files as well.
        if (options.fileSizeLimit) {
            rlimit limit{options.fileSizeLimit, options.fileSizeLimit};
            setrlimit(RLIMIT_FSIZE, &limit);
            signal(SIGXFSZ, SIG_IGN); // the write fails instead
        }
        dup2(open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
        dup2(open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
        for (const auto& [name, value] : options.environment)
            setenv(name.c_str(), value.c_str(), 1);
        std::vector<char*> argv;
        // A cross build's tests run under an emulator, which their children need too.
        if (const char* emulator = std::getenv("DARURIV_CHILD_EMULATOR"); emulator && *emulator)
            argv.push_back(const_cast<char*>(emulator));
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        // Reached only when execvp fails; 127 is also the shell's status for a command not found.
        // _exit leaves the parent's copied stdio buffers unflushed and its exit handlers unrun.
        _exit(127);
    }
    ChildResult result;
    int status = 0;
    waitpid(child, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = slurp(outPath);
    result.err = slurp(errPath);
    unlink(outPath.c_str());
    unlink(errPath.c_str());
    return result;
}

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
