// An off-screen picture of the terminal: a character and a style per cell, and what each cell
// stands for (the window, menu item, list entry ... under it) so that a click can be traced back
// to what the person saw. Painters draw here; the terminal screen copies it to the terminal.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "win32.h"

namespace zv::tui {

// Colours are the 16 of the terminal (0-7 normal, 8-15 bright); -1 is the terminal's default.
constexpr int8_t kDefault = -1, kBlack = 0, kRed = 1, kGreen = 2, kYellow = 3, kBlue = 4, kMagenta = 5,
                 kCyan = 6, kWhite = 7, kGrey = 8, kBrightRed = 9, kBrightGreen = 10, kBrightYellow = 11,
                 kBrightBlue = 12, kBrightMagenta = 13, kBrightCyan = 14, kBrightWhite = 15;

constexpr uint8_t kBold = 1, kUnderline = 2, kReverse = 4, kDim = 8;

struct Style {
    int8_t fg = kDefault;
    int8_t bg = kDefault;
    uint8_t attrs = 0;
    bool operator==(const Style&) const = default;
};

struct CellRect {
    int x = 0, y = 0, w = 0, h = 0;
    int right() const { return x + w; }
    int bottom() const { return y + h; }
    bool empty() const { return w <= 0 || h <= 0; }
    bool contains(int cx, int cy) const { return cx >= x && cx < x + w && cy >= y && cy < y + h; }
    bool operator==(const CellRect&) const = default;
};
CellRect intersect(const CellRect& a, const CellRect& b);

// What a cell shows, for clicks.
enum class HitKind : uint8_t {
    None,
    Window,     // a window's client area or a control
    CloseBox,   // the caption's close box
    MenuTitle,  // index: the item of the menu bar
    MenuItem,   // level: the open menu's depth, index: its item
    ListItem,   // index: the entry of a list box
    ScrollUp,
    ScrollDown,
    ScrollTrack,  // index: 0 above the thumb, 1 below
    DropItem,     // index: the entry of an open drop-down list
    Tab,          // index: the tab
    TrayIcon,     // index: the icon of the notification line
};

struct Hit {
    HWND window = nullptr;
    HitKind kind = HitKind::None;
    int index = -1;
    int level = 0;
    bool operator==(const Hit&) const = default;
};

struct Cell {
    wchar_t ch = L' ';
    Style style;
    bool operator==(const Cell&) const = default;
};

class Canvas {
  public:
    Canvas(int width = 0, int height = 0);

    int width() const { return width_; }
    int height() const { return height_; }

    // Drawing is limited to the clip rectangle (the whole canvas unless set).
    void setClip(const CellRect& clip);
    void resetClip();
    const CellRect& clip() const { return clip_; }

    void put(int x, int y, wchar_t ch, const Style& style);
    // Writes the text from (x, y), at most `maxWidth` cells (negative: to the clip's edge);
    // returns the number of cells written.
    int text(int x, int y, const std::wstring& text, const Style& style, int maxWidth = -1);
    void fill(const CellRect& rect, wchar_t ch, const Style& style);
    // A single-line box on the rectangle's edge cells, with an optional title in the top edge.
    void box(const CellRect& rect, const Style& style, const std::wstring& title = L"");
    // Changes only the style (keeps the characters), e.g. to show the focus.
    void restyle(const CellRect& rect, const Style& style);
    void addAttrs(const CellRect& rect, uint8_t attrs);

    void setHit(const CellRect& rect, const Hit& hit);
    Hit hitAt(int x, int y) const;

    const Cell& at(int x, int y) const;
    // One row as text (tests, screenshots).
    std::wstring row(int y) const;

    // The terminal cursor: shown at (x, y) when visible (an edit field's caret).
    void setCursor(int x, int y, bool visible);
    int cursorX() const { return cursorX_; }
    int cursorY() const { return cursorY_; }
    bool cursorVisible() const { return cursorVisible_; }

  private:
    bool inside(int x, int y) const { return clip_.contains(x, y); }

    int width_, height_;
    std::vector<Cell> cells_;
    std::vector<Hit> hits_;
    CellRect clip_;
    int cursorX_ = 0, cursorY_ = 0;
    bool cursorVisible_ = false;
};

}  // namespace zv::tui
