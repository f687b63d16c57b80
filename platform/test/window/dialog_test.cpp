// Dialogs from the test resource script: creation, WM_INITDIALOG, the dialog manager's
// keyboard (Tab, arrows in a group, Enter, Escape, mnemonics), modal dialogs and message boxes.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "automation_actions.h"
#include "message_queue.h"
#include "message_sequence.h"
#include "temp_root.h"
#include "test_ids.h"
#include "win32.h"
#include "zv/message_box_hook.h"
#include "zv/ui_automation.h"

namespace {

using zv::testing::Delivery;

LPARAM initParam = 0;
std::vector<WPARAM> commands;

INT_PTR CALLBACK pageProc(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        initParam = lParam;
        return TRUE;
    }
    if (message == WM_COMMAND) {
        commands.push_back(wParam);
        return TRUE;
    }
    return FALSE;
}

LRESULT CALLBACK mainProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcA(w, m, wp, lp); }

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSA wc{};
        wc.lpfnWndProc = mainProc;
        wc.lpszClassName = "DialogTestMain";
        RegisterClassA(&wc);
        main = CreateWindowExA(0, "DialogTestMain", "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 700, 500, nullptr,
                               nullptr, nullptr, nullptr);
        commands.clear();
    }
    void TearDown() override { DestroyWindow(main); }

    HWND page() {
        HWND p = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_PAGE_ONE), main, pageProc, 77);
        ShowWindow(p, SW_SHOW);
        return p;
    }
    // Delivers a key as the keyboard would, through the dialog manager.
    void key(HWND dialog, UINT vk, uint8_t modifiers = 0) {
        zv::win::postKey(GetFocus() ? GetFocus() : dialog, vk, modifiers);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (!IsDialogMessageA(dialog, &msg)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
        }
    }
    zv::testing::TempRoot root;
    HWND main = nullptr;
};

