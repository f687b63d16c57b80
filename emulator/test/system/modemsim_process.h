// Runs the built modemsim in a temporary installation root, for whole-program tests.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace modemsim::systest {

using std::chrono::milliseconds;

// A temporary root with dosdevices/ and a system.conf that sets the time scale.
class TempRoot {
public:
    explicit TempRoot(bool withDosdevices = true, const char* timeScale = "0.05");
    ~TempRoot();
    TempRoot(const TempRoot&) = delete;
    TempRoot& operator=(const TempRoot&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    void write(const std::string& name, const std::string& text) const;

private:
    std::string path_;
};

class ModemsimProcess {
public:
    // Starts $ZV_BIN_DIR/modemsim with the arguments.
    explicit ModemsimProcess(const std::vector<std::string>& args);
    ~ModemsimProcess();
    ModemsimProcess(const ModemsimProcess&) = delete;
    ModemsimProcess& operator=(const ModemsimProcess&) = delete;

    // Waits for the "ready" line; returns it (empty on time-out or early exit).
    std::string waitReady(milliseconds timeout);
    bool running();
    // SIGTERM and wait; the exit status as waitpid gives it, or -1 when it would not end.
    int stop(milliseconds timeout = milliseconds{5000});
    // Waits for the process to end by itself; the status, or -1 on time-out.
    int waitExit(milliseconds timeout);
    std::string errorOutput();

private:
    pid_t pid_ = -1;
    int out_ = -1;
    int err_ = -1;
    int status_ = -1;
};

// Polls a file until it contains the text, or the time-out passes.
bool waitForFileText(const std::string& path, const std::string& text, milliseconds timeout);
std::string readFile(const std::string& path);

}  // namespace modemsim::systest
