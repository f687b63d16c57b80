// The controls and their messages: edit fields, combo boxes, list boxes, progress bars, tab
// controls and buttons, with the notifications their parents receive.
#include <gtest/gtest.h>

#include "message_sequence.h"
#include "temp_root.h"
#include "test_ids.h"
#include "win32.h"

namespace {

std::vector<std::pair<WPARAM, LPARAM>> notes;  // WM_COMMAND of the dialog
std::vector<UINT> tabNotes;
bool refuseTabChange = false;

INT_PTR CALLBACK recordingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) return TRUE;
    if (message == WM_COMMAND) {
        notes.emplace_back(wParam, lParam);
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        tabNotes.push_back(header->code);
        if (header->code == TCN_SELCHANGING) {
            SetWindowLongPtrA(dialog, DWLP_MSGRESULT, refuseTabChange ? TRUE : FALSE);
            return TRUE;
        }
        return TRUE;
    }
    return FALSE;
}

class ControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        notes.clear();
        tabNotes.clear();
        refuseTabChange = false;
        dialog = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(IDD_CONTROLS), nullptr, recordingProc, 0);
        page = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(IDD_PAGE_TWO), dialog, recordingProc, 0);
        ASSERT_TRUE(dialog);
        ASSERT_TRUE(page);
        notes.clear();
    }
    void TearDown() override { DestroyWindow(dialog); }
    std::vector<WORD> codesFrom(int id) {
        std::vector<WORD> out;
        for (auto& [w, l] : notes)
            if (LOWORD(w) == id) out.push_back(HIWORD(w));
        return out;
    }
    zv::testing::TempRoot root;
    HWND dialog = nullptr;
    HWND page = nullptr;
};

TEST_F(ControlTest, AnEditFieldTypesWithinItsLimitAndTellsItsParent) {
    HWND edit = GetDlgItem(page, IDC_STATUS);  // a static: not typed into
    EXPECT_EQ(SendMessageA(edit, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
    HWND name = GetDlgItem(dialog, IDC_NAME);
    EXPECT_EQ(SendMessageA(name, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL, DLGC_HASSETSEL);
    // Read-only: typing changes nothing.
    SendMessageA(name, WM_CHAR, 'x', 0);
    char text[16];
    GetWindowTextA(name, text, sizeof text);
    EXPECT_STREQ(text, "");
    SendMessageA(name, EM_SETREADONLY, FALSE, 0);
    SendMessageA(name, EM_LIMITTEXT, 3, 0);
    notes.clear();
    for (char c : std::string("abcd")) SendMessageA(name, WM_CHAR, static_cast<WPARAM>(c), 0);
    GetWindowTextA(name, text, sizeof text);
    EXPECT_STREQ(text, "abc");
    std::vector<WORD> expected = {EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE, EN_MAXTEXT};
    EXPECT_EQ(codesFrom(IDC_NAME), expected);
    // Select all and type: the selection is replaced.
    SendMessageA(name, EM_SETSEL, 0, -1);
    SendMessageA(name, WM_CHAR, 'z', 0);
    GetWindowTextA(name, text, sizeof text);
    EXPECT_STREQ(text, "z");
    SendMessageA(name, WM_CHAR, '\b', 0);
    GetWindowTextA(name, text, sizeof text);
    EXPECT_STREQ(text, "");
    // WM_SETTEXT is not cut by the limit.
    SetWindowTextA(name, "longer text");
    EXPECT_EQ(GetWindowTextLengthA(name), 11);
}

// A click puts the caret before the character under it, so that typing goes there (and not
// where the caret last stood, or where the program's text left it).
TEST_F(ControlTest, AClickInAnEditFieldPutsTheCaretUnderIt) {
    HWND name = GetDlgItem(dialog, IDC_NAME);
    SendMessageA(name, EM_SETREADONLY, FALSE, 0);
    SetWindowTextA(name, "abcdef");
    char text[32];
    struct Case {
        int x;
        const char* expected;
    };
    // The field is centred and 120 pixels wide: "abcdef" (8 pixels a character) starts at 36.
    const Case cases[] = {
        {36, "Xabcdef"},    // on "a"
        {49, "aXbcdef"},    // on "b"
        {55, "abXcdef"},    // on "c"
        {83, "abcdeXf"},    // on the last character
        {84, "abcdefX"},    // just after the text
        {400, "abcdefX"},   // far beyond it
        {3, "Xabcdef"},     // in the field, left of the text
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        SetWindowTextA(name, "abcdef");
        SendMessageA(name, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.x, 5));
        EXPECT_EQ(GetFocus(), name);
        SendMessageA(name, WM_CHAR, 'X', 0);
        GetWindowTextA(name, text, sizeof text);
        EXPECT_STREQ(text, c.expected);
    }
}

TEST_F(ControlTest, AComboBoxKeepsItemsAndItsTextIsTheSelection) {
    HWND combo = GetDlgItem(page, IDC_MODEL);
    for (const char* s : {"KT40", "KT45", "KT50"}) SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(SendMessageA(combo, CB_SETCURSEL, 2, 0), 2);
    char text[16];
    EXPECT_EQ(SendMessageA(combo, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(text)), 4);
    EXPECT_STREQ(text, "KT45");
    GetWindowTextA(combo, text, sizeof text);
    EXPECT_STREQ(text, "KT50");
    EXPECT_EQ(SendMessageA(combo, CB_SETCURSEL, 7, 0), CB_ERR);
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("kt45")), 1);
    EXPECT_TRUE(codesFrom(IDC_MODEL).empty());  // selections by the program are not notified
    // A selection with the keyboard is.
    SendMessageA(combo, CB_SETCURSEL, 0, 0);
    SendMessageA(combo, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(codesFrom(IDC_MODEL), std::vector<WORD>{CBN_SELCHANGE});
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 0);
    GetWindowTextA(combo, text, sizeof text);
    EXPECT_STREQ(text, "");
}

