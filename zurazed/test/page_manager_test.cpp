// The page manager's order of calls, with fake pages that record what is called on them: adding,
// showing, Next and Back with pass-through, closing, the wait cursor, default focus and the focus
// kept across activation.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "page_manager.h"
#include "temp_root.h"
#include "wizard_state.h"
#include "zv/front_end.h"

namespace {

constexpr int kTestPage = 900;
constexpr int kMissingPage = 999;
using Log = std::vector<std::string>;

class FakePage : public zz::WizardPage {
public:
    FakePage(Log& log, std::string name) : log_(log), name_(std::move(name)) {}
    ~FakePage() override { log_.push_back("delete " + name_); }

    void onCreate() override { log_.push_back("onCreate " + name_); }
    void onDestroy() override { log_.push_back("onDestroy " + name_); }
    void onShow() override {
        log_.push_back("onShow " + name_);
        WizardPage::onShow();
    }
    void onHide() override { log_.push_back("onHide " + name_); }
    bool onNext() override {
        log_.push_back("onNext " + name_);
        if (passForward) postCommand(next, 121);
        return allowNext;
    }
    bool onBack() override {
        log_.push_back("onBack " + name_);
        if (passBack) postCommand(previous, 120);
        return allowBack;
    }

    bool allowNext = true;
    bool allowBack = true;
    bool passForward = false;
    bool passBack = false;

private:
    Log& log_;
    std::string name_;
};

LRESULT CALLBACK mainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) zz::wizard().hMainWnd = nullptr;
    return DefWindowProcA(window, message, wParam, lParam);
}

class PageManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        zv::setFrontEnd(zv::makeHeadlessFrontEnd());
        zz::resetWizardState();
        MSG peeked;
        PeekMessageA(&peeked, nullptr, 0, 0, PM_NOREMOVE);
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = mainProc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "PageManagerTestMain";
        RegisterClassA(&windowClass);
        main_ = CreateWindowExA(0, "PageManagerTestMain", "Test", WS_VISIBLE | WS_CAPTION, 0, 0, 0, 0, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
        ASSERT_TRUE(main_);
        zz::wizard().hMainWnd = main_;
        manager_ = std::make_unique<zz::PageManager>();
        manager_->setParent(main_);
        manager_->setInstance(GetModuleHandleA(nullptr));
    }
    void TearDown() override {
        manager_.reset();
        if (IsWindow(main_)) DestroyWindow(main_);
        pump();
    }
    FakePage* add(const std::string& name) {
        auto page = std::make_unique<FakePage>(log_, name);
        if (!manager_->addPage(page.get(), kTestPage, manager_->pageCount())) return nullptr;
        return page.release();
    }
    // Three pages a, b, c, with the first one shown; the log starts empty.
    void threePages() {
        a_ = add("a");
        b_ = add("b");
        c_ = add("c");
        ASSERT_TRUE(a_ && b_ && c_);
        manager_->showPage(0);
        log_.clear();
    }
    // Serves what is queued, the way the wizard's message loop does.
    void pump() {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (manager_ && manager_->filterDialogMessage(&message)) continue;
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
    void command(zz::WizardPage* page, int id) {
        PostMessageA(page->dialog, WM_COMMAND, static_cast<WPARAM>(id), 0);
        pump();
    }
    bool shown(zz::WizardPage* page) { return IsWindowVisible(page->dialog); }

    zv::testing::TempRoot root_;
    HWND main_ = nullptr;
    std::unique_ptr<zz::PageManager> manager_;
    Log log_;
    FakePage* a_ = nullptr;
    FakePage* b_ = nullptr;
    FakePage* c_ = nullptr;
};

