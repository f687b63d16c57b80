#include "cell_geometry.h"

#include <gtest/gtest.h>

namespace zv::tui {
namespace {

// Dialog units to pixels as the layer has them: 2 pixels per unit both ways.
RECT units(int x, int y, int cx, int cy) {
    return RECT{2 * x, 2 * y, 2 * (x + cx), 2 * (y + cy)};
}

TEST(CellGeometry, RoundsHalvesUpwards) {
    EXPECT_EQ(roundedCells(0, 16), 0);
    EXPECT_EQ(roundedCells(7, 16), 0);
    EXPECT_EQ(roundedCells(8, 16), 1);
    EXPECT_EQ(roundedCells(24, 16), 2);
    EXPECT_EQ(roundedCells(-8, 16), 0);
    EXPECT_EQ(roundedCells(-9, 16), -1);
}

TEST(CellGeometry, TopLevelWindowsSnapToCells) {
    EXPECT_EQ(topLevelCells(RECT{0, 0, 630, 376}), (CellRect{0, 0, 79, 24}));
    EXPECT_EQ(topLevelCells(RECT{100, 90, 500, 300}), (CellRect{13, 6, 50, 13}));
}

// The wizard's first page (315 x 180 units) under a one-row caption, in an 80 x 24 terminal:
// every control gets a row of its own.
TEST(CellGeometry, TheWizardsFirstPageFitsEightyByTwentyFour) {
    POINT origin{0, 0}, originCell{0, 0};
    auto cells = [&](RECT r, bool single) {
        OffsetRect(&r, 0, 16);  // the page is below the caption
        return descendantCells(r, origin, originCell, single);
    };
    struct Case {
        const char* what;
        RECT rect;
        bool single;
        CellRect expected;
    } cases[] = {
        {"logo", units(4, 4, 76, 12), true, {1, 2, 19, 1}},
        {"welcome", units(88, 6, 120, 8), true, {22, 2, 30, 1}},
        {"version", units(216, 6, 92, 8), true, {54, 2, 23, 1}},
        {"model label", units(8, 30, 136, 8), true, {2, 5, 34, 1}},
        {"model list (closed part)", RECT{296, 56, 456, 80}, true, {37, 5, 20, 1}},
        {"port label", units(8, 46, 136, 8), true, {2, 7, 34, 1}},
        {"instruction", units(8, 64, 300, 24), false, {2, 9, 75, 3}},
        {"status", units(44, 96, 264, 8), true, {11, 13, 66, 1}},
        {"message box", units(8, 108, 300, 40), false, {2, 15, 75, 5}},
        {"progress bar", units(8, 152, 300, 8), true, {2, 20, 75, 1}},
        {"Next", units(196, 164, 52, 14), true, {49, 22, 13, 1}},
        {"Cancel", units(256, 164, 52, 14), true, {64, 22, 13, 1}},
    };
    for (const auto& c : cases) EXPECT_EQ(cells(c.rect, c.single), c.expected) << c.what;
}

TEST(CellGeometry, CellCentresGoBackToPixels) {
    POINT origin{104, 96}, originCell{13, 6};
    POINT p = cellCentre(13, 6, origin, originCell);
    EXPECT_EQ(p.x, 108);
    EXPECT_EQ(p.y, 104);
    p = cellCentre(20, 10, origin, originCell);
    EXPECT_EQ(p.x, 104 + 7 * 8 + 4);
    EXPECT_EQ(p.y, 96 + 4 * 16 + 8);
}

}  // namespace
}  // namespace zv::tui
