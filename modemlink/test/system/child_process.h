// Programs of the suite run from a whole-system test: the modem emulator kept running beside the
// test, and one-shot runs of a tool with its output captured.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace mlsys {

// $ZV_BIN_DIR/<name>
std::string programPath(const std::string& name);

// A program that runs until stopped (SIGTERM, then SIGKILL).
class RunningProgram {
public:
    explicit RunningProgram(const std::vector<std::string>& argv);
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    // The first line of standard output that begins with `prefix`; "" when the program ends or
    // the time passes first.
    std::string waitForLine(const std::string& prefix, std::chrono::milliseconds timeout);
    std::string errorOutput();
    void stop();

private:
    pid_t pid_ = -1;
    int out_ = -1;
    int err_ = -1;
    std::string pending_;
};

struct RunResult {
    int exitCode = -1;   // -1: killed or did not start
    std::string out;
    std::string err;
};

// Runs the program to its end (killed after the time-out).
RunResult runProgram(const std::vector<std::string>& argv, std::chrono::milliseconds timeout);

// A pseudo-terminal whose other side nobody reads or writes: a serial device that never answers.
class SilentDevice {
public:
    SilentDevice();
    ~SilentDevice();
    SilentDevice(const SilentDevice&) = delete;
    SilentDevice& operator=(const SilentDevice&) = delete;
    const std::string& path() const { return path_; }

private:
    int master_ = -1;
    std::string path_;
};

std::string readTextFile(const std::string& path);

}  // namespace mlsys