TEST_F(ControlTest, AListBoxAddsLinesAndScrolls) {
    HWND list = GetDlgItem(page, IDC_EVENTS);
    for (int i = 0; i < 5; ++i) {
        std::string line = "event " + std::to_string(i);
        EXPECT_EQ(SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str())), i);
    }
    EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 5);
    EXPECT_EQ(SendMessageA(list, LB_SETTOPINDEX, 4, 0), 0);
    EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 4);
    EXPECT_EQ(SendMessageA(list, LB_SETTOPINDEX, 9, 0), LB_ERR);
    char text[16];
    EXPECT_EQ(SendMessageA(list, LB_GETTEXT, 3, reinterpret_cast<LPARAM>(text)), 7);
    EXPECT_STREQ(text, "event 3");
}

TEST_F(ControlTest, AProgressBarKeepsItsRangePositionAndColours) {
    HWND bar = GetDlgItem(page, IDC_PROGRESS);
    EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 0);
    EXPECT_EQ(SendMessageA(bar, PBM_SETRANGE, 0, MAKELPARAM(0, 50)), MAKELRESULT(0, 100));
    EXPECT_EQ(SendMessageA(bar, PBM_SETPOS, 35, 0), 0);
    EXPECT_EQ(SendMessageA(bar, PBM_SETPOS, 80, 0), 35);
    EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 50);  // held within the range
    EXPECT_EQ(static_cast<COLORREF>(SendMessageA(bar, PBM_SETBARCOLOR, 0, RGB(255, 0, 0))), CLR_DEFAULT);
    EXPECT_EQ(static_cast<COLORREF>(SendMessageA(bar, PBM_SETBARCOLOR, 0, RGB(0, 255, 0))), RGB(255, 0, 0));
    EXPECT_EQ(static_cast<COLORREF>(SendMessageA(bar, PBM_SETBKCOLOR, 0, GetSysColor(COLOR_BTNFACE))), CLR_DEFAULT);
}

