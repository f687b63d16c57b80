// IsDialogMessageA: the dialog manager's keyboard interface. Keys a control does not claim
// (WM_GETDLGCODE) move the focus (Tab, Shift+Tab, arrows within a group), press the default
// button (Enter), cancel (Escape) or pick a control by its mnemonic (Alt+letter); every other
// message of the dialog is translated and dispatched.
#include <cctype>
#include <cstring>

#include "controls.h"
#include "dialogs.h"

using namespace zv::win;

namespace {

LRESULT dialogCode(HWND control, const MSG* msg) {
    return control ? SendMessageA(control, WM_GETDLGCODE, msg ? msg->wParam : 0, reinterpret_cast<LPARAM>(msg)) : 0;
}

void pressButton(HWND dialog, int id) {
    HWND button = GetDlgItem(dialog, id);
    if (button && !IsWindowEnabled(button)) return;
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

void enter(HWND dialog, HWND focus) {
    if (focus && (dialogCode(focus, nullptr) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
        pressButton(dialog, GetDlgCtrlID(focus));
        return;
    }
    LRESULT def = SendMessageA(dialog, DM_GETDEFID, 0, 0);
    pressButton(dialog, HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK);
}

void moveInGroup(HWND dialog, HWND focus, bool previous) {
    HWND next = GetNextDlgGroupItem(dialog, focus, previous);
    if (!next || next == focus) return;
    focusDialogControl(next);
    // Arrows onto an automatic radio button check it, as a click would.
    if ((dialogCode(next, nullptr) & DLGC_RADIOBUTTON) &&
        (GetWindowLongA(next, GWL_STYLE) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
        SendMessageA(next, BM_CLICK, 0, 0);
}

// The control whose text has "&" before the letter (a label hands over to the next control).
bool mnemonic(HWND dialog, char letter) {
    HWND child = GetWindow(dialog, GW_CHILD);
    for (; child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child) || !IsWindowEnabled(child)) continue;
        char text[256];
        GetWindowTextA(child, text, sizeof text);
        const char* amp = text;
        bool hit = false;
        while ((amp = std::strchr(amp, '&'))) {
            if (amp[1] == '&') {
                amp += 2;
                continue;
            }
            hit = std::tolower(static_cast<unsigned char>(amp[1])) == std::tolower(static_cast<unsigned char>(letter));
            break;
        }
        if (!hit) continue;
        LRESULT code = dialogCode(child, nullptr);
        if (code & DLGC_STATIC) {
            HWND next = GetNextDlgTabItem(dialog, child, FALSE);
            focusDialogControl(next);
        } else if (code & DLGC_BUTTON) {
            focusDialogControl(child);
            SendMessageA(child, BM_CLICK, 0, 0);
        } else {
            focusDialogControl(child);
        }
        return true;
    }
    return false;
}

}  // namespace

BOOL WINAPI IsDialogMessageA(HWND dialog, LPMSG msg) {
    if (!dialog || !msg || !IsWindow(dialog)) return FALSE;
    if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
    HWND focus = GetFocus();
    if (focus && focus != dialog && !IsChild(dialog, focus)) focus = nullptr;
    LRESULT code = dialogCode(msg->hwnd, msg);
    switch (msg->message) {
    case WM_KEYDOWN:
        if (code & DLGC_WANTALLKEYS) break;
        switch (msg->wParam) {
        case VK_TAB:
            if (code & DLGC_WANTTAB) break;
            focusDialogControl(GetNextDlgTabItem(dialog, focus, GetKeyState(VK_SHIFT) < 0));
            return TRUE;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
            if (code & DLGC_WANTARROWS) break;
            if (focus) moveInGroup(dialog, focus, msg->wParam == VK_LEFT || msg->wParam == VK_UP);
            return TRUE;
        case VK_RETURN: enter(dialog, focus); return TRUE;
        case VK_ESCAPE: pressButton(dialog, IDCANCEL); return TRUE;
        default: break;
        }
        break;
    case WM_CHAR:
        if (code & DLGC_WANTALLKEYS) break;
        if (msg->wParam == '\t' && !(code & DLGC_WANTTAB)) return TRUE;
        if (msg->wParam == '\r' || msg->wParam == 0x1b) return TRUE;
        if (!(code & DLGC_WANTCHARS) && std::isalnum(static_cast<int>(msg->wParam))) {
            if (mnemonic(dialog, static_cast<char>(msg->wParam))) return TRUE;
        }
        break;
    case WM_SYSCHAR:
        if (mnemonic(dialog, static_cast<char>(msg->wParam))) return TRUE;
        break;
    default: break;
    }
    TranslateMessage(msg);
    DispatchMessageA(msg);
    return TRUE;
}
