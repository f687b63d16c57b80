// Runs another program for a test and collects what it printed.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace zv::testing {

struct RunResult {
    int exitCode = -1;    // -1 when it did not end normally
    std::string output;   // standard output
    std::string errors;   // standard error
};

// Runs argv[0] (a host path) with the given arguments and the current environment; waits for it.
RunResult run(const std::vector<std::string>& argv, const std::string& input = "");
// Starts a program in the background; returns its pid (stdout/stderr go to /dev/null).
pid_t start(const std::vector<std::string>& argv);
// Waits up to `ms` host milliseconds for a predicate to hold, polling every few milliseconds.
bool waitFor(const std::function<bool()>& predicate, int ms);

}  // namespace zv::testing
