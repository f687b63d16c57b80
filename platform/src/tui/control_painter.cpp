#include "control_painter.h"

#include <algorithm>
#include <map>

#include "cell_geometry.h"
#include "window_text.h"

namespace zv::tui {
namespace {

UINT buttonType(const WindowNode& n) {
    return n.style & BS_TYPEMASK;
}
bool isGroupBox(const WindowNode& n) {
    return n.kind == Kind::Button && buttonType(n) == BS_GROUPBOX;
}
bool isCheckBox(const WindowNode& n) {
    UINT t = buttonType(n);
    return n.kind == Kind::Button &&
           (t == BS_CHECKBOX || t == BS_AUTOCHECKBOX || t == BS_3STATE || t == BS_AUTO3STATE);
}
bool isRadio(const WindowNode& n) {
    UINT t = buttonType(n);
    return n.kind == Kind::Button && (t == BS_RADIOBUTTON || t == BS_AUTORADIOBUTTON);
}
DWORD staticType(const WindowNode& n) {
    return n.style & SS_TYPEMASK;
}
bool isTextStatic(const WindowNode& n) {
    DWORD t = staticType(n);
    return n.kind == Kind::Static &&
           (t == SS_LEFT || t == SS_CENTER || t == SS_RIGHT || t == SS_SIMPLE || t == SS_LEFTNOWORDWRAP);
}
bool isContainer(const WindowNode& n) {
    return isGroupBox(n) || n.kind == Kind::Tab;
}
int heightPixels(const RECT& r) {
    return static_cast<int>(r.bottom - r.top);
}

// The part of a drop-down list that is shown closed: one line at the top of its rectangle.
constexpr int kClosedComboPixels = 24;

bool singleRow(const WindowNode& n) {
    switch (n.kind) {
        case Kind::ComboBox:
        case Kind::Progress:
            return !(n.style & PBS_VERTICAL) || n.kind == Kind::ComboBox;
        case Kind::Edit:
            return !(n.style & ES_MULTILINE);
        case Kind::Button:
            if (isGroupBox(n)) return false;
            if ((isCheckBox(n) || isRadio(n)) && (n.style & BS_MULTILINE))
                return heightPixels(n.rect) <= kSingleRowPixels;
            return true;
        case Kind::Static:
            return heightPixels(n.rect) <= kSingleRowPixels;
        default:
            return false;
    }
}

Style face(const PaintContext& c, bool enabled) {
    return c.theme(enabled ? Role::Face : Role::FaceDisabled);
}

bool hasFocus(const WindowNode& n, const PaintContext& c) {
    return n.handle && n.handle == c.snapshot.focus;
}

// Draws a label; the mnemonic character is underlined.
void drawLabel(Canvas& canvas, int x, int y, const Label& label, Style style, int width) {
    int n = canvas.text(x, y, label.text, style, width);
    if (label.mnemonic >= 0 && label.mnemonic < n) {
        Style u = style;
        u.attrs |= kUnderline;
        canvas.put(x + label.mnemonic, y, label.text[static_cast<size_t>(label.mnemonic)], u);
    }
}

int alignedX(const CellRect& r, int length, int alignment /* 0 left, 1 centre, 2 right */) {
    if (alignment == 1) return r.x + std::max(0, (r.w - length) / 2);
    if (alignment == 2) return r.x + std::max(0, r.w - length);
    return r.x;
}

// ---- measuring -------------------------------------------------------------------------------

struct Placed {
    const WindowNode* node;
    CellRect cells;                   // where the control is
    std::vector<std::wstring> lines;  // wrapped text (texts, check boxes, radio buttons)
};

class Occupancy {
  public:
    explicit Occupancy(const CellRect& area)
        : area_(area), cells_(static_cast<size_t>(std::max(0, area.w * area.h))) {}
    void mark(const CellRect& r, const WindowNode* owner) {
        CellRect i = intersect(r, area_);
        for (int y = i.y; y < i.bottom(); ++y)
            for (int x = i.x; x < i.right(); ++x) cells_[index(x, y)] = owner;
    }
    void markEdges(const CellRect& r, const WindowNode* owner) {
        mark(CellRect{r.x, r.y, r.w, 1}, owner);
        mark(CellRect{r.x, r.bottom() - 1, r.w, 1}, owner);
        mark(CellRect{r.x, r.y, 1, r.h}, owner);
        mark(CellRect{r.right() - 1, r.y, 1, r.h}, owner);
    }
    bool freeFor(const CellRect& r, const WindowNode* owner) const {
        if (intersect(r, area_) != r) return false;
        for (int y = r.y; y < r.bottom(); ++y)
            for (int x = r.x; x < r.right(); ++x) {
                const WindowNode* o = cells_[index(x, y)];
                if (o && o != owner) return false;
            }
        return true;
    }

