// Paints the whole screen: the desktop, every visible top-level window bottom first (its frame
// when it floats, its caption with the wait spinner and close box, its menu bar and client area
// with the controls), then what lies over them (open drop-down lists and menus) and the
// notification line at the bottom while the notification area holds an icon.
#pragma once

#include <vector>

#include "canvas.h"
#include "cell_geometry.h"
#include "theme.h"
#include "ui_state.h"
#include "window_snapshot.h"

namespace zv::tui {

// Where a top-level window went: its corner in pixels and in cells (kept inside the screen). A
// window taller than the terminal has its client area squeezed: each row stands for rowPixels
// pixels, and origin / originCell are then the client area's top-left corner.
struct Placement {
    HWND window = nullptr;
    POINT origin{};
    POINT originCell{};
    int rowPixels = kCellHeight;
    CellRect cells;
    CellRect menuBar;  // empty without a menu bar
    std::vector<CellRect> menuTitles;
};

struct ScreenLayout {
    std::vector<Placement> windows;
    int desktopRows = 0;              // rows above the notification line
    std::vector<CellRect> openMenus;  // boxes of the open menus, outermost first
    std::vector<CellRect> trayIcons;
    bool tooSmall = false;  // a window does not fit the terminal

    const Placement* find(HWND window) const;
};

ScreenLayout paintScreen(Canvas& canvas, const WindowSnapshot& snapshot, const UiState& ui,
                         const Theme& theme);

// The spinner shown in a caption while the wait cursor is up.
wchar_t spinnerGlyph(int step);

}  // namespace zv::tui
