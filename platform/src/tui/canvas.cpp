#include "canvas.h"

#include <algorithm>

namespace zv::tui {

CellRect intersect(const CellRect& a, const CellRect& b) {
    int x = std::max(a.x, b.x), y = std::max(a.y, b.y);
    int r = std::min(a.right(), b.right()), bottom = std::min(a.bottom(), b.bottom());
    return CellRect{x, y, std::max(0, r - x), std::max(0, bottom - y)};
}

Canvas::Canvas(int width, int height)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      cells_(static_cast<size_t>(width_ * height_)),
      hits_(static_cast<size_t>(width_ * height_)),
      clip_{0, 0, width_, height_} {}

void Canvas::setClip(const CellRect& clip) {
    clip_ = intersect(clip, CellRect{0, 0, width_, height_});
}

void Canvas::resetClip() {
    clip_ = CellRect{0, 0, width_, height_};
}

void Canvas::put(int x, int y, wchar_t ch, const Style& style) {
    if (!inside(x, y)) return;
    cells_[static_cast<size_t>(y * width_ + x)] = Cell{ch, style};
}

int Canvas::text(int x, int y, const std::wstring& text, const Style& style, int maxWidth) {
    int limit = maxWidth < 0 ? clip_.right() - x : maxWidth;
    int n = 0;
    for (wchar_t ch : text) {
        if (n >= limit) break;
        put(x + n, y, ch, style);
        ++n;
    }
    return n;
}

void Canvas::fill(const CellRect& rect, wchar_t ch, const Style& style) {
    CellRect r = intersect(rect, clip_);
    for (int y = r.y; y < r.bottom(); ++y)
        for (int x = r.x; x < r.right(); ++x) cells_[static_cast<size_t>(y * width_ + x)] = Cell{ch, style};
}

void Canvas::box(const CellRect& rect, const Style& style, const std::wstring& title) {
    if (rect.w < 2 || rect.h < 2) return;
    int r = rect.right() - 1, b = rect.bottom() - 1;
    for (int x = rect.x + 1; x < r; ++x) {
        put(x, rect.y, L'─', style);
        put(x, b, L'─', style);
    }
    for (int y = rect.y + 1; y < b; ++y) {
        put(rect.x, y, L'│', style);
        put(r, y, L'│', style);
    }
    put(rect.x, rect.y, L'┌', style);
    put(r, rect.y, L'┐', style);
    put(rect.x, b, L'└', style);
    put(r, b, L'┘', style);
    if (!title.empty() && rect.w > 4) text(rect.x + 2, rect.y, L" " + title + L" ", style, rect.w - 4);
}

void Canvas::restyle(const CellRect& rect, const Style& style) {
    CellRect r = intersect(rect, clip_);
    for (int y = r.y; y < r.bottom(); ++y)
        for (int x = r.x; x < r.right(); ++x) cells_[static_cast<size_t>(y * width_ + x)].style = style;
}

void Canvas::addAttrs(const CellRect& rect, uint8_t attrs) {
    CellRect r = intersect(rect, clip_);
    for (int y = r.y; y < r.bottom(); ++y)
        for (int x = r.x; x < r.right(); ++x)
            cells_[static_cast<size_t>(y * width_ + x)].style.attrs |= attrs;
}

void Canvas::setHit(const CellRect& rect, const Hit& hit) {
    CellRect r = intersect(rect, clip_);
    for (int y = r.y; y < r.bottom(); ++y)
        for (int x = r.x; x < r.right(); ++x) hits_[static_cast<size_t>(y * width_ + x)] = hit;
}

Hit Canvas::hitAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Hit{};
    return hits_[static_cast<size_t>(y * width_ + x)];
}

const Cell& Canvas::at(int x, int y) const {
    static const Cell blank;
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return blank;
    return cells_[static_cast<size_t>(y * width_ + x)];
}

std::wstring Canvas::row(int y) const {
    std::wstring out;
    for (int x = 0; x < width_; ++x) out += at(x, y).ch;
    return out;
}

void Canvas::setCursor(int x, int y, bool visible) {
    cursorX_ = x;
    cursorY_ = y;
    cursorVisible_ = visible;
}

}  // namespace zv::tui
