// The message queue: posting and retrieving in order, filters, the quit message, sends between
// threads (blocking, served while waiting, no deadlock), timers on the layer's clock, and
// registered messages.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "message_queue.h"
#include "temp_root.h"
#include "win32.h"
#include "zv/clock.h"

namespace {

std::atomic<DWORD> lastThread{0};

LRESULT CALLBACK recordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER + 7) {
        lastThread = GetCurrentThreadId();
        return static_cast<LRESULT>(wParam * 2);
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

class MessageQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSA wc{};
        wc.lpfnWndProc = recordingProc;
        wc.lpszClassName = "QueueTest";
        RegisterClassA(&wc);
    }
    HWND makeWindow() { return CreateWindowExA(0, "QueueTest", "q", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr); }
    // True once a thread has a send waiting for it (it has not been served yet).
    static bool sendPending(DWORD thread) {
        auto queue = zv::win::queueOfThread(thread);
        std::lock_guard lock(queue->mutex);
        return !queue->incoming.empty();
    }
    zv::testing::TempRoot root;
};

TEST_F(MessageQueueTest, PostedMessagesComeBackInOrderAndPeekCanLeaveThem) {
    HWND w = makeWindow();
    ASSERT_TRUE(w);
    for (UINT i = 1; i <= 3; ++i) ASSERT_TRUE(PostMessageA(w, WM_USER + i, i, -static_cast<LPARAM>(i)));
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, WM_USER + 1u);
    for (UINT i = 1; i <= 3; ++i) {
        ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(msg.hwnd, w);
        EXPECT_EQ(msg.message, WM_USER + i);
        EXPECT_EQ(msg.wParam, i);
        EXPECT_EQ(msg.lParam, -static_cast<LPARAM>(i));
    }
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    DestroyWindow(w);
}

TEST_F(MessageQueueTest, FiltersSelectByRangeAndWindow) {
    HWND a = makeWindow(), b = makeWindow();
    PostMessageA(a, WM_USER + 1, 0, 0);
    PostMessageA(b, WM_USER + 2, 0, 0);
    PostThreadMessageA(GetCurrentThreadId(), WM_USER + 3, 0, 0);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, b, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER + 2u);
    ASSERT_TRUE(PeekMessageA(&msg, reinterpret_cast<HWND>(static_cast<intptr_t>(-1)), 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER + 3u);
    EXPECT_EQ(msg.hwnd, nullptr);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_USER + 2, WM_USER + 5, PM_REMOVE));
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_USER, WM_USER + 1, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, a);
    DestroyWindow(a);
    DestroyWindow(b);
}

TEST_F(MessageQueueTest, QuitComesAfterThePostedMessagesWithItsCode) {
    HWND w = makeWindow();
    PostQuitMessage(7);
    PostMessageA(w, WM_USER + 1, 0, 0);
    MSG msg;
    EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), TRUE);
    EXPECT_EQ(msg.message, WM_USER + 1u);
    EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), FALSE);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 7u);
    DestroyWindow(w);
}

