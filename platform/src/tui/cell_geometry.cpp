#include "cell_geometry.h"

#include <algorithm>

namespace zv::tui {
namespace {

int floorDiv(int value, int unit) {
    return value >= 0 ? value / unit : -((-value + unit - 1) / unit);
}

}  // namespace

int roundedCells(int value, int unit) {
    return floorDiv(2 * value + unit, 2 * unit);
}

CellRect topLevelCells(const RECT& r) {
    int x = roundedCells(r.left, kCellWidth), y = roundedCells(r.top, kCellHeight);
    int right = roundedCells(r.right, kCellWidth), bottom = roundedCells(r.bottom, kCellHeight);
    return CellRect{x, y, std::max(1, right - x), std::max(1, bottom - y)};
}

CellRect descendantCells(const RECT& r, POINT origin, POINT originCell, bool singleRow, int rowPixels) {
    int left = static_cast<int>(r.left - origin.x), right = static_cast<int>(r.right - origin.x);
    int top = static_cast<int>(r.top - origin.y), bottom = static_cast<int>(r.bottom - origin.y);
    int x = roundedCells(left, kCellWidth);
    int w = std::max(1, roundedCells(right, kCellWidth) - x);
    int y, h;
    if (singleRow) {
        y = floorDiv((top + bottom) / 2, rowPixels);
        h = 1;
    } else {
        y = roundedCells(top, rowPixels);
        h = std::max(1, roundedCells(bottom, rowPixels) - y);
    }
    return CellRect{static_cast<int>(originCell.x) + x, static_cast<int>(originCell.y) + y, w, h};
}

POINT cellCentre(int x, int y, POINT origin, POINT originCell, int rowPixels) {
    return POINT{origin.x + (x - originCell.x) * kCellWidth + kCellWidth / 2,
                 origin.y + (y - originCell.y) * rowPixels + rowPixels / 2};
}

}  // namespace zv::tui
