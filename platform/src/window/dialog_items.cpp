// The controls of a dialog: by id, their texts and numbers, check states, and the tab and group
// order of the dialog manager.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "controls.h"
#include "dialogs.h"

using namespace zv::win;

namespace {

bool tabStop(const Window& w) {
    return (w.style & WS_TABSTOP) && (w.style & WS_VISIBLE) && !(w.style & WS_DISABLED);
}

std::vector<WindowPtr> controlsOf(HWND dialog) {
    std::vector<WindowPtr> out;
    auto d = findWindowLocked(dialog);
    if (!d) return out;
    for (HWND h : d->children)
        if (auto c = findWindowLocked(h)) out.push_back(c);
    return out;
}

}  // namespace

HWND WINAPI GetDlgItem(HWND dialog, int id) {
    StateLock lock(stateMutex());
    for (auto& c : controlsOf(dialog))
        if (static_cast<int>(c->id) == id) return c->handle;
    SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
    return nullptr;
}

int WINAPI GetDlgCtrlID(HWND control) {
    StateLock lock(stateMutex());
    auto w = findWindowLocked(control);
    if (!w || !w->parent) return 0;
    return static_cast<int>(w->id);
}

BOOL WINAPI SetDlgItemTextA(HWND dialog, int id, LPCSTR text) {
    HWND c = GetDlgItem(dialog, id);
    return c ? SetWindowTextA(c, text) : FALSE;
}

UINT WINAPI GetDlgItemTextA(HWND dialog, int id, LPSTR buffer, int size) {
    HWND c = GetDlgItem(dialog, id);
    if (!c) {
        if (buffer && size > 0) buffer[0] = 0;
        return 0;
    }
    return static_cast<UINT>(GetWindowTextA(c, buffer, size));
}

BOOL WINAPI SetDlgItemInt(HWND dialog, int id, UINT value, BOOL signedValue) {
    std::string text = signedValue ? std::to_string(static_cast<int>(value)) : std::to_string(value);
    return SetDlgItemTextA(dialog, id, text.c_str());
}

UINT WINAPI GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL signedValue) {
    if (translated) *translated = FALSE;
    char buffer[64];
    if (!GetDlgItemTextA(dialog, id, buffer, sizeof buffer) && !GetDlgItem(dialog, id)) return 0;
    // Leading and trailing blanks are allowed; anything else makes the text no number.
    const char* p = buffer;
    while (*p == ' ') ++p;
    bool negative = false;
    if (signedValue && *p == '-') {
        negative = true;
        ++p;
    }
    if (*p < '0' || *p > '9') return 0;
    unsigned long long value = 0;
    while (*p >= '0' && *p <= '9') {
        value = value * 10 + static_cast<unsigned>(*p++ - '0');
        if (value > (signedValue ? 0x80000000ull : 0xFFFFFFFFull)) return 0;
    }
    while (*p == ' ') ++p;
    if (*p) return 0;
    if (signedValue && !negative && value > 0x7FFFFFFFull) return 0;
    if (translated) *translated = TRUE;
    return negative ? static_cast<UINT>(-static_cast<long long>(value)) : static_cast<UINT>(value);
}

BOOL WINAPI CheckDlgButton(HWND dialog, int id, UINT check) {
    HWND c = GetDlgItem(dialog, id);
    if (!c) return FALSE;
    SendMessageA(c, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT WINAPI IsDlgButtonChecked(HWND dialog, int id) {
    HWND c = GetDlgItem(dialog, id);
    return c ? static_cast<UINT>(SendMessageA(c, BM_GETCHECK, 0, 0)) : 0;
}

BOOL WINAPI CheckRadioButton(HWND dialog, int first, int last, int check) {
    for (int id = first; id <= last; ++id)
        if (HWND c = GetDlgItem(dialog, id)) SendMessageA(c, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
    return TRUE;
}

LRESULT WINAPI SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND c = GetDlgItem(dialog, id);
    return c ? SendMessageA(c, message, wParam, lParam) : 0;
}

HWND WINAPI GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    StateLock lock(stateMutex());
    auto controls = controlsOf(dialog);
    int n = static_cast<int>(controls.size());
    if (n == 0) return nullptr;
    int start = -1;
    for (int i = 0; i < n; ++i)
        if (controls[static_cast<size_t>(i)]->handle == control) start = i;
    int step = previous ? -1 : 1;
    if (start < 0) start = previous ? 0 : n - 1;
    for (int k = 1; k <= n; ++k) {
        int i = ((start + step * k) % n + n) % n;
        if (tabStop(*controls[static_cast<size_t>(i)])) return controls[static_cast<size_t>(i)]->handle;
    }
    return control;
}

HWND WINAPI GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
    StateLock lock(stateMutex());
    auto controls = controlsOf(dialog);
    int n = static_cast<int>(controls.size());
    int at = -1;
    for (int i = 0; i < n; ++i)
        if (controls[static_cast<size_t>(i)]->handle == control) at = i;
    if (at < 0) return control;
    // The group: from the nearest WS_GROUP at or before the control to the next WS_GROUP.
    int first = at;
    while (first > 0 && !(controls[static_cast<size_t>(first)]->style & WS_GROUP)) --first;
    int last = at;
    while (last + 1 < n && !(controls[static_cast<size_t>(last + 1)]->style & WS_GROUP)) ++last;
    int size = last - first + 1;
    for (int k = 1; k < size; ++k) {
        int i = first + (((at - first) + (previous ? -k : k)) % size + size) % size;
        const auto& c = *controls[static_cast<size_t>(i)];
        if ((c.style & WS_VISIBLE) && !(c.style & WS_DISABLED)) return c.handle;
    }
    return control;
}

BOOL WINAPI MapDialogRect(HWND, LPRECT rect) {
    if (!rect) return FALSE;
    rect->left = rect->left * 2;
    rect->right = rect->right * 2;
    rect->top = rect->top * 2;
    rect->bottom = rect->bottom * 2;
    return TRUE;
}

LONG WINAPI GetDialogBaseUnits() { return MAKELONG(8, 16); }
