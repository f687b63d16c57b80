// Painting a screen from a snapshot made by hand: where each part goes, how states look, and what
// a click on each cell means.
#include "screen_painter.h"

#include <gtest/gtest.h>

#include "window_text.h"

namespace zv::tui {
namespace {

HWND handle(int n) {
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(0x1000 + n));
}

// A control at dialog units of a page whose client area starts at pixel (0, 16).
WindowNode control(int n, Kind kind, const char* text, DWORD style, int x, int y, int cx, int cy) {
    WindowNode w;
    w.handle = handle(n);
    w.kind = kind;
    w.text = text;
    w.style = WS_CHILD | WS_VISIBLE | style;
    w.rect = RECT{2 * x, 16 + 2 * y, 2 * (x + cx), 16 + 2 * (y + cy)};
    w.client = w.rect;
    return w;
}

WindowNode mainWindow(const char* title, int width, int height) {
    WindowNode w;
    w.handle = handle(0);
    w.kind = Kind::Window;
    w.text = title;
    w.style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
    w.topLevel = true;
    w.rect = RECT{0, 0, width, height};
    w.client = RECT{0, 16, width, height};
    return w;
}

std::string row(const Canvas& canvas, int y) {
    std::wstring w = canvas.row(y);
    while (!w.empty() && w.back() == L' ') w.pop_back();
    return std::string(w.begin(), w.end());  // the tests' texts are ASCII
}

std::wstring wrow(const Canvas& canvas, int y) {
    return canvas.row(y);
}

struct Painted {
    Canvas canvas{80, 24};
    ScreenLayout layout;
};

Painted paint(const WindowSnapshot& snapshot, const UiState& ui = {}, ColourMode mode = ColourMode::None) {
    Painted p;
    Theme theme(mode);
    p.layout = paintScreen(p.canvas, snapshot, ui, theme);
    return p;
}

TEST(ScreenPainter, CaptionButtonsAndTexts) {
    WindowSnapshot s;
    WindowNode w = mainWindow("Zurazed", 630, 376);
    w.children.push_back(control(1, Kind::Static, "Welcome to Zurazed.", SS_LEFT, 88, 6, 120, 8));
    w.children.push_back(control(2, Kind::Button, "&Next >", BS_DEFPUSHBUTTON, 196, 164, 52, 14));
    w.children.push_back(control(3, Kind::Button, "&Cancel", BS_PUSHBUTTON, 256, 164, 52, 14));
    s.windows.push_back(w);
    s.active = w.handle;
    s.focus = handle(3);
    Painted p = paint(s);
    EXPECT_EQ(row(p.canvas, 0).substr(0, 8), " Zurazed");
    EXPECT_NE(wrow(p.canvas, 0).find(L"[×]"), std::wstring::npos);
    EXPECT_EQ(row(p.canvas, 2).substr(22), "Welcome to Zurazed.");
    EXPECT_EQ(row(p.canvas, 22).substr(49), "[[ Next >  ]]  [  Cancel   ]");
    // The focus shows in reverse on the focused button only; the mnemonic is underlined.
    EXPECT_TRUE(p.canvas.at(64, 22).style.attrs & kReverse);
    EXPECT_FALSE(p.canvas.at(49, 22).style.attrs & kReverse);
    EXPECT_TRUE(p.canvas.at(52, 22).style.attrs & kUnderline);  // the N of Next
    EXPECT_TRUE(p.canvas.at(49, 22).style.attrs & kBold);       // the default button
    // Clicks: the close box and each button.
    EXPECT_EQ(p.canvas.hitAt(77, 0).kind, HitKind::CloseBox);
    EXPECT_EQ(p.canvas.hitAt(55, 22).window, handle(2));
    EXPECT_EQ(p.canvas.hitAt(70, 22).window, handle(3));
}

TEST(ScreenPainter, ChecksRadiosEditsAndProgress) {
    WindowSnapshot s;
    WindowNode w = mainWindow("Controls", 640, 384);
    WindowNode check = control(1, Kind::Button, "&Log", BS_AUTOCHECKBOX, 0, 0, 60, 8);
    check.check = BST_CHECKED;
    WindowNode radio = control(2, Kind::Button, "Slow", BS_AUTORADIOBUTTON, 0, 8, 60, 8);
    WindowNode edit = control(3, Kind::Edit, "192.0.2.1", ES_AUTOHSCROLL, 0, 16, 60, 8);
    edit.selStart = edit.selEnd = 9;
    WindowNode bar = control(4, Kind::Progress, "", 0, 0, 24, 80, 8);  // 20 cells
    bar.position = 55;                                                 // 11 cells
    w.children = {check, radio, edit, bar};
    s.windows.push_back(w);
    s.focus = handle(3);
    Painted p = paint(s);
    EXPECT_EQ(row(p.canvas, 1), "[x] Log");
    EXPECT_EQ(row(p.canvas, 2), "( ) Slow");
    EXPECT_EQ(row(p.canvas, 3), "192.0.2.1");
    // The caret stands after the text, where the terminal's cursor is shown.
    EXPECT_TRUE(p.canvas.cursorVisible());
    EXPECT_EQ(p.canvas.cursorX(), 9);
    EXPECT_EQ(p.canvas.cursorY(), 3);
    std::wstring barRow = wrow(p.canvas, 4).substr(0, 20);
    EXPECT_EQ(barRow, std::wstring(11, L'█') + std::wstring(9, L'░'));
}

TEST(ScreenPainter, OpenDropDownListLiesOverTheWindow) {
    WindowSnapshot s;
    WindowNode w = mainWindow("Lists", 640, 384);
    WindowNode combo = control(1, Kind::ComboBox, "KT40", CBS_DROPDOWNLIST, 40, 10, 80, 100);
    combo.items = {"Rovederir 50", "KT40", "KT45", "KT50"};
    combo.selection = 1;
    w.children = {combo};
    s.windows.push_back(w);
    s.focus = combo.handle;
    UiState ui;
    ui.dropDown = DropDownState{combo.handle, 3, 0};
    Painted p = paint(s, ui);
    // The closed part (row 3), then the list in a box below it, the highlighted entry in reverse.
    EXPECT_NE(wrow(p.canvas, 3).find(L"KT40"), std::wstring::npos);
    EXPECT_NE(wrow(p.canvas, 3).find(L"▼"), std::wstring::npos);
    EXPECT_EQ(wrow(p.canvas, 4).substr(10, 1), L"┌");
    EXPECT_EQ(wrow(p.canvas, 5).substr(11, 12), L"Rovederir 50");
    EXPECT_EQ(wrow(p.canvas, 8).substr(11, 4), L"KT50");
    EXPECT_TRUE(p.canvas.at(11, 8).style.attrs & kReverse);
    EXPECT_FALSE(p.canvas.at(11, 6).style.attrs & kReverse);
    Hit hit = p.canvas.hitAt(12, 7);
    EXPECT_EQ(hit.kind, HitKind::DropItem);
    EXPECT_EQ(hit.index, 2);
}

TEST(ScreenPainter, ListBoxScrollsAndShowsItsBar) {
    WindowSnapshot s;
    WindowNode w = mainWindow("Lists", 640, 384);
    WindowNode list = control(1, Kind::ListBox, "", LBS_NOTIFY, 0, 8, 60, 24);  // 3 rows
    for (int i = 1; i <= 10; ++i) list.items.push_back("Entry " + std::to_string(i));
    list.top = 4;
    list.selection = 5;
    w.children = {list};
    s.windows.push_back(w);
    Painted p = paint(s);
    EXPECT_EQ(row(p.canvas, 2).substr(0, 7), "Entry 5");
    EXPECT_EQ(row(p.canvas, 4).substr(0, 7), "Entry 7");
    EXPECT_EQ(p.canvas.at(14, 2).ch, L'▲');
    EXPECT_EQ(p.canvas.at(14, 4).ch, L'▼');
    EXPECT_EQ(p.canvas.hitAt(3, 3).kind, HitKind::ListItem);
    EXPECT_EQ(p.canvas.hitAt(3, 3).index, 5);
    EXPECT_TRUE(p.canvas.at(0, 3).style.attrs & kReverse);  // the selection
    EXPECT_EQ(p.canvas.hitAt(14, 2).kind, HitKind::ScrollUp);
}

TEST(ScreenPainter, TextsRunIntoFreeCellsAndWrap) {
    WindowSnapshot s;
    WindowNode w = mainWindow("Texts", 640, 384);
    // One line whose cells are too narrow by a few characters, nothing beside it.
    w.children.push_back(control(1, Kind::Static, "Signal strength:", SS_LEFT, 0, 0, 56, 8));
    // A sunken box of two rows (30 cells, a blank column on each side) whose text needs two lines.
    w.children.push_back(control(2, Kind::Static, "Zurazed was unable to open the specified com port.",
                                 SS_SUNKEN, 0, 16, 120, 16));
    s.windows.push_back(w);
    Painted p = paint(s);
    EXPECT_EQ(row(p.canvas, 1), "Signal strength:");
    EXPECT_EQ(row(p.canvas, 3), " Zurazed was unable to open");
    EXPECT_EQ(row(p.canvas, 4), " the specified com port.");
}

TEST(ScreenPainter, MenuBarAndOpenMenu) {
    WindowSnapshot s;
    WindowNode w = mainWindow("Monitor", 400, 160);
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenuA(file, MF_STRING | MF_CHECKED, 1, "&Log Enabled");
    AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(file, MF_STRING | MF_GRAYED, 2, "&Verbose\tF6");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(CreatePopupMenu()), "&Help");
    w.menu = bar;
    w.client = RECT{0, 32, 400, 160};
    s.windows.push_back(w);
    UiState ui;
    ui.menu.active = true;
    ui.menu.window = w.handle;
    ui.menu.barIndex = 0;
    ui.menu.levels.push_back(MenuLevel{file, 0});
    Painted p = paint(s, ui);
    EXPECT_EQ(row(p.canvas, 1), "  File  Help");
    EXPECT_TRUE(p.canvas.at(2, 1).style.attrs & kUnderline);
    EXPECT_TRUE(p.canvas.at(2, 1).style.attrs & kReverse);  // the open title
    EXPECT_EQ(p.canvas.hitAt(8, 1).kind, HitKind::MenuTitle);
    EXPECT_EQ(p.canvas.hitAt(8, 1).index, 1);
    EXPECT_NE(wrow(p.canvas, 3).find(L"✓ Log Enabled"), std::wstring::npos);
    EXPECT_NE(wrow(p.canvas, 4).find(L"├"), std::wstring::npos);
    // Accelerator texts line up after the longest label.
    EXPECT_NE(wrow(p.canvas, 5).find(L"Verbose      F6"), std::wstring::npos);
    Hit item = p.canvas.hitAt(6, 5);
    EXPECT_EQ(item.kind, HitKind::MenuItem);
    EXPECT_EQ(item.index, 2);
    DestroyMenu(bar);
}

