#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include "temp_root.h"
#include "win32.h"
#include "zv/clock.h"

namespace {

DWORD WINAPI addOne(LPVOID parameter) {
    auto* counter = static_cast<std::atomic<int>*>(parameter);
    counter->fetch_add(1);
    return 42;
}

DWORD WINAPI waitForEvent(LPVOID parameter) {
    return WaitForSingleObject(static_cast<HANDLE>(parameter), INFINITE) == WAIT_OBJECT_0 ? 7 : 8;
}

TEST(Threads, ThreadHandleIsSignalledWithItsExitCode) {
    zv::testing::TempRoot root;
    std::atomic<int> counter{0};
    DWORD id = 0;
    HANDLE thread = CreateThread(nullptr, 0, addOne, &counter, 0, &id);
    ASSERT_NE(thread, nullptr);
    EXPECT_NE(id, 0u);
    ASSERT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    DWORD code = 0;
    ASSERT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, 42u);
    EXPECT_EQ(counter.load(), 1);
    CloseHandle(thread);
}

TEST(Threads, EventsReleaseWaitersAndTimeOut) {
    zv::testing::TempRoot root;
    HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    EXPECT_EQ(WaitForSingleObject(event, 10), static_cast<DWORD>(WAIT_TIMEOUT));
    HANDLE thread = CreateThread(nullptr, 0, waitForEvent, event, 0, nullptr);
    DWORD code = 0;
    GetExitCodeThread(thread, &code);
    EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE));
    SetEvent(event);
    ASSERT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    GetExitCodeThread(thread, &code);
    EXPECT_EQ(code, 7u);
    EXPECT_EQ(WaitForSingleObject(reinterpret_cast<HANDLE>(0x7777), 0), WAIT_FAILED);
    CloseHandle(thread);
    CloseHandle(event);
}

TEST(Clock, FakeClockMakesSleepInstantAndCounted) {
    zv::FakeClock fake(5000);
    zv::setClock(&fake);
    Sleep(250);
    Sleep(200);
    EXPECT_EQ(GetTickCount(), 5450u);
    EXPECT_EQ(fake.sleeps(), (std::vector<uint64_t>{250, 200}));
    zv::setClock(nullptr);
}

TEST(Clock, TimeScaleShortensSleepsButNotTicks) {
    zv::testing::TempRoot root(zv::OsFlavour::Win2k, true, 0.02);
    auto start = std::chrono::steady_clock::now();
    DWORD before = GetTickCount();
    Sleep(2000);  // 40 ms of host time
    auto hostMs = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    DWORD ticks = GetTickCount() - before;
    EXPECT_LT(hostMs.count(), 1000);
    EXPECT_GE(ticks, 2000u);
}

}  // namespace
