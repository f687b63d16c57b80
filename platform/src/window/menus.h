// Menus of the process (menu bars and popup menus), kept as trees of items.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "win32.h"

namespace zv::win {

struct MenuItem {
    UINT flags = 0;         // MF_POPUP, MF_SEPARATOR, MF_CHECKED, MF_GRAYED, MF_DISABLED
    UINT_PTR id = 0;        // command id (0 for a popup or a separator)
    HMENU popup = nullptr;  // submenu of a popup item
    std::string text;
};

// A copy of a menu's items (under the menu lock).
std::optional<std::vector<MenuItem>> menuItems(HMENU menu);
// Finds a command in a menu tree; returns its flags.
std::optional<UINT> findMenuCommand(HMENU menu, UINT command);

}  // namespace zv::win