TEST(ScreenPainter, NotificationLineOnlyWhileAnIconExists) {
    WindowSnapshot s;
    s.windows.push_back(mainWindow("Monitor", 400, 160));
    Painted without = paint(s);
    EXPECT_EQ(without.layout.desktopRows, 24);
    TrayIcon icon;
    icon.window = handle(0);
    icon.tip = "KT50 CDPD Zededar";
    s.tray.push_back(icon);
    Painted with = paint(s);
    EXPECT_EQ(with.layout.desktopRows, 23);
    EXPECT_NE(row(with.canvas, 23).find("KT50 CDPD Zededar"), std::string::npos);
    EXPECT_EQ(with.canvas.hitAt(5, 23).kind, HitKind::TrayIcon);
}

TEST(ScreenPainter, FloatingWindowsGetAFrameAndStayOnTheScreen) {
    WindowSnapshot s;
    s.windows.push_back(mainWindow("Owner", 640, 384));
    WindowNode box;
    box.handle = handle(9);
    box.kind = Kind::Dialog;
    box.isMessageBox = true;
    box.text = "Zurazed";
    box.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE;
    box.topLevel = true;
    box.rect = RECT{600, 200, 800, 264};  // partly beyond the right edge: shown inside
    box.client = RECT{600, 216, 800, 264};
    s.windows.push_back(box);
    s.active = box.handle;
    Painted p = paint(s);
    const Placement* placed = p.layout.find(box.handle);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->cells.right(), 80);
    EXPECT_EQ(p.canvas.at(placed->cells.x - 1, placed->cells.y - 1).ch, L'┌');
    EXPECT_NE(row(p.canvas, placed->cells.y).find("Zurazed"), std::string::npos);
}

