// Menus from the script and by hand, check marks and greying, popup menus, and accelerators.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "automation_actions.h"
#include "message_queue.h"
#include "popup_menus.h"
#include "temp_root.h"
#include "test_ids.h"
#include "win32.h"

namespace {

std::vector<WPARAM> commands;

LRESULT CALLBACK menuOwnerProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_COMMAND) commands.push_back(wp);
    return DefWindowProcA(w, m, wp, lp);
}

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSA wc{};
        wc.lpfnWndProc = menuOwnerProc;
        wc.lpszClassName = "MenuOwner";
        wc.lpszMenuName = MAKEINTRESOURCEA(IDM_MAIN);
        RegisterClassA(&wc);
        window = CreateWindowExA(0, "MenuOwner", "Monitor", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                                 nullptr, nullptr, nullptr);
        commands.clear();
    }
    void TearDown() override { DestroyWindow(window); }
    void pump() {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (accelerators && TranslateAcceleratorA(window, accelerators, &msg)) continue;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    zv::testing::TempRoot root;
    HWND window = nullptr;
    HACCEL accelerators = nullptr;
};

TEST_F(MenuTest, TheClassMenuComesFromTheScript) {
    HMENU bar = GetMenu(window);
    ASSERT_TRUE(bar);
    EXPECT_EQ(GetMenuItemCount(bar), 2);
    HMENU view = GetSubMenu(bar, 1);
    ASSERT_TRUE(view);
    char text[32];
    GetMenuStringA(bar, 1, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "&View");
    EXPECT_EQ(GetMenuItemCount(view), 3);
    EXPECT_EQ(GetMenuState(bar, IDM_VIEW_LOG, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
    EXPECT_EQ(GetMenuState(view, 1, MF_BYPOSITION) & MF_SEPARATOR, static_cast<UINT>(MF_SEPARATOR));
    EXPECT_EQ(GetMenuState(view, 2, MF_BYPOSITION) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));
    // Check marks and greying return the previous state.
    EXPECT_EQ(CheckMenuItem(bar, IDM_VIEW_LOG, MF_BYCOMMAND | MF_UNCHECKED), static_cast<DWORD>(MF_CHECKED));
    EXPECT_EQ(CheckMenuItem(bar, IDM_VIEW_LOG, MF_BYCOMMAND | MF_CHECKED), static_cast<DWORD>(MF_UNCHECKED));
    EXPECT_EQ(EnableMenuItem(bar, IDM_VIEW_VERBOSE, MF_BYCOMMAND | MF_ENABLED), MF_GRAYED);
    EXPECT_EQ(CheckMenuItem(bar, 4242, MF_BYCOMMAND), 0xFFFFFFFFu);
    // Items appended at run time.
    HMENU file = GetSubMenu(bar, 0);
    EXPECT_TRUE(AppendMenuA(file, MF_STRING, 32788, "Exit to &CSC"));
    EXPECT_EQ(GetMenuItemID(file, 1), 32788u);
}

TEST_F(MenuTest, APopupMenuWaitsForAChoice) {
    HMENU popup = CreatePopupMenu();
    AppendMenuA(popup, MF_STRING, 32781, "&Hide window");
    AppendMenuA(popup, MF_STRING | MF_GRAYED, 32786, "&Verbose logging");
    AppendMenuA(popup, MF_STRING, 105, "E&xit");
    std::atomic<bool> stop{false};
    std::thread chooser([&] {
        // Chooses like a user once the menu is open: the greyed item cannot be chosen.
        while (!stop && zv::win::openPopups().empty()) std::this_thread::yield();
        EXPECT_FALSE(zv::win::choosePopupCommand(window, 32786));
        EXPECT_TRUE(zv::win::choosePopupCommand(window, 105));
    });
    BOOL chosen = TrackPopupMenu(popup, TPM_RIGHTALIGN | TPM_BOTTOMALIGN | TPM_RETURNCMD, 100, 100, 0, window, nullptr);
    stop = true;
    chooser.join();
    EXPECT_EQ(chosen, 105);
    // Without TPM_RETURNCMD the choice is posted as WM_COMMAND.
    std::thread second([&] {
        while (zv::win::openPopups().empty()) std::this_thread::yield();
        zv::win::choosePopupCommand(nullptr, 32781);
    });
    EXPECT_TRUE(TrackPopupMenu(popup, TPM_RIGHTBUTTON, 10, 10, 0, window, nullptr));
    second.join();
    pump();
    EXPECT_EQ(commands, std::vector<WPARAM>{MAKEWPARAM(32781, 0)});
    DestroyMenu(popup);
    EXPECT_FALSE(IsMenu(popup));
}

TEST_F(MenuTest, AcceleratorsTurnKeysIntoCommands) {
    accelerators = LoadAcceleratorsA(nullptr, MAKEINTRESOURCEA(IDA_MAIN));
    ASSERT_TRUE(accelerators);
    zv::win::postKey(window, 'N', zv::win::kControl);  // VIRTKEY, CONTROL
    zv::win::postKey(window, 'C', zv::win::kControl);  // "^C": the control character
    zv::win::postKey(window, VK_F5, 0);
    zv::win::postKey(window, VK_OEM_2, zv::win::kAlt);  // "/" with ALT
    zv::win::postKey(window, 'N', 0);                  // no accelerator
    pump();
    std::vector<WPARAM> expected = {MAKEWPARAM(IDC_NEXT, 1), MAKEWPARAM(IDCANCEL, 1), MAKEWPARAM(IDM_VIEW_LOG, 1),
                                    MAKEWPARAM(104, 1)};
    EXPECT_EQ(commands, expected);
    // A command whose menu item is greyed is not sent.
    commands.clear();
    EnableMenuItem(GetMenu(window), IDM_VIEW_LOG, MF_BYCOMMAND | MF_GRAYED);
    zv::win::postKey(window, VK_F5, 0);
    pump();
    EXPECT_TRUE(commands.empty());
    EXPECT_TRUE(DestroyAcceleratorTable(accelerators));
}

}  // namespace
