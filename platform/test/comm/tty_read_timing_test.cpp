// ReadFile on a real tty (a pseudo-terminal) under the read time-outs. Windows are generous: a
// loaded machine may be late, never early; the data a read returns is what proves the rule.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "pty_pair.h"
#include "win32.h"

namespace zv::testing {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

constexpr DWORD kMax = 0xffffffffu;

struct TimedRead {
    BOOL ok;
    std::string data;
    double ms;
};

TimedRead timedRead(HANDLE port, DWORD size) {
    std::string buffer(size, '\0');
    DWORD got = 12345;
    auto start = steady_clock::now();
    BOOL ok = ReadFile(port, buffer.data(), size, &got, nullptr);
    double ms = msSince(start);
    buffer.resize(ok ? got : 0);
    return {ok, buffer, ms};
}

// The device sends `bytes` after `delay`, on its own thread.
class LateSender {
public:
    LateSender(PtyPair& pty, milliseconds delay, std::string bytes)
        : thread_([&pty, delay, bytes] {
              std::this_thread::sleep_for(delay);
              pty.send(bytes);
          }) {}
    ~LateSender() { thread_.join(); }

private:
    std::thread thread_;
};

class TtyReadTiming : public ::testing::Test {
protected:
    void SetUp() override {
        mapPort(root_, 3, pty_.slavePath());
        port_ = openPort("COM3");
        ASSERT_NE(port_, INVALID_HANDLE_VALUE) << GetLastError();
    }
    void TearDown() override {
        if (port_ != INVALID_HANDLE_VALUE) CloseHandle(port_);
    }
    void setTimeouts(DWORD interval, DWORD multiplier, DWORD constant) {
        COMMTIMEOUTS t{interval, multiplier, constant, 0, 20};
        ASSERT_TRUE(SetCommTimeouts(port_, &t));
        COMMTIMEOUTS back{};
        ASSERT_TRUE(GetCommTimeouts(port_, &back));
        EXPECT_EQ(0, std::memcmp(&t, &back, sizeof t));
    }

    TempRoot root_;
    PtyPair pty_;
    HANDLE port_ = INVALID_HANDLE_VALUE;
};

TEST_F(TtyReadTiming, NothingWaitingEndsAfterTheTotalTimeOut) {
    setTimeouts(10, 1, 20);
    TimedRead r = timedRead(port_, 100);
    EXPECT_TRUE(r.ok) << "a time-out is a successful read";
    EXPECT_EQ(r.data, "");
    EXPECT_GE(r.ms, 100.0);  // 20 + 1 x 100
    EXPECT_LE(r.ms, 400.0);
}

TEST_F(TtyReadTiming, TwoBurstsFiftyMillisecondsApartAreTwoReads) {
    setTimeouts(10, 1, 20);
    LateSender first(pty_, milliseconds(0), "+CSQ: 17\r\n");
    LateSender second(pty_, milliseconds(50), "OK\r\n");
    TimedRead a = timedRead(port_, 100);
    TimedRead b = timedRead(port_, 100);
    EXPECT_TRUE(a.ok && b.ok);
    EXPECT_EQ(a.data, "+CSQ: 17\r\n") << "the 10 ms interval ends the first read";
    EXPECT_EQ(b.data, "OK\r\n");
}

TEST_F(TtyReadTiming, TheIntervalStartsOnlyWithTheFirstByte) {
    setTimeouts(10, 0, 0);
    LateSender late(pty_, milliseconds(80), "RING\r\n");
    TimedRead r = timedRead(port_, 100);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.data, "RING\r\n");
    EXPECT_GE(r.ms, 60.0);
}

TEST_F(TtyReadTiming, AllZeroWaitsForTheRequestedCount) {
    setTimeouts(0, 0, 0);
    LateSender first(pty_, milliseconds(0), "abc");
    LateSender second(pty_, milliseconds(40), "def");
    LateSender third(pty_, milliseconds(80), "ghi");
    TimedRead r = timedRead(port_, 7);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.data, "abcdefg");
    EXPECT_GE(r.ms, 60.0);
}