TEST_F(PageManagerTest, AddingLinksThePagesInOrder) {
    FakePage* a = add("a");
    FakePage* b = add("b");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(log_, (Log{"onCreate a", "onCreate b"}));
    EXPECT_EQ(manager_->firstPage(), a);
    EXPECT_EQ(manager_->pageCount(), 2);
    EXPECT_EQ(manager_->currentPage(), b);
    EXPECT_EQ(a->index, 0);
    EXPECT_EQ(b->index, 1);
    EXPECT_EQ(a->next, b);
    EXPECT_EQ(b->previous, a);
    EXPECT_EQ(a->previous, nullptr);
    EXPECT_EQ(b->next, nullptr);
    // The main window takes a page's size and the caption.
    RECT page{}, window{};
    GetWindowRect(a->dialog, &page);
    GetWindowRect(main_, &window);
    EXPECT_EQ(window.right - window.left, page.right - page.left);
    EXPECT_EQ(window.bottom - window.top, page.bottom - page.top + GetSystemMetrics(SM_CYCAPTION));
}

TEST_F(PageManagerTest, APageWhoseDialogCannotBeMadeIsNotLinked) {
    FakePage* a = add("a");
    ASSERT_TRUE(a);
    auto missing = std::make_unique<FakePage>(log_, "missing");
    EXPECT_EQ(manager_->addPage(missing.get(), kMissingPage, 1), nullptr);
    EXPECT_EQ(manager_->pageCount(), 1);
    EXPECT_EQ(a->next, nullptr);
    EXPECT_EQ(manager_->currentPage(), a);
    EXPECT_EQ(log_, (Log{"onCreate a"}));
}

TEST_F(PageManagerTest, ShowPageZeroAndOneBothShowTheFirstPage) {
    threePages();
    for (int n : {0, 1}) {
        log_.clear();
        EXPECT_TRUE(manager_->showPage(n));
        EXPECT_EQ(log_, (Log{"onShow a"}));
        EXPECT_TRUE(shown(a_));
        EXPECT_FALSE(shown(b_));
        EXPECT_FALSE(shown(c_));
        EXPECT_EQ(manager_->currentPage(), a_);
    }
    log_.clear();
    EXPECT_TRUE(manager_->showPage(3));
    EXPECT_EQ(log_, (Log{"onShow c"}));
    EXPECT_FALSE(manager_->showPage(4));
}

TEST_F(PageManagerTest, NextLeavesThePageAndShowsTheNextOne) {
    threePages();
    command(a_, 121);
    EXPECT_EQ(log_, (Log{"onNext a", "onHide a", "onShow b"}));
    EXPECT_FALSE(shown(a_));
    EXPECT_TRUE(shown(b_));
    EXPECT_EQ(manager_->currentPage(), b_);
    log_.clear();
    command(b_, 120);
    EXPECT_EQ(log_, (Log{"onBack b", "onHide b", "onShow a"}));
    EXPECT_EQ(manager_->currentPage(), a_);
}

TEST_F(PageManagerTest, APageThatRefusesStaysWithoutBeingHidden) {
    threePages();
    a_->allowNext = false;
    command(a_, 121);
    EXPECT_EQ(log_, (Log{"onNext a"}));
    EXPECT_TRUE(shown(a_));
    EXPECT_EQ(manager_->currentPage(), a_);
    log_.clear();
    a_->allowBack = true;   // the first page has no previous page
    command(a_, 120);
    EXPECT_EQ(log_, (Log{"onBack a"}));
    EXPECT_TRUE(shown(a_));
}

TEST_F(PageManagerTest, NextOnTheLastPageRunsItsOnNextAndStays) {
    threePages();
    manager_->showPage(3);
    log_.clear();
    command(c_, 121);
    EXPECT_EQ(log_, (Log{"onNext c"}));
    EXPECT_EQ(manager_->currentPage(), c_);
    EXPECT_TRUE(shown(c_));
}

