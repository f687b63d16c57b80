// The non-client area of a window (frame, caption, menu bar) in whole terminal cells.
#pragma once

#include "win32.h"

namespace zv::win {

struct Window;

// Pixels per character cell; dialog units are 1/4 and 1/8 of the cell.
constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;

// Widths of the frame, caption and menu bar around the client area (left, top, right, bottom).
RECT nonClientInsets(const Window& window);
RECT nonClientInsetsFor(DWORD style, DWORD exStyle, bool child, bool hasMenu);

}  // namespace zv::win