  private:
    size_t index(int x, int y) const { return static_cast<size_t>((y - area_.y) * area_.w + (x - area_.x)); }
    CellRect area_;
    std::vector<const WindowNode*> cells_;
};

int labelIndent(const WindowNode& n) {
    return isCheckBox(n) || isRadio(n) ? 4 : 0;
}

std::wstring shownText(const WindowNode& n) {
    bool noPrefix = n.kind == Kind::Static && (n.style & SS_NOPREFIX);
    return parseLabel(n.text, noPrefix).text;
}

// Lets a text run into free cells to its right (one line) or below (several lines) when it does
// not fit its own cells, then wraps it.
void fitText(Placed& p, const Occupancy& occupied, const CellRect& clip) {
    const WindowNode& n = *p.node;
    int indent = labelIndent(n);
    std::wstring text = shownText(n);
    if (text.empty()) return;
    CellRect& r = p.cells;
    auto wrap = [&](int width) { return wrapText(text, std::max(1, width - indent)); };
    std::vector<std::wstring> lines = wrap(r.w);
    if (r.h == 1 && lines.size() > 1) {
        // Wider, when the cells to the right are free.
        int needed = static_cast<int>(text.size()) + indent;
        while (r.w < needed && r.right() < clip.right() &&
               occupied.freeFor(CellRect{r.right(), r.y, 1, 1}, &n))
            ++r.w;
        lines = wrap(r.w);
    }
    while (static_cast<int>(lines.size()) > r.h && r.bottom() < clip.bottom() &&
           occupied.freeFor(CellRect{r.x, r.bottom(), r.w, 1}, &n))
        ++r.h;
    if (static_cast<int>(lines.size()) > r.h) {
        std::vector<std::wstring> dense = wrapDense(text, std::max(1, r.w - indent));
        if (dense.size() < lines.size()) lines = dense;
    }
    p.lines = std::move(lines);
}

std::vector<Placed> measure(const WindowNode& parent, const CellRect& clip, const PaintContext& c) {
    std::vector<Placed> placed;
    Occupancy occupied(clip);
    for (const auto& child : parent.children) {
        Placed p{&child, cellsOf(child, c), {}};
        placed.push_back(p);
        if (isContainer(child))
            occupied.markEdges(p.cells, &child);
        else
            occupied.mark(p.cells, &child);
    }
    // A group box whose edge falls on a row of a control it holds moves that edge outwards when
    // the row beyond is free (dialog units round to whole rows).
    auto rowTaken = [&](const Placed& box, int row, bool wholeWidth) {
        CellRect line = wholeWidth ? CellRect{box.cells.x, row, box.cells.w, 1}
                                   : CellRect{box.cells.x + 1, row, box.cells.w - 2, 1};
        for (const auto& q : placed)
            if (&q != &box && !isContainer(*q.node) && !intersect(q.cells, line).empty()) return true;
        return false;
    };
    for (auto& p : placed) {
        if (!isGroupBox(*p.node) || p.cells.h < 2) continue;
        int bottom = p.cells.bottom() - 1;
        if (rowTaken(p, bottom, false) && bottom + 1 < clip.bottom() && !rowTaken(p, bottom + 1, true))
            ++p.cells.h;
        if (rowTaken(p, p.cells.y, false) && p.cells.y - 1 >= clip.y && !rowTaken(p, p.cells.y - 1, true)) {
            --p.cells.y;
            ++p.cells.h;
        }
    }
    for (auto& p : placed) {
        const WindowNode& n = *p.node;
        bool sunkenText = n.kind == Kind::Static && (n.style & SS_SUNKEN) && isTextStatic(n);
        if (sunkenText && p.cells.w >= 10) {
            // A sunken box keeps a blank column on each side.
            Placed inner{&n, CellRect{p.cells.x + 1, p.cells.y, p.cells.w - 2, p.cells.h}, {}};
            fitText(inner, occupied,
                    CellRect{p.cells.x + 1, p.cells.y, p.cells.w - 2, clip.bottom() - p.cells.y});
            p.lines = inner.lines;
        } else if (isTextStatic(n) || isCheckBox(n) || isRadio(n)) {
            fitText(p, occupied, clip);
        }
    }
    return placed;
}

// ---- painting --------------------------------------------------------------------------------

void paintText(Canvas& canvas, const Placed& p, const PaintContext& c) {
    const WindowNode& n = *p.node;
    bool sunken = (n.style & SS_SUNKEN) || (n.exStyle & (WS_EX_STATICEDGE | WS_EX_CLIENTEDGE));
    Style style = sunken ? c.theme(Role::Sunken) : face(c, n.enabled);
    if (sunken && !n.enabled) style.attrs |= kDim;
    CellRect r = p.cells;
    if (sunken) {
        canvas.fill(r, L' ', style);
        if (r.w >= 10) r = CellRect{r.x + 1, r.y, r.w - 2, r.h};
    }
    DWORD type = staticType(n);
    int alignment = type == SS_CENTER ? 1 : type == SS_RIGHT ? 2 : 0;
    Label label = parseLabel(n.text, (n.style & SS_NOPREFIX) != 0);
    int row = 0;
    int offset = 0;  // position of the line's first character in the label
    for (const auto& line : p.lines) {
        if (row >= p.cells.h && !sunken) break;
        if (row >= r.h) break;
        size_t at = label.text.find(line, static_cast<size_t>(offset));
        if (at != std::wstring::npos) offset = static_cast<int>(at);
        Label part{line, label.mnemonic >= offset && label.mnemonic < offset + static_cast<int>(line.size())
                             ? label.mnemonic - offset
                             : -1};
        drawLabel(canvas, alignedX(r, static_cast<int>(line.size()), alignment), r.y + row, part, style, r.w);
        offset += static_cast<int>(line.size());
        ++row;
    }
}

void paintImageStatic(Canvas& canvas, const Placed& p, const PaintContext& c) {
    const WindowNode& n = *p.node;
    Style background = face(c, n.enabled);
    if (!n.image.present) return;
    if (!n.image.systemName.empty()) {
        COLORREF colour;
        std::wstring sign = systemIconSign(n.image.systemName, colour);
        Style style = background;
        style.attrs |= kBold;
        if (c.theme.mode() != ColourMode::None && colour != 0xFF000000) style.fg = c.theme.colourOf(colour);
        canvas.text(p.cells.x, p.cells.y, sign, style, p.cells.w);
        return;
    }
    drawPicture(canvas, p.cells, n.image.picture, c.theme, background);
}

void paintStatic(Canvas& canvas, const Placed& p, const PaintContext& c) {
    const WindowNode& n = *p.node;
    DWORD type = staticType(n);
    switch (type) {
        case SS_ICON:
        case SS_BITMAP:
            paintImageStatic(canvas, p, c);
            break;
        case SS_BLACKRECT:
        case SS_GRAYRECT:
            canvas.fill(p.cells, L'█', c.theme(Role::Frame));
            break;
        case SS_WHITERECT:
            canvas.fill(p.cells, L' ', c.theme(Role::Sunken));
            break;
        case SS_BLACKFRAME:
        case SS_GRAYFRAME:
        case SS_WHITEFRAME:
        case SS_ETCHEDFRAME:
            canvas.box(p.cells, c.theme(Role::Frame));
            break;
        case SS_ETCHEDHORZ:
            canvas.fill(CellRect{p.cells.x, p.cells.y, p.cells.w, 1}, L'─', c.theme(Role::Frame));
            break;
        case SS_ETCHEDVERT:
            canvas.fill(CellRect{p.cells.x, p.cells.y, 1, p.cells.h}, L'│', c.theme(Role::Frame));
            break;
        default:
            paintText(canvas, p, c);
            break;
    }
}

void paintPushButton(Canvas& canvas, const Placed& p, const PaintContext& c) {
    const WindowNode& n = *p.node;
    bool isDefault = buttonType(n) == BS_DEFPUSHBUTTON;
    bool pushLike = n.style & BS_PUSHLIKE;
    bool down = n.pushed || (pushLike && n.check == BST_CHECKED);
    Style style = n.enabled ? c.theme(Role::Button) : c.theme(Role::FaceDisabled);
    if (isDefault && n.enabled) style.attrs |= kBold;
    if (hasFocus(n, c) || down) style = c.theme.focused(style);
    CellRect r{p.cells.x, p.cells.y, p.cells.w, 1};
    canvas.fill(r, L' ', style);
    std::wstring open = isDefault ? L"[[" : L"[", close = isDefault ? L"]]" : L"]";
    int inner = r.w - static_cast<int>(open.size() + close.size());
    if (inner < 1) {
        open = L"[";
        close = L"]";
        inner = r.w - 2;
    }
    canvas.text(r.x, r.y, open, style);
    canvas.text(r.right() - static_cast<int>(close.size()), r.y, close, style);
    int start = r.x + static_cast<int>(open.size());
    if (n.image.present && n.image.picture.pixels) {
        drawPicture(canvas, CellRect{start + std::max(0, (inner - 1) / 2), r.y, 1, 1}, n.image.picture,
                    c.theme, style);
        return;
    }
    Label label = parseLabel(n.text);
    int length = std::min(inner, static_cast<int>(label.text.size()));
    int x = start + std::max(0, (inner - length) / 2);
    drawLabel(canvas, x, r.y, label, style, inner);
}

void paintCheckOrRadio(Canvas& canvas, const Placed& p, const PaintContext& c) {
    const WindowNode& n = *p.node;
    Style style = face(c, n.enabled);
    std::wstring mark;
    if (isRadio(n))
        mark = n.check == BST_CHECKED ? L"(•)" : L"( )";
    else
        mark = n.check == BST_CHECKED ? L"[x]" : n.check == BST_INDETERMINATE ? L"[-]" : L"[ ]";
    bool leftText = n.style & BS_LEFTTEXT;
    Style markStyle = style;
    if (hasFocus(n, c)) markStyle = c.theme.focused(style);
    int markX = leftText ? p.cells.right() - 3 : p.cells.x;
    canvas.text(markX, p.cells.y, mark, markStyle, 3);
    Label label = parseLabel(n.text);
    int textX = leftText ? p.cells.x : p.cells.x + 4;
    int width = p.cells.w - 4;
    int offset = 0, row = 0;
    for (const auto& line : p.lines) {
        if (row >= p.cells.h) break;
        Label part{line, label.mnemonic >= offset && label.mnemonic < offset + static_cast<int>(line.size())
                             ? label.mnemonic - offset
                             : -1};
        Style lineStyle = hasFocus(n, c) ? c.theme.focused(style) : style;
        drawLabel(canvas, textX, p.cells.y + row, part, lineStyle, width);
        offset += static_cast<int>(line.size());
        size_t next = label.text.find_first_not_of(L' ', static_cast<size_t>(offset));
        if (next != std::wstring::npos) offset = static_cast<int>(next);
        ++row;
    }
}

void paintGroupBox(Canvas& canvas, const Placed& p, const PaintContext& c) {
    const WindowNode& n = *p.node;
    Style style = c.theme(Role::Frame);
    if (!n.enabled) style.attrs |= kDim;
    CellRect r = p.cells;
    if (r.h < 2) {
        canvas.fill(CellRect{r.x, r.y, r.w, 1}, L'─', style);
    } else {
        canvas.box(r, style);
    }
    Label label = parseLabel(n.text);
    if (!label.text.empty() && r.w > 4) {
        Style text = face(c, n.enabled);
        int written = std::min(r.w - 4, static_cast<int>(label.text.size()));
        canvas.put(r.x + 1, r.y, L' ', text);
        drawLabel(canvas, r.x + 2, r.y, label, text, written);
        canvas.put(r.x + 2 + written, r.y, L' ', text);
    }
}

void paintEdit(Canvas& canvas, const Placed& p, const PaintContext& c) {
    const WindowNode& n = *p.node;
    bool readOnly = n.style & ES_READONLY;
    Style style = c.theme(readOnly ? Role::FieldReadOnly : Role::Field);
    if (!n.enabled) style = c.theme(Role::FaceDisabled);
    CellRect r{p.cells.x, p.cells.y, p.cells.w, singleRow(n) ? 1 : p.cells.h};
    canvas.fill(r, L' ', style);
    std::wstring text = widen(n.text);
    if (n.style & ES_PASSWORD) text.assign(text.size(), L'*');
    int length = static_cast<int>(text.size());
    int caret = std::clamp(n.selEnd, 0, length);
    bool focus = hasFocus(n, c);
    // Scrolled so that the caret is visible; the caret may stand after the last character.
    int first = 0;
    if (length >= r.w) first = std::clamp(caret - r.w + 1, 0, length);
    int alignment = (n.style & ES_CENTER) ? 1 : (n.style & ES_RIGHT) ? 2 : 0;
    std::wstring shown = text.substr(static_cast<size_t>(first));
    int x = length < r.w ? alignedX(r, length, alignment) : r.x;
    canvas.text(x, r.y, shown, style, r.right() - x);
    int a = std::min(n.selStart, n.selEnd), b = std::max(n.selStart, n.selEnd);
    if (focus && a != b) {
        Style selected = c.theme(Role::Selection);
        for (int i = std::max(a, first); i < std::min(b, length); ++i) {
            int cx = x + i - first;
            if (cx < r.right()) canvas.put(cx, r.y, text[static_cast<size_t>(i)], selected);
        }
    }
    if (focus) canvas.setCursor(std::min(x + caret - first, r.right() - 1), r.y, true);
}

void paintComboBox(Canvas& canvas, const Placed& p, const PaintContext& c) {
    const WindowNode& n = *p.node;
    Style style = n.enabled ? c.theme(Role::Field) : c.theme(Role::FaceDisabled);
    CellRect r{p.cells.x, p.cells.y, p.cells.w, 1};
    canvas.fill(r, L' ', style);
    Style textStyle = hasFocus(n, c) ? c.theme.focused(style) : style;
    int textWidth = std::max(1, r.w - 1);
    canvas.fill(CellRect{r.x, r.y, textWidth, 1}, L' ', textStyle);
    canvas.text(r.x, r.y, widen(n.text), textStyle, textWidth);
    Style arrow = style;
    arrow.attrs |= kBold;
    canvas.put(r.right() - 1, r.y, L'▼', arrow);
    bool open = n.dropped || c.ui.dropDown.combo == n.handle;
    if (open && c.dropDowns) {
        int listRows = std::max(1, (heightPixels(n.rect) - kClosedComboPixels) / kCellHeight);
        c.dropDowns->push_back(DropDownOverlay{&n, r, listRows});
    }
}

void paintScrollBar(Canvas& canvas, const WindowNode& n, const CellRect& r, int top, int count,
                    const PaintContext& c) {
    Style style = c.theme(Role::Frame);
    int x = r.right() - 1;
    canvas.put(x, r.y, L'▲', style);
    canvas.setHit(CellRect{x, r.y, 1, 1}, Hit{n.handle, HitKind::ScrollUp});
    canvas.put(x, r.bottom() - 1, L'▼', style);
    canvas.setHit(CellRect{x, r.bottom() - 1, 1, 1}, Hit{n.handle, HitKind::ScrollDown});
    int track = r.h - 2;
    if (track <= 0) return;
    int rows = r.h;
    int thumb = std::max(1, track * rows / std::max(1, count));
    int maxTop = std::max(1, count - rows);
    int at = std::min(track - thumb, (track - thumb) * top / maxTop);
    for (int i = 0; i < track; ++i) {
        bool inThumb = i >= at && i < at + thumb;
        canvas.put(x, r.y + 1 + i, inThumb ? L'█' : L'░', style);
        if (!inThumb)
            canvas.setHit(CellRect{x, r.y + 1 + i, 1, 1},
                          Hit{n.handle, HitKind::ScrollTrack, i < at ? 0 : 1});
    }
}

void paintListBox(Canvas& canvas, const Placed& p, const PaintContext& c) {
    const WindowNode& n = *p.node;
    Style style = n.enabled ? c.theme(Role::Field) : c.theme(Role::FaceDisabled);
    CellRect r = p.cells;
    canvas.fill(r, L' ', style);
    int count = static_cast<int>(n.items.size());
    bool scroll = count > r.h && r.w >= 3;
    int textWidth = scroll ? r.w - 1 : r.w;
    int top = std::clamp(n.top, 0, std::max(0, count - 1));
    bool focus = hasFocus(n, c);
    for (int row = 0; row < r.h && top + row < count; ++row) {
        int index = top + row;
        Style itemStyle = style;
        if (index == n.selection) itemStyle = focus ? c.theme.focused(style) : c.theme(Role::Selection);
        CellRect line{r.x, r.y + row, textWidth, 1};
        canvas.fill(line, L' ', itemStyle);
        canvas.text(r.x, r.y + row, widen(n.items[static_cast<size_t>(index)]), itemStyle, textWidth);
        canvas.setHit(line, Hit{n.handle, HitKind::ListItem, index});
    }
    if (focus && (n.selection < 0 || count == 0)) canvas.addAttrs(CellRect{r.x, r.y, textWidth, 1}, kReverse);
    if (scroll) paintScrollBar(canvas, n, r, top, count, c);
}

void paintProgress(Canvas& canvas, const Placed& p, const PaintContext& c) {
    const WindowNode& n = *p.node;
    CellRect r{p.cells.x, p.cells.y, p.cells.w, 1};
    Style empty = c.theme(Role::ProgressEmpty);
    if (n.backColour != 0xFF000000 && c.theme.mode() != ColourMode::None)
        empty.bg = c.theme.colourOf(n.backColour);
    Style bar = empty;
    if (c.theme.mode() != ColourMode::None)
        bar.fg = n.barColour != 0xFF000000 ? c.theme.colourOf(n.barColour)
                                           : c.theme.colourOf(GetSysColor(COLOR_HIGHLIGHT));
    canvas.fill(r, L'░', empty);
    int range = n.high - n.low;
    if (range <= 0) return;
    long eighths = static_cast<long>(std::clamp(n.position - n.low, 0, range)) * r.w * 8 / range;
    static const wchar_t partial[8] = {L' ', L'▏', L'▎', L'▍', L'▌', L'▋', L'▊', L'▉'};
    int full = static_cast<int>(eighths / 8);
    for (int i = 0; i < full && i < r.w; ++i) canvas.put(r.x + i, r.y, L'█', bar);
    if (full < r.w && eighths % 8) canvas.put(r.x + full, r.y, partial[eighths % 8], bar);
}

void paintTab(Canvas& canvas, const Placed& p, const PaintContext& c) {
    const WindowNode& n = *p.node;
    CellRect r = p.cells;
    Style frame = c.theme(Role::Frame);
    if (r.h >= 3) canvas.box(CellRect{r.x, r.y + 1, r.w, r.h - 1}, frame);
    // Tabs side by side, each its text and a blank on both sides (as TCM_GETITEMRECT has them).
    std::vector<int> starts;
    int x = 0;
    for (const auto& item : n.items) {
        starts.push_back(x);
        x += static_cast<int>(item.size()) + 2;
    }
    int shift = 0;
    if (n.selection >= 0 && n.selection < static_cast<int>(starts.size())) {
        int end = starts[static_cast<size_t>(n.selection)] +
                  static_cast<int>(n.items[static_cast<size_t>(n.selection)].size()) + 2;
        if (end > r.w) shift = end - r.w;
    }
    Style normal = face(c, n.enabled);
    for (size_t i = 0; i < n.items.size(); ++i) {
        int tx = r.x + starts[i] - shift;
        int width = static_cast<int>(n.items[i].size()) + 2;
        Style style = normal;
        if (static_cast<int>(i) == n.selection)
            style = hasFocus(n, c) ? c.theme.focused(normal) : c.theme(Role::Selection);
        CellRect cell{tx, r.y, width, 1};
        CellRect shown = intersect(cell, CellRect{r.x, r.y, r.w, 1});
        canvas.fill(shown, L' ', style);
        Label label = parseLabel(n.items[i]);
        int clipWidth = std::max(0, r.right() - (tx + 1));
        if (tx + 1 >= r.x) drawLabel(canvas, tx + 1, r.y, label, style, std::min(width - 1, clipWidth));
        canvas.setHit(shown, Hit{n.handle, HitKind::Tab, static_cast<int>(i)});
    }
}

void paintControl(Canvas& canvas, const Placed& p, const PaintContext& c) {
    const WindowNode& n = *p.node;
    canvas.setHit(p.cells, Hit{n.handle, HitKind::Window});
    switch (n.kind) {
        case Kind::Static:
            paintStatic(canvas, p, c);
            break;
        case Kind::Button:
            if (isGroupBox(n))
                paintGroupBox(canvas, p, c);
            else if ((isCheckBox(n) || isRadio(n)) && !(n.style & BS_PUSHLIKE))
                paintCheckOrRadio(canvas, p, c);
            else
                paintPushButton(canvas, p, c);
            break;
        case Kind::Edit:
            paintEdit(canvas, p, c);
            break;
        case Kind::ComboBox:
            paintComboBox(canvas, p, c);
            break;
        case Kind::ListBox:
            paintListBox(canvas, p, c);
            break;
        case Kind::Progress:
            paintProgress(canvas, p, c);
            break;
        case Kind::Tab:
            paintTab(canvas, p, c);
            break;
        case Kind::Dialog:
        case Kind::Window: {
            canvas.fill(p.cells, L' ', c.theme(Role::Face));
            CellRect inner = intersect(p.cells, canvas.clip());
            CellRect saved = canvas.clip();
            paintChildren(canvas, n, inner, c);
            canvas.setClip(saved);
            break;
        }
    }
}

}  // namespace

int visibleTop(int top, int selection, int count, int rows) {
    rows = std::max(1, rows);
    top = std::clamp(top, 0, std::max(0, count - 1));
    if (selection >= 0 && selection < count) {
        if (selection < top) top = selection;
        if (selection >= top + rows) top = selection - rows + 1;
    }
    return std::max(0, top);
}

CellRect cellsOf(const WindowNode& n, const PaintContext& c) {
    RECT r = n.rect;
    if (n.kind == Kind::ComboBox) r.bottom = std::min<LONG>(r.bottom, r.top + kClosedComboPixels);
    return descendantCells(r, c.origin, c.originCell, singleRow(n), c.rowPixels);
}

void paintChildren(Canvas& canvas, const WindowNode& parent, const CellRect& clip, const PaintContext& c) {
    std::vector<Placed> placed = measure(parent, clip, c);
    CellRect saved = canvas.clip();
    canvas.setClip(intersect(clip, saved));
    // Frames and tab strips first, then pages and other windows, then the controls above them.
    for (int pass = 0; pass < 3; ++pass)
        for (const auto& p : placed) {
            const WindowNode& n = *p.node;
            int wanted = isContainer(n) ? 0 : (n.kind == Kind::Dialog || n.kind == Kind::Window) ? 1 : 2;
            if (wanted == pass) paintControl(canvas, p, c);
        }
    canvas.setClip(saved);
}

void paintDropDown(Canvas& canvas, const DropDownOverlay& o, const PaintContext& c) {
    const WindowNode& n = *o.combo;
    int count = static_cast<int>(n.items.size());
    int rows = std::max(1, std::min(count, o.listRows));
    Style style = c.theme(Role::Field);
    Style frame = style;
    CellRect box{o.field.x, o.field.bottom(), std::max(4, o.field.w), rows + 2};
    if (box.bottom() > canvas.height() && o.field.y - (rows + 2) >= 0) box.y = o.field.y - (rows + 2);
    if (box.bottom() > canvas.height()) {
        rows = std::max(1, canvas.height() - box.y - 2);
        box.h = rows + 2;
    }
    canvas.fill(box, L' ', style);
    canvas.box(box, frame);
    canvas.setHit(box, Hit{n.handle, HitKind::DropItem, -1});
    bool own = c.ui.dropDown.combo == n.handle;
    int highlight = own ? c.ui.dropDown.highlight : n.selection;
    int top = visibleTop(own ? c.ui.dropDown.top : 0, highlight, count, rows);
    for (int row = 0; row < rows && top + row < count; ++row) {
        int index = top + row;
        Style item = index == highlight ? c.theme.focused(style) : style;
        CellRect line{box.x + 1, box.y + 1 + row, box.w - 2, 1};
        canvas.fill(line, L' ', item);
        canvas.text(line.x, line.y, widen(n.items[static_cast<size_t>(index)]), item, line.w);
        canvas.setHit(line, Hit{n.handle, HitKind::DropItem, index});
    }
    if (top > 0) canvas.put(box.right() - 1, box.y + 1, L'▲', frame);
    if (top + rows < count) canvas.put(box.right() - 1, box.bottom() - 2, L'▼', frame);
}

}  // namespace zv::tui
