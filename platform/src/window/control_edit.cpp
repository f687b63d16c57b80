// The "Edit" class: a single-line (or multi-line) text field with a selection, a text limit,
// read-only and number-only styles, and EN_* notifications to the parent.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "controls.h"
#include "window_lifetime.h"

namespace zv::win {
namespace {

struct Snapshot {
    std::shared_ptr<EditData> data;
    DWORD style = 0;
    std::string text;
};

Snapshot snapshot(HWND window) {
    StateLock lock(stateMutex());
    auto w = findWindowLocked(window);
    if (!w) return {};
    if (!w->control) w->control = std::make_shared<EditData>();
    return Snapshot{controlDataLocked<EditData>(*w), w->style, w->text};
}

void clampSelection(EditData& d, size_t length) {
    auto n = static_cast<int>(length);
    d.selStart = std::clamp(d.selStart, 0, n);
    d.selEnd = std::clamp(d.selEnd, 0, n);
}

void storeText(HWND window, const std::string& text, int caret) {
    {
        StateLock lock(stateMutex());
        auto w = findWindowLocked(window);
        if (!w) return;
        w->text = text;
        auto d = controlDataLocked<EditData>(*w);
        d->selStart = d->selEnd = caret;
        d->modified = true;
    }
    windowChanged(window);
}

// A click puts the caret before the character under it (after the last one when the click lies
// beyond the text). Characters are one dialog base unit (8 pixels) wide; a text longer than the
// field is taken to start at its left edge.
void placeCaretAt(HWND window, int x) {
    constexpr int kCharPixels = 8;
    {
        StateLock lock(stateMutex());
        auto w = findWindowLocked(window);
        if (!w) return;
        auto d = controlDataLocked<EditData>(*w);
        if (!d) return;
        const int length = static_cast<int>(w->text.size());
        const int width = static_cast<int>(w->rect.right - w->rect.left);
        int left = 0;
        if (length * kCharPixels < width) {
            if (w->style & ES_CENTER) left = (width - length * kCharPixels) / 2;
            else if (w->style & ES_RIGHT) left = width - length * kCharPixels;
        }
        const int offset = x - left;
        const int caret = offset < 0 ? 0 : std::min(offset / kCharPixels, length);
        d->selStart = d->selEnd = caret;
    }
    windowChanged(window);
}

// Replaces the selection as typing or EM_REPLACESEL does; the limit cuts what does not fit.
void replaceSelection(HWND window, std::string insert, bool byUser) {
    auto s = snapshot(window);
    if (!s.data) return;
    if (s.style & ES_UPPERCASE) std::transform(insert.begin(), insert.end(), insert.begin(), ::toupper);
    if (s.style & ES_LOWERCASE) std::transform(insert.begin(), insert.end(), insert.begin(), ::tolower);
    int a, b;
    size_t limit;
    {
        StateLock lock(stateMutex());
        clampSelection(*s.data, s.text.size());
        a = std::min(s.data->selStart, s.data->selEnd);
        b = std::max(s.data->selStart, s.data->selEnd);
        limit = s.data->limit;
    }
    std::string text = s.text.substr(0, static_cast<size_t>(a)) + s.text.substr(static_cast<size_t>(b));
    bool cut = false;
    if (text.size() + insert.size() > limit) {
        insert.resize(limit > text.size() ? limit - text.size() : 0);
        cut = true;
    }
    if (insert.empty() && a == b) {
        if (cut && byUser) notifyParent(window, EN_MAXTEXT);
        return;
    }
    text.insert(static_cast<size_t>(a), insert);
    storeText(window, text, a + static_cast<int>(insert.size()));
    notifyParent(window, EN_UPDATE);
    notifyParent(window, EN_CHANGE);
    if (cut && byUser) notifyParent(window, EN_MAXTEXT);
}

void typeCharacter(HWND window, char ch) {
    auto s = snapshot(window);
    if (!s.data || (s.style & ES_READONLY)) {
        MessageBeep(0);
        return;
    }
    if (ch == '\b') {
        int a, b;
        {
            StateLock lock(stateMutex());
            clampSelection(*s.data, s.text.size());
            a = std::min(s.data->selStart, s.data->selEnd);
            b = std::max(s.data->selStart, s.data->selEnd);
            if (a == b && a > 0) s.data->selStart = a - 1;
        }
        if (a == b && a == 0) return;
        replaceSelection(window, "", true);
        return;
    }
    if (static_cast<unsigned char>(ch) < 0x20) return;
    if ((s.style & ES_NUMBER) && !std::isdigit(static_cast<unsigned char>(ch))) {
        MessageBeep(0);
        return;
    }
    replaceSelection(window, std::string(1, ch), true);
}

void moveCaret(HWND window, WPARAM key) {
    auto s = snapshot(window);
    if (!s.data) return;
    StateLock lock(stateMutex());
    int n = static_cast<int>(s.text.size());
    int caret = s.data->selEnd;
    switch (key) {
    case VK_LEFT: caret = std::max(0, caret - 1); break;
    case VK_RIGHT: caret = std::min(n, caret + 1); break;
    case VK_HOME: caret = 0; break;
    case VK_END: caret = n; break;
    default: return;
    }
    s.data->selStart = s.data->selEnd = caret;
}

}  // namespace

LRESULT CALLBACK editProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto s = snapshot(window);
    if (!s.data) return 0;
    switch (message) {
    case WM_GETDLGCODE: {
        LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        if ((s.style & ES_MULTILINE) && (s.style & ES_WANTRETURN)) code |= DLGC_WANTALLKEYS;
        return code;
    }
    case WM_SETTEXT: {
        DefWindowProcA(window, message, wParam, lParam);
        {
            StateLock lock(stateMutex());
            s.data->selStart = s.data->selEnd = 0;
            s.data->modified = false;
        }
        notifyParent(window, EN_UPDATE);
        notifyParent(window, EN_CHANGE);
        return TRUE;
    }
    case EM_SETSEL: {
        StateLock lock(stateMutex());
        int n = static_cast<int>(s.text.size());
        int start = static_cast<int>(static_cast<INT_PTR>(wParam));
        int end = static_cast<int>(lParam);
        if (start == -1) {
            s.data->selStart = s.data->selEnd;  // no selection
        } else {
            if (end == -1 || end > n) end = n;
            s.data->selStart = std::clamp(start, 0, n);
            s.data->selEnd = std::clamp(end, 0, n);
        }
        return 0;
    }
    case EM_GETSEL: {
        StateLock lock(stateMutex());
        int a = std::min(s.data->selStart, s.data->selEnd), b = std::max(s.data->selStart, s.data->selEnd);
        if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(a);
        if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(b);
        return MAKELRESULT(a, b);
    }
    case EM_REPLACESEL: replaceSelection(window, lParam ? reinterpret_cast<LPCSTR>(lParam) : "", false); return 0;
    case EM_LIMITTEXT: {
        StateLock lock(stateMutex());
        s.data->limit = wParam ? wParam : 0x7FFFFFFE;
        return 0;
    }
    case EM_GETLIMITTEXT: {
        StateLock lock(stateMutex());
        return static_cast<LRESULT>(s.data->limit);
    }
    case EM_SETREADONLY: {
        {
            StateLock lock(stateMutex());
            auto w = findWindowLocked(window);
            if (w) w->style = wParam ? (w->style | ES_READONLY) : (w->style & ~ES_READONLY);
        }
        windowChanged(window);
        return TRUE;
    }
    case EM_GETMODIFY: {
        StateLock lock(stateMutex());
        return s.data->modified;
    }
    case EM_SETMODIFY: {
        StateLock lock(stateMutex());
        s.data->modified = wParam != 0;
        return 0;
    }
    case EM_GETLINECOUNT: return 1 + std::count(s.text.begin(), s.text.end(), '\n');
    case EM_CANUNDO: return FALSE;
    case EM_SCROLLCARET: return TRUE;
    case WM_CHAR: typeCharacter(window, static_cast<char>(wParam)); return 0;
    case WM_KEYDOWN:
        if (wParam == VK_DELETE && !(s.style & ES_READONLY)) {
            bool empty;
            {
                StateLock lock(stateMutex());
                clampSelection(*s.data, s.text.size());
                empty = s.data->selStart == s.data->selEnd;
                if (empty && s.data->selEnd < static_cast<int>(s.text.size())) s.data->selEnd++;
                empty = s.data->selStart == s.data->selEnd;
            }
            if (!empty) replaceSelection(window, "", true);
        } else {
            moveCaret(window, wParam);
        }
        return 0;
    case WM_LBUTTONDOWN:
        SetFocus(window);
        placeCaretAt(window, GET_X_LPARAM(lParam));
        return 0;
    case WM_SETFOCUS: notifyParent(window, EN_SETFOCUS); return 0;
    case WM_KILLFOCUS: notifyParent(window, EN_KILLFOCUS); return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace zv::win
