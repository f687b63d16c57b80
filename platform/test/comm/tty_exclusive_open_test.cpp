// A port has one user at a time: a second opener fails with ERROR_ACCESS_DENIED, in this process
// or another, and so does an opener while another serial program holds the device's lock file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "pty_pair.h"
#include "test_processes.h"
#include "win32.h"
#include "zv/tty_port_lock.h"

namespace zv::testing {
namespace {

namespace fs = std::filesystem;

class TtyExclusiveOpen : public ::testing::Test {
protected:
    void SetUp() override { mapPort(root_, 3, pty_.slavePath()); }

    fs::path lockFile() const { return uucpLockDir() / uucpLockName(pty_.slavePath()); }
    fs::path systemLockFile() const { return systemLockDir() / uucpLockName(pty_.slavePath()); }
    void writeLock(const fs::path& file, const std::string& content) {
        std::ofstream(file, std::ios::binary) << content;
        written_.push_back(file);
    }
    void TearDown() override {
        std::error_code ec;
        for (const fs::path& file : written_) fs::remove(file, ec);
    }

    TempRoot root_;
    PtyPair pty_;
    std::vector<fs::path> written_;
};

void expectDenied(const char* name) {
    SetLastError(0);
    HANDLE again = openPort(name);
    EXPECT_EQ(again, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    if (again != INVALID_HANDLE_VALUE) CloseHandle(again);
}

TEST_F(TtyExclusiveOpen, ASecondOpenerInTheSameProcessIsDenied) {
    HANDLE first = openPort("COM3");
    ASSERT_NE(first, INVALID_HANDLE_VALUE) << GetLastError();
    expectDenied("COM3");
    mapPort(root_, 4, pty_.slavePath());
    expectDenied("COM4");  // the same device under another name
    ASSERT_TRUE(CloseHandle(first));

    HANDLE next = openPort("COM3");
    EXPECT_NE(next, INVALID_HANDLE_VALUE) << "free again once closed";
    CloseHandle(next);
}

TEST_F(TtyExclusiveOpen, AnOpenPortHoldsTheLockFileWithItsPid) {
    HANDLE port = openPort("COM3");
    ASSERT_NE(port, INVALID_HANDLE_VALUE) << GetLastError();
    EXPECT_EQ(readFile(lockFile()), formatUucpLockContent(::getpid()));
    CloseHandle(port);
    EXPECT_FALSE(fs::exists(lockFile())) << "removed on close";
}

TEST_F(TtyExclusiveOpen, AnotherProcessIsDeniedWhileThePortIsOpen) {
    HANDLE port = openPort("COM3");
    ASSERT_NE(port, INVALID_HANDLE_VALUE) << GetLastError();
    EXPECT_EQ(probeOpen("COM3"), "error 5");
    CloseHandle(port);
    EXPECT_EQ(probeOpen("COM3"), "opened");
}

TEST_F(TtyExclusiveOpen, APortAnotherProcessHoldsIsDeniedHere) {
    HoldingProbe other("COM3");
    ASSERT_EQ(other.status(), "opened");
    EXPECT_EQ(readFile(lockFile()), formatUucpLockContent(other.pid()));
    expectDenied("COM3");
    other.finish();  // ends without closing the port

    EXPECT_FALSE(fs::exists(lockFile())) << "a program that exits gives its ports back";
    HANDLE port = openPort("COM3");
    EXPECT_NE(port, INVALID_HANDLE_VALUE) << GetLastError();
    CloseHandle(port);
}

TEST_F(TtyExclusiveOpen, AKilledHoldersStaleLockDoesNotBlock) {
    HoldingProbe other("COM3");
    ASSERT_EQ(other.status(), "opened");
    pid_t killed = other.pid();
    other.kill();
    ASSERT_EQ(readFile(lockFile()), formatUucpLockContent(killed)) << "left behind";

    HANDLE port = openPort("COM3");
    ASSERT_NE(port, INVALID_HANDLE_VALUE) << GetLastError();
    EXPECT_EQ(readFile(lockFile()), formatUucpLockContent(::getpid()));
    CloseHandle(port);
}

TEST_F(TtyExclusiveOpen, ATerminalProgramsLockFileIsHonoured) {
    if (::access(systemLockDir().c_str(), W_OK) != 0) GTEST_SKIP() << systemLockDir() << " cannot be written here";
    pid_t terminal = startSleeper();
    writeLock(systemLockFile(), formatUucpLockContent(terminal));
    expectDenied("COM3");
    EXPECT_EQ(readFile(systemLockFile()), formatUucpLockContent(terminal)) << "left as it was";

    stopProcess(terminal);  // now the lock is stale
    HANDLE port = openPort("COM3");
    ASSERT_NE(port, INVALID_HANDLE_VALUE) << GetLastError();
    EXPECT_EQ(readFile(systemLockFile()), formatUucpLockContent(::getpid()));
    CloseHandle(port);
}

TEST_F(TtyExclusiveOpen, AStaleLockFileIsReplaced) {
    writeLock(lockFile(), formatUucpLockContent(deadPid()));
    HANDLE port = openPort("COM3");
    ASSERT_NE(port, INVALID_HANDLE_VALUE) << GetLastError();
    EXPECT_EQ(readFile(lockFile()), formatUucpLockContent(::getpid()));
    CloseHandle(port);
    EXPECT_FALSE(fs::exists(lockFile()));
}

TEST_F(TtyExclusiveOpen, AnUnreadableLockFileBlocksOnlyWhileItIsFresh) {
    writeLock(lockFile(), "");  // a program may be writing it right now
    expectDenied("COM3");

    timespec old[2] = {{::time(nullptr) - 60, 0}, {::time(nullptr) - 60, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, lockFile().c_str(), old, 0), 0);
    HANDLE port = openPort("COM3");
    EXPECT_NE(port, INVALID_HANDLE_VALUE) << GetLastError();
    CloseHandle(port);
}

TEST_F(TtyExclusiveOpen, WithoutAWritableLockDirectoryTheLockGoesToTheRoot) {
    struct LockDirOverride {
        explicit LockDirOverride(const fs::path& dir) { setSystemLockDir(dir); }
        ~LockDirOverride() { setSystemLockDir({}); }
    } missing(root_.path("no-lock-dir"));
    HANDLE port = openPort("COM3");
    fs::path file = root_.path("run/lock") / uucpLockName(pty_.slavePath());
    EXPECT_NE(port, INVALID_HANDLE_VALUE) << GetLastError();
    EXPECT_EQ(readFile(file), formatUucpLockContent(::getpid()));
    expectDenied("COM3");
    CloseHandle(port);
    EXPECT_FALSE(fs::exists(file));
}

}  // namespace
}  // namespace zv::testing