// A screen of one window, active, with the focus on one of its controls.
WindowSnapshot activeWithFocus(const WindowNode& w, HWND focus) {
    WindowSnapshot s;
    s.windows.push_back(w);
    s.active = w.handle;
    s.focus = focus;
    return s;
}

// The explanation box of a failed test step is 27 rows high: squeezed into 24, its text starts
// under the caption and its button stays below the text, where a click still reaches it.
TEST(ScreenPainter, AWindowALittleTallerThanTheTerminalIsSqueezedToFit) {
    WindowNode w = mainWindow("Zurazed", 462, 430);
    w.children.push_back(control(1, Kind::Static, "The modem did not answer.", SS_LEFT | SS_SUNKEN, 8, 8, 215, 172));
    w.children.push_back(control(2, Kind::Button, "Close", BS_DEFPUSHBUTTON, 90, 186, 52, 14));
    Painted p = paint(activeWithFocus(w, handle(2)));
    const Placement* placed = p.layout.find(w.handle);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->cells.y, 0);
    EXPECT_EQ(placed->cells.h, 24);
    EXPECT_FALSE(p.layout.tooSmall);
    EXPECT_EQ(row(p.canvas, 0).substr(0, 8), " Zurazed");
    int textRow = -1, buttonRow = -1;
    for (int y = 0; y < 24; ++y) {
        if (textRow < 0 && row(p.canvas, y).find("The modem did not answer.") != std::string::npos) textRow = y;
        if (row(p.canvas, y).find("Close") != std::string::npos) buttonRow = y;
    }
    EXPECT_EQ(textRow, 2);
    ASSERT_GT(buttonRow, textRow);
    EXPECT_LE(buttonRow, 23);
    const int buttonColumn = static_cast<int>(row(p.canvas, buttonRow).find("Close"));
    EXPECT_EQ(p.canvas.hitAt(buttonColumn, buttonRow).window, handle(2));
    // A click there goes to a pixel inside the button.
    POINT at = cellCentre(buttonColumn, buttonRow, placed->origin, placed->originCell, placed->rowPixels);
    const RECT& button = w.children[1].rect;
    EXPECT_TRUE(at.x >= button.left && at.x < button.right && at.y >= button.top && at.y < button.bottom)
        << at.x << "," << at.y;
}