TEST_F(ControlTest, ATabControlAsksItsParentBeforeTheUserChangesTabs) {
    HWND tabs = GetDlgItem(dialog, IDC_TABS);
    const char* names[] = {"General", "CDPD Account 1", "Advanced Configuration"};
    for (int i = 0; i < 3; ++i) {
        TCITEMA item{};
        item.mask = TCIF_TEXT | TCIF_PARAM;
        item.pszText = const_cast<char*>(names[i]);
        item.lParam = i * 10;
        EXPECT_EQ(SendMessageA(tabs, TCM_INSERTITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item)), i);
    }
    EXPECT_EQ(SendMessageA(tabs, TCM_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(SendMessageA(tabs, TCM_SETCURSEL, 2, 0), 0);
    EXPECT_TRUE(tabNotes.empty());  // the program's own selection is not notified
    SendMessageA(tabs, TCM_SETCURSEL, 0, 0);
    SendMessageA(tabs, WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_EQ(SendMessageA(tabs, TCM_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(tabNotes, (std::vector<UINT>{TCN_SELCHANGING, TCN_SELCHANGE}));
    tabNotes.clear();
    refuseTabChange = true;
    SendMessageA(tabs, WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_EQ(SendMessageA(tabs, TCM_GETCURSEL, 0, 0), 1);  // the page refused to be left
    EXPECT_EQ(tabNotes, std::vector<UINT>{TCN_SELCHANGING});
    TCITEMA item{};
    char text[32];
    item.mask = TCIF_TEXT | TCIF_PARAM;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    ASSERT_TRUE(SendMessageA(tabs, TCM_GETITEMA, 2, reinterpret_cast<LPARAM>(&item)));
    EXPECT_STREQ(text, "Advanced Configuration");
    EXPECT_EQ(item.lParam, 20);
}

TEST_F(ControlTest, APushLikeCheckBoxShowsABitmapAndTogglesOnAClick) {
    HWND toggle = GetDlgItem(dialog, IDC_TOGGLE);
    HBITMAP light = LoadBitmapA(nullptr, MAKEINTRESOURCEA(IDB_CHECK));
    EXPECT_EQ(SendMessageA(toggle, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(light)), 0);
    EXPECT_EQ(reinterpret_cast<HBITMAP>(SendMessageA(toggle, BM_GETIMAGE, IMAGE_BITMAP, 0)), light);
    SendMessageA(toggle, BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessageA(toggle, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(GetFocus(), toggle);
    EXPECT_EQ(codesFrom(IDC_TOGGLE), std::vector<WORD>{BN_CLICKED});
    CheckDlgButton(dialog, IDC_TOGGLE, BST_UNCHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_TOGGLE), static_cast<UINT>(BST_UNCHECKED));
    // A push button has no check state; a disabled one ignores clicks.
    HWND ok = GetDlgItem(dialog, IDOK);
    EXPECT_EQ(SendMessageA(ok, BM_GETCHECK, 0, 0), 0);
    EnableWindow(ok, FALSE);
    notes.clear();
    SendMessageA(ok, BM_CLICK, 0, 0);
    EXPECT_TRUE(codesFrom(IDOK).empty());
}

TEST_F(ControlTest, DialogItemNumbers) {
    SetDlgItemInt(dialog, IDC_NAME, static_cast<UINT>(-42), TRUE);
    BOOL ok = FALSE;
    EXPECT_EQ(static_cast<int>(GetDlgItemInt(dialog, IDC_NAME, &ok, TRUE)), -42);
    EXPECT_TRUE(ok);
    SetDlgItemTextA(dialog, IDC_NAME, "12a");
    EXPECT_EQ(GetDlgItemInt(dialog, IDC_NAME, &ok, FALSE), 0u);
    EXPECT_FALSE(ok);
    SetDlgItemTextA(dialog, IDC_NAME, " 4294967295 ");
    EXPECT_EQ(GetDlgItemInt(dialog, IDC_NAME, &ok, FALSE), 4294967295u);
    EXPECT_TRUE(ok);
}

}  // namespace