TEST_F(TtyReadTiming, MaxdwordIntervalAloneReturnsAtOnceWithWhatIsThere) {
    setTimeouts(kMax, 0, 0);
    TimedRead empty = timedRead(port_, 100);
    EXPECT_TRUE(empty.ok);
    EXPECT_EQ(empty.data, "");
    EXPECT_LT(empty.ms, 50.0);

    pty_.send("xyz");
    ASSERT_TRUE(waitForInput(port_, 3));
    TimedRead some = timedRead(port_, 100);
    EXPECT_EQ(some.data, "xyz");
    EXPECT_LT(some.ms, 50.0);
}

TEST_F(TtyReadTiming, MaxdwordIntervalAndMultiplierReturnBytesAlreadyThere) {
    setTimeouts(kMax, kMax, 1000);
    pty_.send("ab");
    ASSERT_TRUE(waitForInput(port_, 2));
    TimedRead r = timedRead(port_, 100);
    EXPECT_EQ(r.data, "ab");
    EXPECT_LT(r.ms, 200.0);
}

TEST_F(TtyReadTiming, MaxdwordIntervalAndMultiplierReturnAsSoonAsAByteArrives) {
    setTimeouts(kMax, kMax, 1000);
    LateSender late(pty_, milliseconds(50), "q");
    TimedRead r = timedRead(port_, 100);
    EXPECT_EQ(r.data, "q");
    EXPECT_GE(r.ms, 30.0);
    EXPECT_LT(r.ms, 800.0) << "not held for the constant";
}

TEST_F(TtyReadTiming, MaxdwordIntervalAndMultiplierTimeOutAfterTheConstant) {
    setTimeouts(kMax, kMax, 200);
    TimedRead r = timedRead(port_, 100);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.data, "");
    EXPECT_GE(r.ms, 180.0);
    EXPECT_LE(r.ms, 600.0);
}

TEST_F(TtyReadTiming, AReadOfNothingReturnsAtOnce) {
    setTimeouts(0, 0, 0);
    TimedRead r = timedRead(port_, 0);
    EXPECT_TRUE(r.ok);
    EXPECT_LT(r.ms, 50.0);
}

TEST_F(TtyReadTiming, ClosingThePortEndsABlockedRead) {
    setTimeouts(0, 0, 0);
    std::atomic<bool> started{false};
    TimedRead r{};
    DWORD error = 0;
    std::thread reader([&] {
        started = true;
        r = timedRead(port_, 10);
        error = GetLastError();
    });
    while (!started) std::this_thread::yield();
    std::this_thread::sleep_for(milliseconds(100));  // let it block in the read
    EXPECT_TRUE(CloseHandle(port_));
    port_ = INVALID_HANDLE_VALUE;
    reader.join();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_OPERATION_ABORTED));
}

TEST_F(TtyReadTiming, ADeviceThatGoesAwayFailsTheRead) {
    setTimeouts(10, 1, 20);
    pty_.hangUp();
    TimedRead r = timedRead(port_, 100);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_GEN_FAILURE));
}

TEST(TtyReadTimeScale, TheRootsTimeScaleShortensTheWait) {
    TempRoot root(OsFlavour::Win2k, true, 0.1);
    PtyPair pty;
    mapPort(root, 3, pty.slavePath());
    HANDLE port = openPort("COM3");
    ASSERT_NE(port, INVALID_HANDLE_VALUE) << GetLastError();
    COMMTIMEOUTS t{10, 1, 20, 0, 20};
    ASSERT_TRUE(SetCommTimeouts(port, &t));
    TimedRead r = timedRead(port, 100);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.data, "");
    EXPECT_GE(r.ms, 10.0);  // 120 ms of program time at a tenth
    EXPECT_LE(r.ms, 80.0);
    CloseHandle(port);
}

}  // namespace
}  // namespace zv::testing
