// Which tty CreateFileA("COMn") reaches, and the ports that are not there.
#include <gtest/gtest.h>

#include "pty_pair.h"
#include "win32.h"

namespace zv::testing {
namespace {

using std::chrono::steady_clock;

TEST(TtyPortLookup, PortsThatAreNotThereFailAtOnceWithFileNotFound) {
    TempRoot root;
    mapPort(root, 5, root.path("no-such-tty"));  // a dangling link
    mapPort(root, 6, "/dev/null");                // a device, but no serial port
    mapPort(root, 7, root.path("dosdevices"));    // a directory
    for (int unmapped = 8; unmapped <= 9; ++unmapped) {
        std::error_code ec;
        std::filesystem::remove(root.path("dosdevices/com" + std::to_string(unmapped)), ec);
    }
    for (const char* name : {"COM8", "COM5", "COM6", "COM7", "COM9", "\\\\.\\COM9"}) {
        SCOPED_TRACE(name);
        SetLastError(0);
        auto start = steady_clock::now();
        HANDLE port = openPort(name);
        EXPECT_EQ(port, INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
        EXPECT_LT(msSince(start), 500.0);
    }
}

TEST(TtyPortLookup, TheMappingIsFoundWithoutRegardToCase) {
    TempRoot root;
    PtyPair pty;
    mapPort(root, 12, pty.slavePath(), "COM12");
    HANDLE port = openPort("\\\\.\\com12");
    ASSERT_NE(port, INVALID_HANDLE_VALUE) << GetLastError();
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(port, "AT\r", 3, &written, nullptr));
    EXPECT_EQ(pty.receive(3), "AT\r") << "the port is the mapped tty";
    EXPECT_TRUE(CloseHandle(port));
}

TEST(TtyPortLookup, ARelativeLinkIsResolvedFromTheDevicesFolder) {
    TempRoot root;
    PtyPair pty;
    std::filesystem::create_symlink(pty.slavePath(), root.path("modem-tty"));
    mapPort(root, 4, "../modem-tty");
    HANDLE port = openPort("COM4");
    ASSERT_NE(port, INVALID_HANDLE_VALUE) << GetLastError();
    EXPECT_TRUE(CloseHandle(port));
}

}  // namespace
}  // namespace zv::testing
