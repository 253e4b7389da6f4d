// The tavlin binary as a user runs it: arguments through the shell, the
// output and standard error together into a pipe, and the exit code.
#pragma once

#include <cstdio>
#include <string>
#include <sys/wait.h>

struct LaunchOutput {
    std::string text;
    int exitCode;
};

// A shell command line; what it writes to its standard output is read.
inline LaunchOutput LaunchCommand(const std::string& command) {
    FILE* pipe = popen(command.c_str(), "r");
    LaunchOutput out{"", -1};
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.text.append(buffer, n);
    int status = pclose(pipe);
    out.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

// prefix goes before the binary (variables, a user switch).
inline LaunchOutput Launch(const std::string& arguments, const std::string& prefix = "") {
    return LaunchCommand("NO_COLOR= " + prefix + " " TAVLIN_BINARY " " + arguments + " 2>&1");
}