TEST_F(DialogTest, ADialogIsMadeFromItsTemplate) {
    HWND p = page();
    ASSERT_TRUE(p);
    EXPECT_EQ(initParam, 77);
    char name[32];
    GetClassNameA(p, name, sizeof name);
    EXPECT_STREQ(name, "#32770");
    EXPECT_EQ(GetParent(p), main);
    RECT r;
    GetWindowRect(p, &r);
    EXPECT_EQ(r.right - r.left, 630);  // 315 dialog units of 8-pixel characters
    EXPECT_EQ(r.bottom - r.top, 360);
    HWND next = GetDlgItem(p, IDC_NEXT);
    ASSERT_TRUE(next);
    GetClassNameA(next, name, sizeof name);
    EXPECT_STREQ(name, "Button");
    char text[32];
    GetDlgItemTextA(p, IDC_NEXT, text, sizeof text);
    EXPECT_STREQ(text, "&Next >");
    EXPECT_EQ(SendMessageA(next, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
    EXPECT_EQ(LOWORD(SendMessageA(p, DM_GETDEFID, 0, 0)), IDC_NEXT);
    // The icon static loaded the check mark named in the script.
    HANDLE icon = reinterpret_cast<HANDLE>(SendDlgItemMessageA(p, IDC_LOGO, STM_GETIMAGE, IMAGE_ICON, 0));
    EXPECT_NE(icon, nullptr);
    // WM_INITDIALOG answered TRUE: the dialog gives the focus to its first tab stop.
    SetFocus(p);
    EXPECT_EQ(GetFocus(), GetDlgItem(p, IDC_NAME));
    EXPECT_EQ(GetDlgItem(p, 9999), nullptr);
    DestroyWindow(p);
}

TEST_F(DialogTest, TabMovesThroughTheTabStopsAndSelectsEditText) {
    HWND p = page();
    SetDlgItemTextA(p, IDC_NAME, "Alice");
    SetFocus(GetDlgItem(p, IDC_NAME));
    HWND expected[] = {GetDlgItem(p, IDC_OPTION_A), GetDlgItem(p, IDC_AGREE), GetDlgItem(p, IDC_BACK),
                       GetDlgItem(p, IDC_NEXT),     GetDlgItem(p, IDCANCEL),  GetDlgItem(p, IDC_NAME)};
    for (HWND h : expected) {
        key(p, VK_TAB);
        EXPECT_EQ(GetFocus(), h);
    }
    DWORD start = 1, end = 0;
    SendDlgItemMessageA(p, IDC_NAME, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 5u);  // all the text is selected when the field is reached with Tab
    key(p, VK_TAB, zv::win::kShift);
    EXPECT_EQ(GetFocus(), GetDlgItem(p, IDCANCEL));
    DestroyWindow(p);
}

TEST_F(DialogTest, ArrowsMoveWithinARadioGroupAndCheckTheButton) {
    HWND p = page();
    SetFocus(GetDlgItem(p, IDC_OPTION_A));
    commands.clear();
    key(p, VK_DOWN);
    EXPECT_EQ(GetFocus(), GetDlgItem(p, IDC_OPTION_B));
    EXPECT_EQ(IsDlgButtonChecked(p, IDC_OPTION_B), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(IsDlgButtonChecked(p, IDC_OPTION_A), static_cast<UINT>(BST_UNCHECKED));
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0], MAKEWPARAM(IDC_OPTION_B, BN_CLICKED));
    key(p, VK_DOWN);  // the group wraps around
    EXPECT_EQ(GetFocus(), GetDlgItem(p, IDC_OPTION_A));
    EXPECT_EQ(IsDlgButtonChecked(p, IDC_OPTION_A), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(IsDlgButtonChecked(p, IDC_OPTION_B), static_cast<UINT>(BST_UNCHECKED));
    DestroyWindow(p);
}

TEST_F(DialogTest, EnterPressesTheDefaultButtonAndEscapeCancels) {
    HWND p = page();
    SetFocus(GetDlgItem(p, IDC_NAME));
    commands.clear();
    key(p, VK_RETURN);
    key(p, VK_ESCAPE);
    SetFocus(GetDlgItem(p, IDC_BACK));
    key(p, VK_RETURN);  // a focused push button is pressed itself
    std::vector<WPARAM> expected = {MAKEWPARAM(IDC_NEXT, BN_CLICKED), MAKEWPARAM(IDCANCEL, BN_CLICKED),
                                    MAKEWPARAM(IDC_BACK, BN_CLICKED)};
    std::erase_if(commands, [](WPARAM w) { return HIWORD(w) != BN_CLICKED; });  // EN_KILLFOCUS and such
    EXPECT_EQ(commands, expected);
    DestroyWindow(p);
}

TEST_F(DialogTest, MnemonicsFocusAndPressControls) {
    HWND p = page();
    SetFocus(GetDlgItem(p, IDC_NEXT));
    key(p, 'N', zv::win::kAlt);  // the label "&Name:" hands over to the edit field after it
    EXPECT_EQ(GetFocus(), GetDlgItem(p, IDC_NAME));
    commands.clear();
    key(p, 'G', zv::win::kAlt);  // "I a&gree"
    EXPECT_EQ(IsDlgButtonChecked(p, IDC_AGREE), static_cast<UINT>(BST_CHECKED));
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.back(), MAKEWPARAM(IDC_AGREE, BN_CLICKED));
    DestroyWindow(p);
}

TEST_F(DialogTest, AModalDialogDisablesItsOwnerAndReturnsTheEndDialogValue) {
    struct Question {
        static INT_PTR CALLBACK proc(HWND d, UINT m, WPARAM wp, LPARAM) {
            if (m == WM_INITDIALOG) {
                EXPECT_FALSE(IsWindowEnabled(GetWindow(d, GW_OWNER)));
                PostMessageA(d, WM_COMMAND, MAKEWPARAM(1101, BN_CLICKED), 0);
                return TRUE;
            }
            if (m == WM_COMMAND && (LOWORD(wp) == 1100 || LOWORD(wp) == 1101)) {
                EndDialog(d, LOWORD(wp));
                return TRUE;
            }
            return FALSE;
        }
    };
    HWND p = page();
    INT_PTR result = DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_QUESTION), p, Question::proc, 0);
    EXPECT_EQ(result, 1101);
    EXPECT_TRUE(IsWindowEnabled(main));
    EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(4242), main, Question::proc, 0), -1);
    DestroyWindow(p);
}

