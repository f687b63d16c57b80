// What the front end itself shows over the windows: an open menu (of a menu bar, or a popup
// menu that a program is tracking), an open drop-down list, and the wait spinner's step. The
// input router changes it; the painter reads a copy.
#pragma once

#include <vector>

#include "win32.h"

namespace zv::tui {

struct MenuLevel {
    HMENU menu = nullptr;
    int highlight = -1;
};

struct MenuState {
    bool active = false;
    HWND window = nullptr;          // the menu bar's window, or the popup's owner
    bool popup = false;             // a popup menu of TrackPopupMenu (else the menu bar)
    POINT at{};                     // popup: where the program asked for it (screen pixels)
    int barIndex = -1;              // menu bar: the highlighted title
    std::vector<MenuLevel> levels;  // the open menus, outermost first (empty: only the bar)
};

struct DropDownState {
    HWND combo = nullptr;  // the drop-down list shown open
    int highlight = -1;
    int top = 0;
};

struct UiState {
    MenuState menu;
    DropDownState dropDown;
    int spinnerStep = 0;
};

}  // namespace zv::tui
