// A pseudo-terminal for the port tests: the test plays the device on the master side, and the
// slave is what a COM port of the root is mapped to.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>

#include "temp_root.h"
#include "win32.h"

namespace zv::testing {

class PtyPair {
public:
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    const std::string& slavePath() const { return slavePath_; }
    // A descriptor of the slave held by the test, opened before any port: it reads the terminal
    // settings the port leaves, and keeps the slave alive.
    int slave() const { return slave_; }
    int master() const { return master_; }

    // Bytes the device sends to the port.
    void send(const std::string& bytes);
    // Bytes the port sent, gathered until `count` arrived or `limit` passed.
    std::string receive(size_t count, std::chrono::milliseconds limit = std::chrono::milliseconds(2000));
    // The device goes away (the master side closes).
    void hangUp();

private:
    int master_ = -1;
    int slave_ = -1;
    std::string slavePath_;
};

// Points dosdevices/comN of the root at `target`, replacing whatever comN (in any case) was there.
void mapPort(const TempRoot& root, int number, const std::filesystem::path& target, const std::string& linkName = "");

// CreateFileA of a port as the suite opens it: read and write, not shared, existing device.
HANDLE openPort(const char* name);

// Waits (at most two seconds) until the port has `count` bytes waiting; false if they never came.
bool waitForInput(HANDLE port, DWORD count);

// Milliseconds since `start`.
double msSince(std::chrono::steady_clock::time_point start);

}  // namespace zv::testing
