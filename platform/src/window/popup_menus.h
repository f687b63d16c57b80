// Popup menus open in TrackPopupMenu: automation (and a front end) chooses an item or
// dismisses the menu.
#pragma once

#include <vector>

#include "win32.h"

namespace zv::win {

struct OpenPopup {
    HMENU menu;
    HWND owner;
};

std::vector<OpenPopup> openPopups();
// Chooses `command` in the open popup of `owner` (any open popup when owner is null). False
// when no open popup has that command enabled.
bool choosePopupCommand(HWND owner, UINT command);
// Closes the open popups of `owner` without a choice.
bool dismissPopup(HWND owner);

}  // namespace zv::win