TEST_F(DialogTest, AMessageBoxIsAnsweredByTheTestHandler) {
    std::string seen;
    zv::setMessageBoxHandler([&](void*, const std::string& text, const std::string& caption, UINT type) {
        seen = caption + ": " + text;
        return (type & MB_TYPEMASK) == MB_YESNO ? IDNO : IDOK;
    });
    EXPECT_EQ(MessageBoxA(main, "Proceed?", "Setup", MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(seen, "Setup: Proceed?");
    zv::setMessageBoxHandler(nullptr);
}

TEST_F(DialogTest, AMessageBoxWithoutAHandlerIsAModalDialogThatAutomationAnswers) {
    std::atomic<int> answer{-1};
    std::thread asker([&] { answer = MessageBoxA(nullptr, "Save the changes?", "Toolkit ", MB_YESNO); });
    // Waits until the box exists (the asking thread runs on its own), then answers it as a user.
    std::string boxes;
    for (int i = 0; i < 2000; ++i) {
        MSG msg;  // this thread's main window hears of the activation change meanwhile
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        boxes = zv::automation::messageBoxes().json;
        if (boxes.find("Save the changes?") != std::string::npos) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_NE(boxes.find("\"caption\": \"Toolkit \""), std::string::npos) << boxes;
    EXPECT_NE(boxes.find("\"buttons\": [\"yes\", \"no\"]"), std::string::npos) << boxes;
    size_t at = boxes.find("\"handle\": \"");
    ASSERT_NE(at, std::string::npos);
    HWND box = reinterpret_cast<HWND>(std::stoull(boxes.substr(at + 11), nullptr, 16));
    EXPECT_FALSE(zv::automation::answerMessageBox(box, "ok").ok);  // no such button
    EXPECT_TRUE(zv::automation::answerMessageBox(box, "no").ok);
    while (answer == -1) {  // the main window is activated again: this thread serves it
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        std::this_thread::yield();
    }
    asker.join();
    EXPECT_EQ(answer, IDNO);
    EXPECT_FALSE(IsWindow(box));
}

TEST_F(DialogTest, StringsComeFromTheScript) {
    char buffer[64];
    EXPECT_EQ(LoadStringA(nullptr, IDS_TITLE, buffer, sizeof buffer), 12);
    EXPECT_STREQ(buffer, "Window tests");
    EXPECT_EQ(LoadStringA(nullptr, IDS_QUOTED, buffer, sizeof buffer), 20);
    EXPECT_STREQ(buffer, "Say \"hello\"\r\nthen go");
    EXPECT_EQ(LoadStringA(nullptr, IDS_TITLE, buffer, 7), 6);  // cut to the buffer
    EXPECT_STREQ(buffer, "Window");
    EXPECT_EQ(LoadStringA(nullptr, 9999, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
}

TEST_F(DialogTest, ImagesComeFromTheScriptAtTheSizeAsked) {
    HANDLE icon = LoadImageA(nullptr, MAKEINTRESOURCEA(IDI_CHECK), IMAGE_ICON, 16, 16, 0);
    ASSERT_NE(icon, nullptr);
    HBITMAP bitmap = LoadBitmapA(nullptr, MAKEINTRESOURCEA(IDB_CHECK));
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(LoadImageA(nullptr, MAKEINTRESOURCEA(4242), IMAGE_ICON, 0, 0, 0), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
    EXPECT_TRUE(DestroyIcon(static_cast<HICON>(icon)));
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_FALSE(DeleteObject(bitmap));
    EXPECT_NE(LoadCursorA(nullptr, IDC_WAIT), LoadCursorA(nullptr, IDC_ARROW));
}

}  // namespace
