// Icons and bitmaps in the terminal. A small picture (up to 16 x 16 pixels, such as a test
// step's verdict) becomes one coloured glyph chosen by its shape: a dot, a disc, a square, a
// triangle, a check mark or a cross. A larger picture is drawn with braille dots, two by four to
// a cell, in the colour of its pixels. The system's own icons become a bracketed sign: (i) (!)
// (?) (x).
#pragma once

#include <cstdint>
#include <string>

#include "canvas.h"
#include "theme.h"
#include "zv/resources.h"

namespace zv::tui {

struct Picture {
    int width = 0;
    int height = 0;
    const uint32_t* pixels = nullptr;  // 0xAARRGGBB, row by row; alpha below 128 is transparent
};

struct Glyph {
    wchar_t ch = L' ';
    COLORREF colour = 0xFF000000;  // CLR_DEFAULT: no colour of its own
};

constexpr int kGlyphPixels = 16;

// The glyph whose shape is nearest to the picture's.
Glyph glyphOf(const Picture& picture);
// The sign of a system icon ("information", "warning", "question", "error", ...).
std::wstring systemIconSign(const std::string& systemName, COLORREF& colour);

// Draws the picture scaled into the rectangle.
void drawPicture(Canvas& canvas, const CellRect& rect, const Picture& picture, const Theme& theme,
                 const Style& background);

}  // namespace zv::tui
