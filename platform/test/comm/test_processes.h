// Other processes for the locking tests: the port probe (another program of the suite) and a
// stand-in for a terminal program that holds a port's lock file.
#pragma once

#include <sys/types.h>

#include <string>

namespace zv::testing {

// Runs the probe once (open, report, close) and returns its line: "opened" or "error <code>".
std::string probeOpen(const std::string& port);

// The probe keeping a port open until released.
class HoldingProbe {
public:
    explicit HoldingProbe(const std::string& port);
    ~HoldingProbe();
    HoldingProbe(const HoldingProbe&) = delete;
    HoldingProbe& operator=(const HoldingProbe&) = delete;

    // The probe's first line ("opened" or "error <code>").
    const std::string& status() const { return status_; }
    pid_t pid() const { return pid_; }
    // Lets the probe end normally, without closing the port; waits for it.
    void finish();
    // Kills the probe outright (no clean-up of any kind); waits for it.
    void kill();

private:
    pid_t pid_ = -1;
    int toProbe_ = -1;
    std::string status_;
};

// A process that lives until killed (a terminal program's stand-in).
pid_t startSleeper();
void stopProcess(pid_t pid);
// The pid of a process that has ended.
pid_t deadPid();

}  // namespace zv::testing