TEST_F(PageManagerTest, PassThroughShowsTheNeighbourAndRunsItsOwnNext) {
    threePages();
    a_->passForward = true;   // a passes the user on: its next page runs its own Next at once
    command(a_, 121);
    EXPECT_EQ(log_, (Log{"onNext a", "onHide a", "onShow b", "onNext b", "onHide b", "onShow c"}));
    EXPECT_EQ(manager_->currentPage(), c_);
    EXPECT_TRUE(shown(c_));
    EXPECT_FALSE(shown(b_));
    // A neighbour that refuses stops the pass on itself.
    log_.clear();
    c_->passBack = true;
    b_->allowBack = false;
    command(c_, 120);
    EXPECT_EQ(log_, (Log{"onBack c", "onHide c", "onShow b", "onBack b"}));
    EXPECT_EQ(manager_->currentPage(), b_);
}

TEST_F(PageManagerTest, CancelClosesTheWizardCallingEveryOnDestroyInOrder) {
    threePages();
    command(b_, 2);
    EXPECT_EQ(log_, (Log{"onDestroy a", "onDestroy b", "onDestroy c"}));
    EXPECT_TRUE(zz::wizard().closing);
    EXPECT_FALSE(IsWindow(main_));
}

TEST_F(PageManagerTest, DestroyPagesDoesNotSetClosing) {
    threePages();
    manager_->destroyPages();
    EXPECT_EQ(log_, (Log{"onDestroy a", "onDestroy b", "onDestroy c"}));
    EXPECT_FALSE(zz::wizard().closing);
    EXPECT_FALSE(IsWindow(main_));
}

TEST_F(PageManagerTest, DestroyingTheManagerDeletesThePagesWithoutOnDestroy) {
    threePages();
    manager_.reset();
    EXPECT_EQ(log_, (Log{"delete a", "delete b", "delete c"}));
}

TEST_F(PageManagerTest, TheWaitCursorShowsWhileBusy) {
    threePages();
    HCURSOR wait = LoadCursorA(nullptr, IDC_WAIT);
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    zz::wizard().busy = true;
    for (zz::WizardPage* page : {static_cast<zz::WizardPage*>(a_), static_cast<zz::WizardPage*>(b_)}) {
        EXPECT_TRUE(SendMessageA(page->dialog, WM_SETCURSOR, reinterpret_cast<WPARAM>(page->dialog), HTCLIENT));
        EXPECT_EQ(GetCursor(), wait);
    }
    zz::wizard().busy = false;
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    SendMessageA(a_->dialog, WM_SETCURSOR, reinterpret_cast<WPARAM>(a_->dialog), HTCLIENT);
    EXPECT_NE(GetCursor(), wait);
}

TEST_F(PageManagerTest, DefaultFocusGoesToTheFirstEnabledNavigationButton) {
    threePages();
    struct Row {
        std::vector<int> disabled;
        int focused;
    };
    const Row rows[] = {{{}, 121}, {{121}, 122}, {{121, 122}, 120}, {{121, 122, 120}, 2}};
    for (const Row& row : rows) {
        for (int id : {121, 122, 120, 2}) EnableWindow(GetDlgItem(b_->dialog, id), TRUE);
        for (int id : row.disabled) EnableWindow(GetDlgItem(b_->dialog, id), FALSE);
        manager_->showPage(2);
        EXPECT_EQ(GetFocus(), GetDlgItem(b_->dialog, row.focused)) << row.focused;
    }
}

TEST_F(PageManagerTest, TheFocusComesBackAfterTheMainWindowWasInactive) {
    threePages();
    HWND field = GetDlgItem(a_->dialog, 1016);
    SetFocus(field);
    manager_->activate(false);
    SetFocus(GetDlgItem(a_->dialog, 2));
    manager_->activate(true);
    EXPECT_EQ(GetFocus(), field);
    // A saved control that has been disabled meanwhile gives way to the first enabled button.
    manager_->activate(false);
    EnableWindow(field, FALSE);
    SetFocus(GetDlgItem(a_->dialog, 2));
    manager_->activate(true);
    EXPECT_EQ(GetFocus(), GetDlgItem(a_->dialog, 121));
}

}  // namespace
