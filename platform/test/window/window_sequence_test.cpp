// Message sequences of windows: creation, showing and activation, focus, enabling, placement
// and destruction, compared message by message with tables.
#include <gtest/gtest.h>

#include "message_sequence.h"
#include "temp_root.h"
#include "win32.h"

namespace {

using zv::testing::Delivery;
using zv::testing::Expected;

bool refuseResize = false;

LRESULT CALLBACK plainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_WINDOWPOSCHANGING && refuseResize) reinterpret_cast<WINDOWPOS*>(lParam)->flags |= SWP_NOSIZE;
    return DefWindowProcA(window, message, wParam, lParam);
}

class WindowSequenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSA wc{};
        wc.lpfnWndProc = plainProc;
        wc.lpszClassName = "SequenceTest";
        RegisterClassA(&wc);
        refuseResize = false;
        log.ignore({WM_GETTEXT, WM_GETTEXTLENGTH, WM_SETCURSOR});
    }
    zv::testing::TempRoot root;
    zv::testing::MessageLog log;
};

TEST_F(WindowSequenceTest, CreatingAVisibleTopLevelWindowActivatesIt) {
    // The handle is not known before creation: name it from inside the first message.
    static zv::testing::MessageLog* current;
    current = &log;
    struct Hook {
        static LRESULT CALLBACK proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
            if (m == WM_NCCREATE) current->name(w, "main");
            return DefWindowProcA(w, m, wp, lp);
        }
    };
    // The first message is recorded only once the window has a name: start the table after it.
    WNDCLASSA wc{};
    wc.lpfnWndProc = Hook::proc;
    wc.lpszClassName = "SequenceHook";
    RegisterClassA(&wc);
    HWND w = CreateWindowExA(0, "SequenceHook", "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 20, 400, 300, nullptr,
                             nullptr, nullptr, nullptr);
    ASSERT_TRUE(w);
    EXPECT_SEQUENCE(log, {
        {"main", WM_CREATE},
        {"main", WM_SIZE, SIZE_RESTORED},
        {"main", WM_MOVE},
        {"main", WM_SHOWWINDOW, TRUE},
        {"main", WM_WINDOWPOSCHANGING},
        {"main", WM_NCACTIVATE, TRUE},
        {"main", WM_ACTIVATE, WA_ACTIVE, 0},
        {"main", WM_SETFOCUS, 0},
        {"main", WM_WINDOWPOSCHANGED},
    });
    EXPECT_EQ(GetActiveWindow(), w);
    EXPECT_EQ(GetFocus(), w);
    DestroyWindow(w);
}

TEST_F(WindowSequenceTest, FocusMovesWithKillFocusThenSetFocus) {
    HWND main = CreateWindowExA(0, "SequenceTest", "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, nullptr,
                                nullptr, nullptr, nullptr);
    HWND a = CreateWindowExA(0, "SequenceTest", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, main, reinterpret_cast<HMENU>(1),
                             nullptr, nullptr);
    HWND b = CreateWindowExA(0, "SequenceTest", "", WS_CHILD | WS_VISIBLE, 0, 20, 10, 10, main, reinterpret_cast<HMENU>(2),
                             nullptr, nullptr);
    SetFocus(a);
    log.name(a, "a");
    log.name(b, "b");
    log.name(main, "main");
    EXPECT_EQ(SetFocus(b), a);
    EXPECT_SEQUENCE(log, {
        {"a", WM_KILLFOCUS, reinterpret_cast<WPARAM>(b)},
        {"b", WM_SETFOCUS, reinterpret_cast<WPARAM>(a)},
    });
    // Disabling the focus window takes the focus away first.
    EnableWindow(b, FALSE);
    EXPECT_SEQUENCE(log, {
        {"b", WM_KILLFOCUS, 0},
        {"b", WM_ENABLE, FALSE},
    });
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(SetFocus(b), nullptr);  // a disabled window cannot take the focus
    EXPECT_EQ(GetFocus(), nullptr);
    DestroyWindow(main);
}

