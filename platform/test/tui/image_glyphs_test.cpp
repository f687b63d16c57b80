#include "image_glyphs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zv::tui {
namespace {

// A picture from rows of text: '.' transparent, any other character opaque in `colour`.
struct Art {
    std::vector<uint32_t> pixels;
    Picture picture;
    Art(const std::vector<std::string>& rows, uint32_t colour) {
        for (const auto& row : rows)
            for (char c : row) pixels.push_back(c == '.' ? 0 : (0xFF000000u | colour));
        picture =
            Picture{static_cast<int>(rows.front().size()), static_cast<int>(rows.size()), pixels.data()};
    }
};

TEST(ImageGlyphs, SmallPicturesBecomeTheGlyphOfTheirShape) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        wchar_t glyph;
    } cases[] = {
        {"dot",
         {"............", "............", "............", "............", ".....##.....", "....####....",
          "....####....", ".....##.....", "............", "............", "............", "............"},
         L'•'},
        {"triangle",
         {"............", "....#.......", "....##......", "....###.....", "....####....", "....#####...",
          "....#####...", "....####....", "....###.....", "....##......", "....#.......", "............"},
         L'▶'},
        {"check",
         {"............", "..........#.", ".........##.", "........##..", ".......##...", "#.....##....",
          "##...##.....", ".##.##......", "..###.......", "...#........", "............", "............"},
         L'✔'},
        {"cross",
         {"............", ".#........#.", "..#......#..", "...#....#...", "....#..#....", ".....##.....",
          ".....##.....", "....#..#....", "...#....#...", "..#......#..", ".#........#.", "............"},
         L'✘'},
        {"square light",
         {"################", "################", "################", "################", "################",
          "################", "################", "################", "################", "################",
          "################", "################", "################", "################", "################",
          "################"},
         L'■'},
    };
    for (const auto& c : cases) {
        Art art(c.rows, 0x000000);
        EXPECT_EQ(glyphOf(art.picture).ch, c.glyph) << c.what;
    }
}

TEST(ImageGlyphs, TheGlyphKeepsThePicturesColour) {
    Art green({"....", ".##.", ".##.", "...."}, 0x00A000);  // 0xRRGGBB
    Glyph g = glyphOf(green.picture);
    EXPECT_EQ(g.colour, RGB(0, 0xA0, 0));
    Theme theme(ColourMode::Sixteen);
    EXPECT_EQ(theme.colourOf(g.colour), kGreen);
    Theme eight(ColourMode::Eight);
    EXPECT_EQ(eight.colourOf(RGB(0xE0, 0, 0)), kRed);
}

TEST(ImageGlyphs, AnEmptyPictureShowsNothing) {
    Art empty({"....", "...."}, 0);
    EXPECT_EQ(glyphOf(empty.picture).ch, L' ');
}

TEST(ImageGlyphs, LargePicturesAreDrawnWithBrailleDots) {
    // A 32 x 16 picture whose left half is solid: the left cells get every dot, the right none.
    std::vector<std::string> rows(16, std::string(16, '#') + std::string(16, '.'));
    Art art(rows, 0x1F4FA0);
    Canvas canvas(4, 1);
    Theme theme(ColourMode::None);
    drawPicture(canvas, CellRect{0, 0, 4, 1}, art.picture, theme, Style{});
    EXPECT_EQ(canvas.at(0, 0).ch, L'⣿');
    EXPECT_EQ(canvas.at(1, 0).ch, L'⣿');
    EXPECT_EQ(canvas.at(2, 0).ch, L' ');
    EXPECT_EQ(canvas.at(3, 0).ch, L' ');
}

TEST(ImageGlyphs, SystemIconsBecomeSigns) {
    COLORREF colour = 0;
    EXPECT_EQ(systemIconSign("question", colour), L"(?)");
    EXPECT_EQ(systemIconSign("warning", colour), L"(!)");
    EXPECT_EQ(systemIconSign("error", colour), L"(x)");
    EXPECT_EQ(colour, RGB(255, 0, 0));
    EXPECT_EQ(systemIconSign("information", colour), L"(i)");
}

}  // namespace
}  // namespace zv::tui