TEST_F(MessageQueueTest, MessagesPostedToADestroyedWindowAreDropped) {
    HWND w = makeWindow();
    PostMessageA(w, WM_USER + 1, 0, 0);
    DestroyWindow(w);
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_USER, WM_USER + 10, PM_REMOVE));
    EXPECT_FALSE(PostMessageA(w, WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(MessageQueueTest, ASendFromAnotherThreadWaitsUntilTheOwnerServesIt) {
    HWND w = makeWindow();
    DWORD me = GetCurrentThreadId();
    std::atomic<bool> returned{false};
    LRESULT result = 0;
    std::thread worker([&] {
        result = SendMessageA(w, WM_USER + 7, 21, 0);
        returned = true;
    });
    while (!sendPending(me)) std::this_thread::yield();
    EXPECT_FALSE(returned);  // nobody has served it yet
    MSG msg;
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);  // serving happens while looking at the queue
    worker.join();
    EXPECT_TRUE(returned);
    EXPECT_EQ(result, 42);
    EXPECT_EQ(lastThread.load(), me);  // the procedure ran on the window's own thread
    DestroyWindow(w);
}

// Thread A sends to B's window; B's procedure sends back to A's window while A waits: A serves
// it inside its own SendMessageA.
HWND crossTarget = nullptr;
LRESULT CALLBACK forwardingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER + 9) return SendMessageA(crossTarget, WM_USER + 7, wParam + 1, 0) + 1;
    return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(MessageQueueTest, TwoThreadsSendingToEachOtherDoNotDeadlock) {
    HWND mine = makeWindow();
    crossTarget = mine;
    WNDCLASSA wc{};
    wc.lpfnWndProc = forwardingProc;
    wc.lpszClassName = "Forwarding";
    RegisterClassA(&wc);
    std::atomic<HWND> theirs{nullptr};
    std::atomic<bool> stop{false};
    std::thread other([&] {
        theirs = CreateWindowExA(0, "Forwarding", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
        MSG msg;
        // The WM_NULL that ends the loop is posted after `stop` is set: waiting first, then
        // draining, cannot miss it.
        while (!stop) {
            WaitMessage();
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        }
        DestroyWindow(theirs);
    });
    while (!theirs) std::this_thread::yield();
    EXPECT_EQ(SendMessageA(theirs, WM_USER + 9, 10, 0), 2 * 11 + 1);
    stop = true;
    PostMessageA(theirs, WM_NULL, 0, 0);
    other.join();
    DestroyWindow(mine);
}

TEST_F(MessageQueueTest, ASendToAWindowOfAnEndedThreadFails) {
    HWND orphan = nullptr;
    std::thread t([&] { orphan = makeWindow(); });
    t.join();
    EXPECT_FALSE(IsWindow(orphan));
    EXPECT_EQ(SendMessageA(orphan, WM_USER + 7, 1, 0), 0);
}

TEST_F(MessageQueueTest, TimersFireOnTheLayersClock) {
    zv::FakeClock fake;
    zv::setClock(&fake);
    HWND w = makeWindow();
    ASSERT_EQ(SetTimer(w, 5, 1500, nullptr), 5u);
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
    fake.advance(1499);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
    fake.advance(1);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, w);
    EXPECT_EQ(msg.wParam, 5u);
    // One WM_TIMER per period however long the program was away.
    fake.advance(10 * 1500);
    EXPECT_TRUE(PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
    // Setting the timer again replaces its period.
    SetTimer(w, 5, 3000, nullptr);
    fake.advance(1500);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
    EXPECT_TRUE(KillTimer(w, 5));
    EXPECT_FALSE(KillTimer(w, 5));
    fake.advance(5000);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
    DestroyWindow(w);
    zv::setClock(nullptr);
}

int timerCalls = 0;
void CALLBACK countingTimer(HWND, UINT, UINT_PTR, DWORD) { ++timerCalls; }

TEST_F(MessageQueueTest, AThreadTimerCallsItsProcedureThroughDispatch) {
    zv::FakeClock fake;
    zv::setClock(&fake);
    UINT_PTR id = SetTimer(nullptr, 0, 100, countingTimer);
    ASSERT_NE(id, 0u);
    fake.advance(100);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
    DispatchMessageA(&msg);
    EXPECT_EQ(timerCalls, 1);
    KillTimer(nullptr, id);
    zv::setClock(nullptr);
}

TEST_F(MessageQueueTest, RegisteredMessagesAreTheSameForTheSameNameWhateverItsCase) {
    UINT a = RegisterWindowMessageA("RasDialEvent");
    EXPECT_GE(a, 0xC000u);
    EXPECT_LE(a, 0xFFFFu);
    EXPECT_EQ(RegisterWindowMessageA("RASDIALEVENT"), a);
    EXPECT_NE(RegisterWindowMessageA("TaskbarCreated"), a);
    EXPECT_EQ(RegisterWindowMessageA(""), 0u);
}

}  // namespace