TEST_F(WindowSequenceTest, ARefusedResizeKeepsTheSize) {
    HWND w = CreateWindowExA(0, "SequenceTest", "Main", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr, nullptr,
                             nullptr);
    log.name(w, "main");
    SetWindowPos(w, nullptr, 0, 0, 500, 200, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(r.right - r.left, 500);
    EXPECT_SEQUENCE(log, {
        {"main", WM_WINDOWPOSCHANGING},
        {"main", WM_GETMINMAXINFO},
        {"main", WM_WINDOWPOSCHANGED},
        {"main", WM_SIZE, SIZE_RESTORED},
    });
    refuseResize = true;
    SetWindowPos(w, nullptr, 0, 0, 100, 100, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    GetWindowRect(w, &r);
    EXPECT_EQ(r.right - r.left, 500);
    EXPECT_SEQUENCE(log, {
        {"main", WM_WINDOWPOSCHANGING},
        {"main", WM_WINDOWPOSCHANGED},
    });
    DestroyWindow(w);
}

TEST_F(WindowSequenceTest, DestroyingAWindowDestroysItsChildrenAfterIt) {
    HWND main = CreateWindowExA(0, "SequenceTest", "Main", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr,
                                nullptr, nullptr);
    HWND child = CreateWindowExA(WS_EX_NOPARENTNOTIFY, "SequenceTest", "", WS_CHILD, 0, 0, 10, 10, main,
                                 reinterpret_cast<HMENU>(5), nullptr, nullptr);
    log.name(main, "main");
    log.name(child, "child");
    DestroyWindow(main);
    EXPECT_SEQUENCE(log, {
        {"main", WM_DESTROY},
        {"child", WM_DESTROY},
        {"child", WM_NCDESTROY},
        {"main", WM_NCDESTROY},
    });
    EXPECT_FALSE(IsWindow(main));
    EXPECT_FALSE(IsWindow(child));
}

TEST_F(WindowSequenceTest, ActivationMovesBetweenTopLevelWindows) {
    HWND one = CreateWindowExA(0, "SequenceTest", "One", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100, nullptr,
                               nullptr, nullptr, nullptr);
    HWND two = CreateWindowExA(0, "SequenceTest", "Two", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100, nullptr,
                               nullptr, nullptr, nullptr);
    ASSERT_EQ(GetActiveWindow(), two);
    log.name(one, "one");
    log.name(two, "two");
    SetActiveWindow(one);
    EXPECT_SEQUENCE(log, {
        {"two", WM_NCACTIVATE, FALSE},
        {"two", WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(one)},
        {"one", WM_NCACTIVATE, TRUE},
        {"one", WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(two)},
        {"two", WM_KILLFOCUS, reinterpret_cast<WPARAM>(one)},
        {"one", WM_SETFOCUS, reinterpret_cast<WPARAM>(two)},
    });
    // Hiding the active window activates the next one.
    ShowWindow(one, SW_HIDE);
    EXPECT_EQ(GetActiveWindow(), two);
    DestroyWindow(one);
    DestroyWindow(two);
}

TEST_F(WindowSequenceTest, ClosingByDefaultDestroys) {
    HWND w = CreateWindowExA(0, "SequenceTest", "Main", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr, nullptr,
                             nullptr);
    log.name(w, "main");
    PostMessageA(w, WM_CLOSE, 0, 0);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    EXPECT_SEQUENCE(log, {
        {"main", WM_CLOSE, std::nullopt, std::nullopt, Delivery::Posted},
        {"main", WM_DESTROY},
        {"main", WM_NCDESTROY},
    });
    EXPECT_FALSE(IsWindow(w));
}

TEST_F(WindowSequenceTest, TextRectanglesAndMetricsFollowTheCellGrid) {
    HWND w = CreateWindowExA(0, "SequenceTest", "Title", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, 0, 0, 400, 300,
                             nullptr, nullptr, nullptr, nullptr);
    char text[8];
    EXPECT_EQ(GetWindowTextA(w, text, sizeof text), 5);
    EXPECT_STREQ(text, "Title");
    EXPECT_EQ(GetWindowTextA(w, text, 3), 2);  // cut to the buffer
    EXPECT_STREQ(text, "Ti");
    RECT client;
    GetClientRect(w, &client);
    EXPECT_EQ(client.right, 400 - 2 * GetSystemMetrics(SM_CXFIXEDFRAME));
    EXPECT_EQ(client.bottom, 300 - 2 * GetSystemMetrics(SM_CYFIXEDFRAME) - GetSystemMetrics(SM_CYCAPTION));
    EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), 16);
    EXPECT_EQ(GetSystemMetrics(SM_CXEDGE), 8);
    RECT work;
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
    EXPECT_EQ(work.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_LT(work.bottom, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(192, 192, 192));
    EXPECT_NE(GetStockObject(WHITE_BRUSH), nullptr);
    EXPECT_NE(GetStockObject(WHITE_BRUSH), GetStockObject(LTGRAY_BRUSH));
    EXPECT_TRUE(DeleteObject(GetStockObject(WHITE_BRUSH)));
    DestroyWindow(w);
}

TEST_F(WindowSequenceTest, MovingThePointerAsksTheWindowUnderItForItsCursor) {
    struct Cursor {
        static LRESULT CALLBACK proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
            if (m == WM_SETCURSOR) {
                SetCursor(LoadCursorA(nullptr, IDC_WAIT));
                return TRUE;
            }
            return DefWindowProcA(w, m, wp, lp);
        }
    };
    WNDCLASSA wc{};
    wc.lpfnWndProc = Cursor::proc;
    wc.lpszClassName = "CursorTest";
    RegisterClassA(&wc);
    HWND w = CreateWindowExA(0, "CursorTest", "", WS_POPUP | WS_VISIBLE, 100, 100, 200, 100, nullptr, nullptr, nullptr,
                             nullptr);
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    SetCursorPos(150, 150);
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_WAIT));
    POINT p;
    GetCursorPos(&p);
    EXPECT_EQ(p.x, 150);
    DestroyWindow(w);
}

}  // namespace
