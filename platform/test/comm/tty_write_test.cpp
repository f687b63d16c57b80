// WriteFile on a tty: synchronous, every byte, within the write total time-out if one is set.
#include <gtest/gtest.h>

#include <thread>

#include "pty_pair.h"
#include "win32.h"

namespace zv::testing {
namespace {

using std::chrono::steady_clock;

class TtyWrite : public ::testing::Test {
protected:
    void SetUp() override {
        mapPort(root_, 3, pty_.slavePath());
        port_ = openPort("COM3");
        ASSERT_NE(port_, INVALID_HANDLE_VALUE) << GetLastError();
    }
    void TearDown() override { CloseHandle(port_); }
    void setWriteTimeouts(DWORD multiplier, DWORD constant) {
        COMMTIMEOUTS t{10, 1, 20, multiplier, constant};
        ASSERT_TRUE(SetCommTimeouts(port_, &t));
    }

    TempRoot root_;
    PtyPair pty_;
    HANDLE port_ = INVALID_HANDLE_VALUE;
};

TEST_F(TtyWrite, ACommandReachesTheDeviceUnchanged) {
    setWriteTimeouts(0, 20);
    const std::string command = "AT+WS45=4\r\n";  // no CR/LF translation on the way
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(port_, command.data(), static_cast<DWORD>(command.size()), &written, nullptr));
    EXPECT_EQ(written, command.size());
    EXPECT_EQ(pty_.receive(command.size()), command);
}

TEST_F(TtyWrite, WithoutATimeOutEveryByteIsWrittenWhileTheDeviceTakesThem) {
    setWriteTimeouts(0, 0);
    std::string block(300000, 'x');
    std::string received;
    std::thread device([&] { received = pty_.receive(block.size(), std::chrono::seconds(10)); });
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(port_, block.data(), static_cast<DWORD>(block.size()), &written, nullptr));
    device.join();
    EXPECT_EQ(written, block.size());
    EXPECT_EQ(received.size(), block.size());
}

TEST_F(TtyWrite, TheTotalTimeOutEndsAWriteTheDeviceDoesNotTakeWithFewerBytes) {
    setWriteTimeouts(0, 100);
    std::string block(1 << 20, 'y');  // more than the pseudo-terminal buffers
    DWORD written = 0;
    auto start = steady_clock::now();
    BOOL ok = WriteFile(port_, block.data(), static_cast<DWORD>(block.size()), &written, nullptr);
    double ms = msSince(start);
    EXPECT_TRUE(ok) << "a write time-out is a successful write";
    EXPECT_GT(written, 0u);
    EXPECT_LT(written, block.size());
    EXPECT_GE(ms, 80.0);
    EXPECT_LE(ms, 600.0);
}

}  // namespace
}  // namespace zv::testing
