#include "image_glyphs.h"

#include <array>
#include <climits>

namespace zv::tui {
namespace {

constexpr int kGrid = 6;

struct Shape {
    wchar_t ch;
    const char* rows[kGrid];
};

// Shapes at 6 x 6, as a 12 x 12 picture looks with each 2 x 2 block counted when any of its
// pixels is set.
constexpr Shape kShapes[] = {
    {L'•', {"......", "......", "..##..", "..##..", "......", "......"}},
    {L'●', {".####.", "######", "######", "######", "######", ".####."}},
    {L'■', {"######", "######", "######", "######", "######", "######"}},
    {L'▶', {"..#...", "..##..", "..###.", "..###.", "..##..", "..#..."}},
    {L'◀', {"...#..", "..##..", ".###..", ".###..", "..##..", "...#.."}},
    {L'▲', {"......", "..##..", ".####.", "######", "......", "......"}},
    {L'▼', {"......", "......", "######", ".####.", "..##..", "......"}},
    {L'✔', {".....#", "....##", "#..##.", "####..", ".##...", "......"}},
    {L'✘', {"#....#", ".#..#.", "..##..", "..##..", ".#..#.", "#....#"}},
    {L'!', {"..##..", "..##..", "..##..", "..##..", "......", "..##.."}},
};

bool opaque(uint32_t pixel) {
    return (pixel >> 24) >= 128;
}

COLORREF toColorRef(long r, long g, long b) {
    return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

// The mean colour of the opaque pixels of a region; false when it has none.
bool meanColour(const Picture& p, int x0, int y0, int x1, int y1, COLORREF& colour, int* count = nullptr) {
    long r = 0, g = 0, b = 0, n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            uint32_t px = p.pixels[static_cast<size_t>(y * p.width + x)];
            if (!opaque(px)) continue;
            r += (px >> 16) & 0xFF;
            g += (px >> 8) & 0xFF;
            b += px & 0xFF;
            ++n;
        }
    if (count) *count = static_cast<int>(n);
    if (!n) return false;
    colour = toColorRef(r / n, g / n, b / n);
    return true;
}

}  // namespace

Glyph glyphOf(const Picture& p) {
    Glyph glyph;
    if (!p.pixels || p.width <= 0 || p.height <= 0) return glyph;
    std::array<std::array<bool, kGrid>, kGrid> grid{};
    bool any = false;
    for (int gy = 0; gy < kGrid; ++gy)
        for (int gx = 0; gx < kGrid; ++gx) {
            int x0 = gx * p.width / kGrid, x1 = std::max(x0 + 1, (gx + 1) * p.width / kGrid);
            int y0 = gy * p.height / kGrid, y1 = std::max(y0 + 1, (gy + 1) * p.height / kGrid);
            for (int y = y0; y < y1 && !grid[gy][gx]; ++y)
                for (int x = x0; x < x1; ++x)
                    if (opaque(p.pixels[static_cast<size_t>(y * p.width + x)])) {
                        grid[gy][gx] = any = true;
                        break;
                    }
        }
    if (!any) return glyph;
    int best = INT_MAX;
    for (const Shape& shape : kShapes) {
        int distance = 0;
        for (int y = 0; y < kGrid; ++y)
            for (int x = 0; x < kGrid; ++x) distance += (shape.rows[y][x] == '#') != grid[y][x];
        if (distance < best) {
            best = distance;
            glyph.ch = shape.ch;
        }
    }
    COLORREF colour;
    if (meanColour(p, 0, 0, p.width, p.height, colour)) glyph.colour = colour;
    return glyph;
}

std::wstring systemIconSign(const std::string& name, COLORREF& colour) {
    if (name == "information") {
        colour = RGB(0, 0, 255);
        return L"(i)";
    }
    if (name == "warning") {
        colour = RGB(255, 255, 0);
        return L"(!)";
    }
    if (name == "question") {
        colour = RGB(0, 0, 255);
        return L"(?)";
    }
    if (name == "error") {
        colour = RGB(255, 0, 0);
        return L"(x)";
    }
    colour = 0xFF000000;
    return L"[■]";
}

void drawPicture(Canvas& canvas, const CellRect& rect, const Picture& p, const Theme& theme,
                 const Style& background) {
    if (!p.pixels || rect.empty()) return;
    if (p.width <= kGlyphPixels && p.height <= kGlyphPixels) {
        Glyph glyph = glyphOf(p);
        Style style = background;
        if (theme.mode() != ColourMode::None && glyph.colour != 0xFF000000)
            style.fg = theme.colourOf(glyph.colour);
        style.attrs |= kBold;
        canvas.put(rect.x, rect.y, glyph.ch, style);
        return;
    }
    // Braille: dots 1-3 and 7 in the left column, 4-6 and 8 in the right, top to bottom.
    static const int bits[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};
    int dotsX = rect.w * 2, dotsY = rect.h * 4;
    for (int cy = 0; cy < rect.h; ++cy)
        for (int cx = 0; cx < rect.w; ++cx) {
            int pattern = 0;
            for (int dy = 0; dy < 4; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    int gx = cx * 2 + dx, gy = cy * 4 + dy;
                    int x0 = gx * p.width / dotsX, x1 = std::max(x0 + 1, (gx + 1) * p.width / dotsX);
                    int y0 = gy * p.height / dotsY, y1 = std::max(y0 + 1, (gy + 1) * p.height / dotsY);
                    COLORREF unused;
                    int count = 0;
                    meanColour(p, x0, y0, std::min(x1, p.width), std::min(y1, p.height), unused, &count);
                    int area = (std::min(x1, p.width) - x0) * (std::min(y1, p.height) - y0);
                    if (count * 3 >= area && count > 0) pattern |= bits[dy][dx];
                }
            if (!pattern) continue;
            Style style = background;
            COLORREF colour;
            int x0 = cx * p.width / rect.w, x1 = std::max(x0 + 1, (cx + 1) * p.width / rect.w);
            int y0 = cy * p.height / rect.h, y1 = std::max(y0 + 1, (cy + 1) * p.height / rect.h);
            if (theme.mode() != ColourMode::None &&
                meanColour(p, x0, y0, std::min(x1, p.width), std::min(y1, p.height), colour))
                style.fg = theme.colourOf(colour);
            canvas.put(rect.x + cx, rect.y + cy, static_cast<wchar_t>(0x2800 + pattern), style);
        }
}

}  // namespace zv::tui
