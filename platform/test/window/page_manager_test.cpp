// The wizard's page manager as the window layer must carry it: modeless child dialogs in one
// main window, every page dialog's messages routed through one shared dialog procedure, the
// message loop offering each message to every page's dialog handling, and the pass-through
// rule: a page's onNext posts WM_COMMAND 121 to its neighbour's dialog and returns true; the
// neighbour becomes current and then runs its own Next when the posted command arrives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "message_sequence.h"
#include "temp_root.h"
#include "test_ids.h"
#include "win32.h"

namespace {

using zv::testing::Delivery;

std::vector<std::string> calls;

struct Page {
    std::string name;
    HWND dialog = nullptr;
    Page* previous = nullptr;
    Page* next = nullptr;
    HWND savedFocus = nullptr;
    bool passOn = false;      // onNext hands the user to the next page
    bool allowNext = true;

    void onShow() {
        calls.push_back(name + ".onShow");
        defaultFocus();
    }
    void onHide() { calls.push_back(name + ".onHide"); }
    bool onNext() {
        calls.push_back(name + ".onNext");
        if (passOn && next) PostMessageA(next->dialog, WM_COMMAND, IDC_NEXT, 0);
        return allowNext;
    }
    void defaultFocus() {
        for (int id : {IDC_NEXT, 122, IDC_BACK, IDCANCEL}) {
            HWND c = GetDlgItem(dialog, id);
            if (c && IsWindowEnabled(c)) {
                if (SendMessageA(c, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessageA(c, EM_SETSEL, 0, -1);
                SetFocus(c);
                return;
            }
        }
    }
    void goNext();
};

struct Manager {
    HWND main = nullptr;
    std::vector<Page*> pages;
    Page* current = nullptr;

    bool showPage(size_t n) {
        if (n > pages.size()) return false;
        for (Page* p : pages) ShowWindow(p->dialog, SW_HIDE);
        Page* p = pages.empty() ? nullptr : pages[0];
        for (size_t i = 1; i < n && p && p->next; ++i) p = p->next;
        if (!p || !p->dialog) return false;
        p->onShow();
        ShowWindow(p->dialog, SW_SHOW);
        current = p;
        return true;
    }
    bool filterDialogMessage(MSG& msg) {
        for (Page* p : pages)
            if (IsDialogMessageA(p->dialog, &msg)) return true;
        return false;
    }
    void activate(bool active) {
        if (!current) return;
        if (active) {
            if (current->savedFocus && IsWindowEnabled(current->savedFocus))
                SetFocus(current->savedFocus);
            else
                current->defaultFocus();
        } else {
            current->savedFocus = GetFocus();
        }
    }
} manager;

void Page::goNext() {
    if (!onNext() || !next) return;
    onHide();
    ShowWindow(dialog, SW_HIDE);
    ShowWindow(next->dialog, SW_SHOW);
    manager.current = next;
    next->onShow();
}

// The shared dialog procedure: the page whose dialog it is, or false before the page is linked.
INT_PTR CALLBACK sharedPageProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    Page* page = nullptr;
    for (Page* p : manager.pages)
        if (p->dialog == dialog) page = p;
    if (!page) return FALSE;
    if (message == WM_COMMAND && LOWORD(wParam) == IDC_NEXT) {
        page->goNext();
        return TRUE;
    }
    return FALSE;
}

LRESULT CALLBACK wizardProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_ACTIVATE) {
        manager.activate(LOWORD(wp) != WA_INACTIVE);
        return 0;
    }
    return DefWindowProcA(w, m, wp, lp);
}

class PageManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        calls.clear();
        WNDCLASSA wc{};
        wc.lpfnWndProc = wizardProc;
        wc.lpszClassName = "TestWizard";
        RegisterClassA(&wc);
        manager = Manager{};
        manager.main = CreateWindowExA(WS_EX_WINDOWEDGE, "TestWizard", "Wizard", WS_VISIBLE | WS_CAPTION | WS_SYSMENU,
                                       CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, nullptr, nullptr, nullptr, nullptr);
        one.name = "one";
        two.name = "two";
        addPage(one, IDD_PAGE_ONE);
        addPage(two, IDD_PAGE_TWO);
        ASSERT_TRUE(manager.showPage(0));
        calls.clear();
    }
    void TearDown() override {
        DestroyWindow(manager.main);
        manager = Manager{};
    }
    void addPage(Page& page, int resource) {
        page.dialog = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(resource), manager.main, sharedPageProc, 0);
        ASSERT_TRUE(page.dialog);
        if (!manager.pages.empty()) {
            page.previous = manager.pages.back();
            manager.pages.back()->next = &page;
        }
        RECT r;
        GetWindowRect(page.dialog, &r);
        SetWindowPos(manager.main, nullptr, 0, 0, r.right - r.left, r.bottom - r.top + GetSystemMetrics(SM_CYCAPTION),
                     SWP_NOMOVE | SWP_NOZORDER);
        manager.pages.push_back(&page);
        manager.current = &page;
    }
    // The wizard's message loop until nothing is left to do.
    void runLoop() {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (manager.filterDialogMessage(msg)) continue;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    zv::testing::TempRoot root;
    zv::testing::MessageLog log;
    Page one, two;
};

