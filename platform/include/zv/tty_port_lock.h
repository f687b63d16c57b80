// The UUCP lock of a serial device: a file "LCK..<name>" in the system's lock directory that
// holds the pid of the program using the device, as a ten-character right-aligned decimal line.
// Terminal programs, pppd and modem managers take and honour it; so does the suite, beside its
// advisory lock on the device itself (which is what keeps the suite's own programs apart).
//
// A lock whose pid is no longer running is stale and is removed by the next taker. When the
// system's lock directory is missing or cannot be written, the suite keeps its lock files in
// the root's run/lock instead (and says so in the debug trace); a lock in the system directory
// that another program holds is honoured in either case.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "win32_types.h"

namespace zv {

// "/dev/ttyUSB0" -> "LCK..ttyUSB0", "/dev/pts/5" -> "LCK..pts_5": the name below /dev with every
// '/' made '_' (a device outside /dev: its whole path without the leading '/').
std::string uucpLockName(const std::filesystem::path& device);
// "      1234\n"
std::string formatUucpLockContent(pid_t pid);
// The pid a lock file names (leading blanks and a trailing newline allowed), or nullopt.
std::optional<pid_t> parseUucpLockContent(std::string_view text);

// The system's lock directory, /var/lock unless a test pointed it elsewhere (empty: restore).
std::filesystem::path systemLockDir();
void setSystemLockDir(const std::filesystem::path& dir);
// Where this process writes its lock files: the system's directory when it can be written, else
// the root's run/lock.
std::filesystem::path uucpLockDir();

class UucpLock {
public:
    // Takes the lock of the device. Fails with ERROR_ACCESS_DENIED while a running program holds
    // it. When no lock file can be written at all the device is used without one (noted in the
    // debug trace): the suite's own programs are still kept apart by the lock on the device.
    static std::unique_ptr<UucpLock> acquire(const std::filesystem::path& device, DWORD& error);
    ~UucpLock();
    UucpLock(const UucpLock&) = delete;
    UucpLock& operator=(const UucpLock&) = delete;

    // Removes the lock file if it still names this process. Safe to call more than once.
    void release();
    // The lock file taken (empty when none could be written).
    const std::filesystem::path& path() const { return path_; }

private:
    explicit UucpLock(std::filesystem::path path) : path_(std::move(path)) {}
    std::filesystem::path path_;
    pid_t owner_ = 0;
};

}  // namespace zv