// Squeezing more than a third would make the texts run into each other: such a window keeps its
// size, its focus in view, and the last row says the terminal is too small.
TEST(ScreenPainter, AWindowMuchTallerThanTheTerminalKeepsItsSize) {
    WindowNode w = mainWindow("Toolkit", 462, 656);  // 41 rows
    w.children.push_back(control(2, Kind::Button, "Close", BS_DEFPUSHBUTTON, 90, 300, 52, 14));
    Painted p = paint(activeWithFocus(w, handle(2)));
    const Placement* placed = p.layout.find(w.handle);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->rowPixels, kCellHeight);
    EXPECT_EQ(placed->cells.h, 41);
    EXPECT_TRUE(p.layout.tooSmall);
    bool buttonShown = false;
    for (int y = 0; y < 23; ++y) buttonShown = buttonShown || row(p.canvas, y).find("Close") != std::string::npos;
    EXPECT_TRUE(buttonShown);
}

TEST(ScreenPainter, SpinnerTurnsInTheActiveCaptionWhileWaiting) {
    WindowSnapshot s;
    s.windows.push_back(mainWindow("Zurazed", 630, 376));
    s.active = handle(0);
    s.waitCursor = true;
    UiState ui;
    ui.spinnerStep = 3;
    Painted p = paint(s, ui);
    EXPECT_EQ(p.canvas.at(1, 0).ch, spinnerGlyph(3));
    EXPECT_NE(spinnerGlyph(3), spinnerGlyph(4));
    EXPECT_NE(wrow(p.canvas, 0).find(L"Zurazed"), std::wstring::npos);
}

TEST(ScreenPainter, ColoursFollowTheTheme) {
    WindowSnapshot s;
    WindowNode w = mainWindow("Zurazed", 630, 376);
    WindowNode bar = control(1, Kind::Progress, "", 0, 0, 24, 80, 8);
    bar.position = 100;
    bar.barColour = RGB(255, 0, 0);
    w.children = {bar};
    s.windows.push_back(w);
    s.active = w.handle;
    Painted colour = paint(s, {}, ColourMode::Sixteen);
    EXPECT_EQ(colour.canvas.at(0, 0).style.bg, kBlue);       // active caption
    EXPECT_EQ(colour.canvas.at(5, 4).style.fg, kBrightRed);  // the bar's own colour
    Painted plain = paint(s, {}, ColourMode::None);
    EXPECT_EQ(plain.canvas.at(0, 0).style.bg, kDefault);
    EXPECT_TRUE(plain.canvas.at(0, 0).style.attrs & kReverse);
    EXPECT_TRUE(colourWanted(nullptr));
    EXPECT_TRUE(colourWanted(""));
    EXPECT_FALSE(colourWanted("1"));
}

}  // namespace
}  // namespace zv::tui