TEST_F(PageManagerTest, APagePassesTheUserOnAndTheNeighbourRunsItsOwnNext) {
    one.passOn = true;
    two.allowNext = false;
    log.name(one.dialog, "one");
    log.name(two.dialog, "two");
    log.ignore({WM_GETDLGCODE, WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_SETFOCUS, WM_KILLFOCUS,
                WM_GETTEXT, WM_GETTEXTLENGTH, WM_CTLCOLORDLG, WM_SETCURSOR, WM_ERASEBKGND});
    // The user presses Next on page one.
    SendMessageA(GetDlgItem(one.dialog, IDC_NEXT), BM_CLICK, 0, 0);
    EXPECT_EQ(manager.current, &two);  // the neighbour is current before its own Next runs
    EXPECT_EQ(calls, (std::vector<std::string>{"one.onNext", "one.onHide", "two.onShow"}));
    runLoop();
    EXPECT_EQ(calls, (std::vector<std::string>{"one.onNext", "one.onHide", "two.onShow", "two.onNext"}));
    EXPECT_EQ(manager.current, &two);  // the last page stays: it has no next page
    EXPECT_FALSE(IsWindowVisible(one.dialog));
    EXPECT_TRUE(IsWindowVisible(two.dialog));
    EXPECT_SEQUENCE(log, {
        {"one", WM_COMMAND, MAKEWPARAM(IDC_NEXT, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(one.dialog, IDC_NEXT))},
        {"two", WM_COMMAND, IDC_NEXT, 0, Delivery::Posted},
    });
}

TEST_F(PageManagerTest, APageThatRefusesStaysAndIsNotHidden) {
    one.allowNext = false;
    SendMessageA(GetDlgItem(one.dialog, IDC_NEXT), BM_CLICK, 0, 0);
    runLoop();
    EXPECT_EQ(calls, std::vector<std::string>{"one.onNext"});
    EXPECT_EQ(manager.current, &one);
    EXPECT_TRUE(IsWindowVisible(one.dialog));
}

TEST_F(PageManagerTest, ShowPageZeroAndOneBothShowTheFirstPage) {
    ASSERT_TRUE(manager.showPage(1));
    EXPECT_EQ(manager.current, &one);
    ASSERT_TRUE(manager.showPage(2));
    EXPECT_EQ(manager.current, &two);
    EXPECT_FALSE(manager.showPage(3));
    EXPECT_TRUE(manager.showPage(0));
    EXPECT_EQ(manager.current, &one);
    EXPECT_FALSE(IsWindowVisible(two.dialog));
}

TEST_F(PageManagerTest, KeysOfTheShownPageReachOnlyItsDialog) {
    // Enter on page one's edit field presses page one's default button (Next), not page two's.
    SetFocus(GetDlgItem(one.dialog, IDC_NAME));
    PostMessageA(GetDlgItem(one.dialog, IDC_NAME), WM_KEYDOWN, VK_RETURN, 0);
    runLoop();
    EXPECT_EQ(calls, (std::vector<std::string>{"one.onNext", "one.onHide", "two.onShow"}));
}

TEST_F(PageManagerTest, TheFocusComesBackWhenTheMainWindowIsActivatedAgain) {
    HWND name = GetDlgItem(one.dialog, IDC_NAME);
    SetFocus(name);
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "OtherWindow";
    RegisterClassA(&wc);
    HWND other = CreateWindowExA(0, "OtherWindow", "Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100, nullptr,
                                 nullptr, nullptr, nullptr);
    EXPECT_EQ(GetActiveWindow(), other);
    EXPECT_EQ(one.savedFocus, name);
    SetActiveWindow(manager.main);
    EXPECT_EQ(GetFocus(), name);
    DestroyWindow(other);
}

}  // namespace
