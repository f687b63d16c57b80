// Paints a window's descendants into the canvas: each control kind at its cells, with its
// state, the keyboard focus and what a click on it means (hits). Two passes per parent: the
// controls are measured first (their cells, and how far a text may run into cells no other
// control uses), then painted, frames and tab strips below the rest.
#pragma once

#include <vector>

#include "canvas.h"
#include "cell_geometry.h"
#include "theme.h"
#include "ui_state.h"
#include "window_snapshot.h"

namespace zv::tui {

// Something painted after every window, above them: an open drop-down list.
struct DropDownOverlay {
    const WindowNode* combo = nullptr;
    CellRect field;    // the closed control's cells
    int listRows = 0;  // rows its template leaves for the open list
};

struct PaintContext {
    const Theme& theme;
    const WindowSnapshot& snapshot;
    const UiState& ui;
    POINT origin{};      // the top-level window's corner (screen pixels)
    POINT originCell{};  // where that corner is on the screen
    std::vector<DropDownOverlay>* dropDowns = nullptr;
    int rowPixels = kCellHeight;  // pixels a row stands for (more in a squeezed window)
};

// The cells of a descendant of the window being painted.
CellRect cellsOf(const WindowNode& node, const PaintContext& context);

// Paints the children of `parent` inside `clip` (the parent's client cells).
void paintChildren(Canvas& canvas, const WindowNode& parent, const CellRect& clip,
                   const PaintContext& context);

// Paints an open drop-down list over everything.
void paintDropDown(Canvas& canvas, const DropDownOverlay& overlay, const PaintContext& context);

// The entry shown first in a list of `rows` rows so that the selection is visible.
int visibleTop(int top, int selection, int count, int rows);

}  // namespace zv::tui
