// From the layer's pixels to terminal cells (8 x 16 pixels each).
//
// A top-level window's corner is snapped to the nearest cell; its descendants are placed from
// their offset to that corner, so that a window and its controls move together. Controls of a
// single line (buttons, drop-down lists, one-line edit fields, progress bars, texts of one line)
// take the row that holds their vertical middle; taller ones take the rows between their rounded
// top and bottom edges. Columns always come from the rounded left and right edges.
#pragma once

#include "canvas.h"
#include "win32.h"

namespace zv::tui {

constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;

// value / unit rounded to the nearest integer, halves upwards (also for negative values).
int roundedCells(int value, int unit);

// The cells of a top-level window's rectangle (screen pixels).
CellRect topLevelCells(const RECT& screen);
// The cells of a descendant: `screen` is its rectangle and `origin` the top-left corner of its
// top-level window (screen pixels); `originCell` is where that corner went. `rowPixels` is the
// height a row stands for: kCellHeight, or more in a window squeezed to fit the terminal.
CellRect descendantCells(const RECT& screen, POINT origin, POINT originCell, bool singleRow,
                         int rowPixels = kCellHeight);
// The height in pixels up to which a control counts as one line.
constexpr int kSingleRowPixels = 24;

// The screen pixel at the middle of a cell of a window whose corner is `origin` / `originCell`.
POINT cellCentre(int x, int y, POINT origin, POINT originCell, int rowPixels = kCellHeight);

}  // namespace zv::tui
