#include "screen_painter.h"

#include <algorithm>

#include "../window/menus.h"
#include "cell_geometry.h"
#include "control_painter.h"
#include "window_text.h"

namespace zv::tui {
namespace {

bool floats(const WindowNode& w) {
    return (w.style & WS_POPUP) &&
           ((w.style & (WS_BORDER | WS_DLGFRAME | WS_THICKFRAME)) || (w.exStyle & WS_EX_DLGMODALFRAME));
}

CellRect placeWindow(const WindowNode& w, int screenWidth, int desktopRows) {
    CellRect cells = topLevelCells(w.rect);
    if (cells.right() > screenWidth) cells.x = screenWidth - cells.w;
    if (cells.bottom() > desktopRows) cells.y = desktopRows - cells.h;
    cells.x = std::max(0, cells.x);
    cells.y = std::max(0, cells.y);
    return cells;
}

// A window taller than the rows there are keeps every control in view when its client area can
// be squeezed by up to a third: each row then stands for more pixels, and the window fills the
// rows from the top. Otherwise it keeps its size (and is moved to keep its focus in view).
void squeezeRows(const WindowNode& w, Placement& p, int desktopRows) {
    const CellRect client = descendantCells(w.client, p.origin, p.originCell, false);
    const int fixedRows = p.cells.h - client.h;  // caption, menu bar, frame
    const int rows = desktopRows - fixedRows;
    const int clientPixels = static_cast<int>(w.client.bottom - w.client.top);
    if (rows < 1 || clientPixels <= 0) return;
    const int rowPixels = (clientPixels + rows - 1) / rows;
    if (rowPixels > kCellHeight * 3 / 2) return;
    const int clientOffset = client.y - p.cells.y;
    p.rowPixels = rowPixels;
    p.cells.y = 0;
    p.cells.h = desktopRows;
    p.origin.y = w.client.top;
    p.originCell.y = clientOffset;
}

void paintCaption(Canvas& canvas, const WindowNode& w, const CellRect& row, bool active, bool spinner,
                  int step, const Theme& theme) {
    Style style = theme(active ? Role::CaptionActive : Role::CaptionInactive);
    canvas.fill(row, L' ', style);
    std::wstring title = widen(w.text);
    int x = row.x + 1;
    if (spinner) {
        canvas.put(x, row.y, spinnerGlyph(step), style);
        x += 2;
    }
    bool closeBox = (w.style & WS_SYSMENU) != 0;
    int room = row.right() - x - (closeBox ? 4 : 1);
    canvas.text(x, row.y, title, style, std::max(0, room));
    canvas.setHit(row, Hit{w.handle, HitKind::Window});
    if (closeBox && row.w >= 6) {
        CellRect box{row.right() - 4, row.y, 3, 1};
        canvas.text(box.x, box.y, L"[×]", style);
        canvas.setHit(box, Hit{w.handle, HitKind::CloseBox});
    }
}

void paintMenuBar(Canvas& canvas, const WindowNode& w, const CellRect& row, const UiState& ui,
                  const Theme& theme, Placement& placement) {
    canvas.fill(row, L' ', theme(Role::MenuBar));
    placement.menuBar = row;
    auto items = zv::win::menuItems(w.menu);
    if (!items) return;
    bool mine = ui.menu.active && !ui.menu.popup && ui.menu.window == w.handle;
    int x = row.x + 1;
    for (size_t i = 0; i < items->size(); ++i) {
        const auto& item = (*items)[i];
        MenuText text = parseMenuText(item.text);
        int width = static_cast<int>(text.label.text.size()) + 2;
        CellRect title{x, row.y, width, 1};
        placement.menuTitles.push_back(title);
        bool grey = item.flags & (MF_GRAYED | MF_DISABLED);
        Style style = theme(grey ? Role::MenuDisabled : Role::MenuBar);
        if (mine && ui.menu.barIndex == static_cast<int>(i)) style = theme(Role::MenuSelected);
        canvas.fill(intersect(title, row), L' ', style);
        canvas.text(x + 1, row.y, text.label.text, style, std::max(0, row.right() - x - 1));
        if (text.label.mnemonic >= 0) {
            Style u = style;
            u.attrs |= kUnderline;
            canvas.put(x + 1 + text.label.mnemonic, row.y,
                       text.label.text[static_cast<size_t>(text.label.mnemonic)], u);
        }
        canvas.setHit(intersect(title, row), Hit{w.handle, HitKind::MenuTitle, static_cast<int>(i)});
        x += width;
    }
}

// A menu's box at (x, y), kept on the screen; returns it.
CellRect paintMenuBox(Canvas& canvas, HWND owner, HMENU menu, int x, int y, int highlight, int level,
                      int bottomLimit, const Theme& theme, bool preferAbove) {
    auto items = zv::win::menuItems(menu);
    if (!items) return {};
    int labelWidth = 0, acceleratorWidth = 0;
    for (const auto& item : *items) {
        if (item.flags & MF_SEPARATOR) continue;
        MenuText t = parseMenuText(item.text);
        labelWidth = std::max(labelWidth, static_cast<int>(t.label.text.size()));
        acceleratorWidth = std::max(acceleratorWidth, static_cast<int>(t.accelerator.size()));
    }
    int inner = 3 + labelWidth + (acceleratorWidth ? 2 + acceleratorWidth : 0) + 3;
    CellRect box{x, y, inner + 2, static_cast<int>(items->size()) + 2};
    if (preferAbove) box.y = y - box.h;
    if (box.bottom() > bottomLimit) box.y = std::max(0, std::min(y - box.h, bottomLimit - box.h));
    if (box.y < 0) box.y = 0;
    if (box.right() > canvas.width()) box.x = std::max(0, canvas.width() - box.w);
    Style style = theme(Role::MenuBar);
    canvas.fill(box, L' ', style);
    canvas.box(box, style);
    canvas.setHit(box, Hit{owner, HitKind::MenuItem, -1, level});
    for (size_t i = 0; i < items->size(); ++i) {
        const auto& item = (*items)[i];
        int row = box.y + 1 + static_cast<int>(i);
        if (item.flags & MF_SEPARATOR) {
            canvas.put(box.x, row, L'├', style);
            canvas.fill(CellRect{box.x + 1, row, box.w - 2, 1}, L'─', style);
            canvas.put(box.right() - 1, row, L'┤', style);
            continue;
        }
        bool grey = item.flags & (MF_GRAYED | MF_DISABLED);
        Style itemStyle = theme(grey ? Role::MenuDisabled : Role::MenuBar);
        if (static_cast<int>(i) == highlight) itemStyle = theme(Role::MenuSelected);
        CellRect line{box.x + 1, row, box.w - 2, 1};
        canvas.fill(line, L' ', itemStyle);
        if (item.flags & MF_CHECKED) canvas.put(line.x + 1, row, L'✓', itemStyle);
        MenuText t = parseMenuText(item.text);
        canvas.text(line.x + 3, row, t.label.text, itemStyle, labelWidth);
        if (t.label.mnemonic >= 0) {
            Style u = itemStyle;
            u.attrs |= kUnderline;
            canvas.put(line.x + 3 + t.label.mnemonic, row,
                       t.label.text[static_cast<size_t>(t.label.mnemonic)], u);
        }
        if (!t.accelerator.empty())
            canvas.text(line.x + 3 + labelWidth + 2, row, t.accelerator, itemStyle, acceleratorWidth);
        if (item.flags & MF_POPUP) canvas.put(line.right() - 2, row, L'▶', itemStyle);
        canvas.setHit(line, Hit{owner, HitKind::MenuItem, static_cast<int>(i), level});
    }
    return box;
}

void paintMenus(Canvas& canvas, const UiState& ui, ScreenLayout& layout, const Theme& theme) {
    const MenuState& m = ui.menu;
    if (!m.active || m.levels.empty()) return;
    const Placement* owner = layout.find(m.window);
    int x = 0, y = 0;
    bool above = false;
    if (m.popup) {
        if (owner) {
            x = static_cast<int>(owner->originCell.x) +
                (static_cast<int>(m.at.x - owner->origin.x)) / kCellWidth;
            y = static_cast<int>(owner->originCell.y) +
                (static_cast<int>(m.at.y - owner->origin.y)) / owner->rowPixels;
        } else {
            x = static_cast<int>(m.at.x) / kCellWidth;
            y = static_cast<int>(m.at.y) / kCellHeight;
        }
        above = y >= layout.desktopRows;
    } else if (owner && m.barIndex >= 0 && m.barIndex < static_cast<int>(owner->menuTitles.size())) {
        const CellRect& title = owner->menuTitles[static_cast<size_t>(m.barIndex)];
        x = title.x;
        y = title.bottom();
    }
    for (size_t level = 0; level < m.levels.size(); ++level) {
        const MenuLevel& l = m.levels[level];
        CellRect box =
            paintMenuBox(canvas, m.window, l.menu, x, y, l.highlight, static_cast<int>(level),
                         std::max(layout.desktopRows, canvas.height()), theme, above && level == 0);
        layout.openMenus.push_back(box);
        x = box.right() - 1;
        y = box.y + 1 + std::max(0, l.highlight);
        above = false;
    }
}

void paintNotificationLine(Canvas& canvas, const WindowSnapshot& snapshot, ScreenLayout& layout,
                           const Theme& theme) {
    int row = canvas.height() - 1;
    Style style = theme(Role::Notification);
    canvas.fill(CellRect{0, row, canvas.width(), 1}, L' ', style);
    int x = 1;
    for (size_t i = 0; i < snapshot.tray.size(); ++i) {
        const TrayIcon& icon = snapshot.tray[i];
        int start = x;
        if (i > 0) {
            canvas.put(x, row, L'│', style);
            x += 2;
            start = x;
        }
        CellRect glyph{x, row, 1, 1};
        if (icon.image.present && icon.image.picture.pixels) {
            drawPicture(canvas, glyph, icon.image.picture, theme, style);
        } else {
            canvas.put(x, row, L'■', style);
        }
        x += 2;
        x += canvas.text(x, row, widen(icon.tip), style, std::max(0, canvas.width() - x - 1));
        CellRect whole{start, row, x - start, 1};
        layout.trayIcons.push_back(whole);
        canvas.setHit(whole, Hit{icon.window, HitKind::TrayIcon, static_cast<int>(i)});
        x += 1;
    }
}

}  // namespace

const Placement* ScreenLayout::find(HWND window) const {
    for (const auto& p : windows)
        if (p.window == window) return &p;
    return nullptr;
}

wchar_t spinnerGlyph(int step) {
    static const wchar_t frames[] = L"⠋⠙⠹⠸⠼⠴⠦⠧⠇⠏";
    return frames[static_cast<size_t>(step) % (sizeof frames / sizeof frames[0] - 1)];
}

ScreenLayout paintScreen(Canvas& canvas, const WindowSnapshot& snapshot, const UiState& ui,
                         const Theme& theme) {
    ScreenLayout layout;
    canvas.resetClip();
    canvas.setCursor(0, 0, false);
    layout.desktopRows = canvas.height() - (snapshot.tray.empty() ? 0 : 1);
    canvas.fill(CellRect{0, 0, canvas.width(), canvas.height()}, L' ', theme(Role::Desktop));
    CellRect desktop{0, 0, canvas.width(), layout.desktopRows};

    std::vector<DropDownOverlay> dropDowns;
    // The spinner turns in the caption of the active window (else the topmost).
    HWND spinning = nullptr;
    if (snapshot.waitCursor) {
        spinning = snapshot.active;
        if (!findNode(snapshot, spinning) && !snapshot.windows.empty())
            spinning = snapshot.windows.back().handle;
    }
    for (const auto& w : snapshot.windows) {
        canvas.setClip(desktop);
        Placement placement;
        placement.window = w.handle;
        placement.origin = POINT{w.rect.left, w.rect.top};
        placement.cells = placeWindow(w, canvas.width(), layout.desktopRows);
        placement.originCell = POINT{placement.cells.x, placement.cells.y};
        if (placement.cells.h > layout.desktopRows) squeezeRows(w, placement, layout.desktopRows);
        // A window larger than the terminal is moved so that its focus stays in view.
        bool tooLarge = placement.cells.w > canvas.width() || placement.cells.h > layout.desktopRows;
        const WindowNode* focus = findNode(snapshot, snapshot.focus);
        if (tooLarge && focus && topLevelOf(snapshot, focus->handle) == &w) {
            CellRect f =
                descendantCells(focus->rect, placement.origin, placement.originCell, true, placement.rowPixels);
            // (the last row keeps a note that the terminal is too small)
            int dx = std::min(0, canvas.width() - f.right()),
                dy = std::min(0, layout.desktopRows - 1 - f.bottom());
            placement.cells.x += dx;
            placement.cells.y += dy;
            placement.originCell.x += dx;
            placement.originCell.y += dy;
        }
        if (tooLarge) layout.tooSmall = true;
        const CellRect& cells = placement.cells;
        if (floats(w))
            canvas.box(CellRect{cells.x - 1, cells.y - 1, cells.w + 2, cells.h + 2}, theme(Role::Face));
        canvas.fill(cells, L' ', theme(Role::Face));
        canvas.setHit(cells, Hit{w.handle, HitKind::Window});
        int row = cells.y;
        int captionRows = 0;
        if ((w.style & WS_CAPTION) == WS_CAPTION) {
            paintCaption(canvas, w, CellRect{cells.x, row, cells.w, 1}, w.handle == snapshot.active,
                         w.handle == spinning, ui.spinnerStep, theme);
            captionRows = 1;
        }
        if (w.menu)
            paintMenuBar(canvas, w, CellRect{cells.x, row + captionRows, cells.w, 1}, ui, theme, placement);
        PaintContext context{theme, snapshot, ui, placement.origin, placement.originCell, &dropDowns,
                             placement.rowPixels};
        CellRect client =
            descendantCells(w.client, placement.origin, placement.originCell, false, placement.rowPixels);
        client = intersect(client, cells);
        paintChildren(canvas, w, intersect(client, desktop), context);
        layout.windows.push_back(std::move(placement));
    }
    canvas.resetClip();
    for (const auto& d : dropDowns) {
        const WindowNode* top = topLevelOf(snapshot, d.combo->handle);
        const Placement* p = top ? layout.find(top->handle) : nullptr;
        if (!p) continue;
        PaintContext context{theme, snapshot, ui, p->origin, p->originCell, nullptr, p->rowPixels};
        paintDropDown(canvas, d, context);
    }
    paintMenus(canvas, ui, layout, theme);
    if (!snapshot.tray.empty()) paintNotificationLine(canvas, snapshot, layout, theme);
    if (layout.tooSmall) {
        std::wstring note = L" The terminal is smaller than the window: enlarge it. ";
        int x = std::max(0, (canvas.width() - static_cast<int>(note.size())) / 2);
        canvas.text(x, canvas.height() - 1, note, theme(Role::CaptionActive));
    }
    return layout;
}

}  // namespace zv::tui
