// Worker threads and the windows of the main thread: a worker's sends block until the main
// thread serves them, and a worker's modal dialog owned by a page leaves the main window's
// thread free to serve its own messages.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "automation_actions.h"
#include "message_queue.h"
#include "temp_root.h"
#include "test_ids.h"
#include "win32.h"

namespace {

INT_PTR CALLBACK quietProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

LRESULT CALLBACK mainProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_USER + 5) return static_cast<LRESULT>(wp + 1);
    return DefWindowProcA(w, m, wp, lp);
}

class ThreadTest : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSA wc{};
        wc.lpfnWndProc = mainProc;
        wc.lpszClassName = "ThreadMain";
        RegisterClassA(&wc);
        main = CreateWindowExA(0, "ThreadMain", "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 700, 500, nullptr,
                               nullptr, nullptr, nullptr);
        page = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(IDD_PAGE_TWO), main, quietProc, 0);
        ShowWindow(page, SW_SHOW);
    }
    void TearDown() override { DestroyWindow(main); }
    static bool sendWaiting() {
        auto queue = zv::win::queueOfThread(GetCurrentThreadId());
        std::lock_guard lock(queue->mutex);
        return !queue->incoming.empty();
    }
    static void pump() {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    zv::testing::TempRoot root;
    HWND main = nullptr;
    HWND page = nullptr;
};

TEST_F(ThreadTest, AWorkersSendsBlockUntilTheMainThreadServesThem) {
    HWND bar = GetDlgItem(page, IDC_PROGRESS);
    HWND status = GetDlgItem(page, IDC_STATUS);
    std::atomic<int> step{0};
    LRESULT previous = -1, setText = -1;
    std::thread worker([&] {
        previous = SendMessageA(bar, PBM_SETPOS, 35, 0);
        step = 1;
        setText = SendMessageA(status, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(" Modem found."));
        step = 2;
    });
    // The first send waits in the main thread's queue: the worker has not gone on.
    while (!sendWaiting()) std::this_thread::yield();
    EXPECT_EQ(step, 0);
    EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 0);
    // Serving the first lets the worker go on to the second, which waits in turn.
    ASSERT_TRUE(zv::win::serveOneIncomingSend(*zv::win::currentQueue()));
    while (step < 1) std::this_thread::yield();
    while (!sendWaiting()) std::this_thread::yield();
    EXPECT_EQ(step, 1);
    EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 35);
    pump();
    worker.join();
    EXPECT_EQ(step, 2);
    EXPECT_EQ(previous, 0);
    EXPECT_EQ(setText, TRUE);
    char text[32];
    GetWindowTextA(status, text, sizeof text);
    EXPECT_STREQ(text, " Modem found.");
}

TEST_F(ThreadTest, AWorkersModalDialogLeavesTheMainThreadResponsive) {
    struct Protocol {
        static INT_PTR CALLBACK proc(HWND d, UINT m, WPARAM wp, LPARAM) {
            if (m == WM_INITDIALOG) return TRUE;
            if (m == WM_COMMAND && (LOWORD(wp) == 1100 || LOWORD(wp) == 1101)) {
                EndDialog(d, LOWORD(wp));
                return TRUE;
            }
            return FALSE;
        }
    };
    std::atomic<INT_PTR> result{0};
    std::atomic<bool> done{false};
    std::thread worker([&] {
        // Owned by the page: the page's top-level window (the main window) is the owner.
        result = DialogBoxParamA(nullptr, MAKEINTRESOURCEA(IDD_QUESTION), page, Protocol::proc, 0);
        done = true;
    });
    // While the dialog is open the main thread serves its own window: a third thread's send is
    // answered at once, and the main window is disabled behind the dialog.
    HWND dialog = nullptr;
    while (!dialog || !IsWindowVisible(dialog)) {  // made, then shown by its modal loop
        pump();
        dialog = FindWindowA("#32770", "Question");
    }
    EXPECT_EQ(GetWindow(dialog, GW_OWNER), main);
    std::atomic<LRESULT> answer{0};
    std::thread third([&] { answer = SendMessageA(main, WM_USER + 5, 41, 0); });
    while (answer == 0) pump();
    third.join();
    EXPECT_EQ(answer, 42);
    EXPECT_FALSE(IsWindowEnabled(main));
    EXPECT_FALSE(done);
    // The user presses "&PPP".
    EXPECT_TRUE(zv::win::automationClick(dialog, 1101).ok);
    while (!done) pump();
    worker.join();
    EXPECT_EQ(result, 1101);
    EXPECT_TRUE(IsWindowEnabled(main));
    EXPECT_FALSE(IsWindow(dialog));
}

}  // namespace
